#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/UiContentTypes.h"
#include "game/kernel/CoroutineSystem.h"
#include "game/kernel/SystemBase.h"
#include "game/ui/UIUtility.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game::testing {

// A 1080 x 1920 screen, so one layout unit of a canvas is one pixel, with an overlay canvas
// "Canvas" at its root, the UI content types, the loader and the game's routine runner.
// Widgets are built from small templates in the temporary asset tree, the way forms make
// them.
class WidgetFixture : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        RegisterUiContentTypes();
        SystemBase::New<CoroutineSystem>();
        canvas = engine::GameObject::Create("Canvas");
        engine::RectTransform::GetOrAdd(*canvas);
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
    }
    void TearDown() override {
        engine::EventSystem::Instance().Reset();
        UIUtility::UnloadGrayMaterial();
        ResourceFixture::TearDown();
        engine::Screen::Reset();
    }

    // Builds the template text under the canvas.
    engine::GameObject* Build(const std::string& name, const std::string& json) {
        auto* prefab = engine::AssetDatabase::Instance().LoadAssetNow<engine::Template>(
            tree.Write("UI/Test/" + name + ".prefab", json));
        return prefab->Instantiate(&canvas->GetTransform());
    }

    // The shipped grey material, copied into the temporary tree and loaded as the game does.
    engine::MaterialAsset* LoadGrayMaterial() {
        std::ifstream in(SourceAssetRoot() / "Game/Shader/UIGray.mat");
        std::stringstream text;
        text << in.rdbuf();
        tree.Write("Shader/UIGray.mat", text.str());
        auto loaded = Run(UIUtility::LoadGrayMaterialAsync());
        EXPECT_TRUE(loaded->done) << loaded->ErrorMessage();
        return loaded->done && loaded->value ? *loaded->value : nullptr;
    }

    void RunFrames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            RunFrame(dt);
        }
    }
    // A finger down and up again at the point, delivered in one frame.
    void Tap(engine::Vector2 point) {
        engine::EventSystem::Instance().PointerDown(0, point);
        engine::EventSystem::Instance().PointerUp(0, point);
        engine::EventSystem::Instance().Process();
        RunFrame();
    }

    engine::GameObject* canvas = nullptr;
};

}  // namespace game::testing
