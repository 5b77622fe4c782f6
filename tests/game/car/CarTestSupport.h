#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/boot/ContentTypes.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace game::car_test {

// Engine components under names of the tests' own, so templates can carry them however the
// game itself names them.
class TestBoxCollider : public engine::BoxCollider {};
class TestParticleSystem : public engine::ParticleSystem {};
class TestAnimator : public engine::Animator {};
class TestCamera : public engine::Camera {};

// A temporary asset tree with the game's records and the car types registered, and helpers
// to write settings and to build entities from small templates.
class CarContentTest : public engine::testing::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        engine::PhysicsWorld::Instance().Reset();
        RegisterGameRecordTypes();
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
        registry.Register<TestBoxCollider>("TestBoxCollider");
        registry.Register<TestParticleSystem>("TestParticleSystem");
        registry.Register<TestAnimator>("TestAnimator");
        registry.Register<TestCamera>("TestCamera");
    }
    void TearDown() override {
        AssetTest::TearDown();
        engine::PhysicsWorld::Instance().Reset();
    }

    // A settings file under Game/Setting/; returns its asset path.
    std::string WriteSetting(const std::string& name, const std::string& type,
                             const std::string& data = "{}") const {
        return tree.Write("Setting/" + name + ".asset",
                          R"({"type": ")" + type + R"(", "data": )" + data + "}");
    }

    // Builds the template text as a fresh object tree.
    engine::GameObject* Instantiate(const std::string& name, const std::string& text) const {
        const std::string path = tree.Write("Entity/" + name + ".prefab", text);
        return engine::AssetDatabase::Instance()
            .LoadAssetNow<engine::Template>(path)
            ->Instantiate();
    }

    // Builds the template and initialises the entity logic T on its root, as the entity
    // manager does for a new instance.
    template <typename T>
    T* MakeEntity(const std::string& name, const std::string& text) const {
        engine::GameObject* root = Instantiate(name, text);
        T* entity = root->GetComponent<T>();
        if (entity == nullptr) {
            ADD_FAILURE() << name << " has no entity of the expected type";
            return nullptr;
        }
        entity->InternalInit(nullptr);
        return entity;
    }

    // What the exception thrown by call says; "" when there is none.
    template <typename Call>
    static std::string ErrorOf(Call call) {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace game::car_test
