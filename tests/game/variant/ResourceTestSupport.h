#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "engine/core/Application.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/resource/ResourceComponent.h"
#include "game/boot/ContentTypes.h"
#include "game/data/GameDataSystem.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/Framework.h"
#include "game/kernel/SystemBase.h"
#include "game/utility/ResourceUtility.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/game/SpineFixture.h"

namespace game::testing {

// What became of a task run by ResourceFixture::Run.
template <typename T>
struct TaskOutcome {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    bool done = false;
    std::optional<Value> value;
    std::exception_ptr error;

    std::string ErrorMessage() const {
        if (!error) {
            return "";
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown exception";
        }
    }
};

template <typename T>
engine::Task<void> CaptureOutcome(engine::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace();
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// The start scene with the framework's resource loader registered and the asset database
// rooted at a temporary tree (or at a folder given with UseAssetRoot), the resource ids back
// at 0, and a temporary data folder for a save-data system.
class ResourceFixture : public SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(tree.Root());
        framework::FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        Framework::RefreshServiceHandles();
        ResourceUtility::ResetForTests();
        char pattern[] = "/tmp/lanechase-resource-data-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dataFolder = pattern;
        engine::Application::SetPersistentDataPath(dataFolder.string());
        engine::Application::SetDeviceUniqueIdentifier("device-resource-test");
        // The bootstrap registers the game's records before anything loads; so do these tests.
        RegisterGameRecordTypes();
    }
    void TearDown() override {
        // Needs the loader, which the framework shutdown takes away.
        SettingUtility::UnloadSettings();
        SpineFixture::TearDown();
        engine::AssetDatabase::Instance().Reset();
        ResourceUtility::ResetForTests();
        engine::Application::Reset();
        std::error_code error;
        std::filesystem::remove_all(dataFolder, error);
    }

    // Reads assets from root (the folder holding Game/) instead of the temporary tree.
    static void UseAssetRoot(const std::filesystem::path& root) {
        engine::AssetDatabase::Instance().SetRoot(root);
    }
    static std::filesystem::path SourceAssetRoot() {
        return std::filesystem::path(LANECHASE_SOURCE_ROOT) / "assets";
    }
    static std::filesystem::path VariantFixtureRoot() {
        return std::filesystem::path(LANECHASE_SOURCE_ROOT) / "tests/game/variant/fixtures";
    }

    // A save-data system writing into the temporary data folder.
    static GameDataSystem* CreateDataSystem() {
        return SystemBase::New<GameDataSystem>([] { return 1700000000.0; });
    }

    // Starts the task and runs frames until it has finished (at most maxFrames).
    template <typename T>
    std::shared_ptr<TaskOutcome<T>> Run(engine::Task<T> task, int maxFrames = 10) {
        auto outcome = std::make_shared<TaskOutcome<T>>();
        CaptureOutcome(std::move(task), outcome).Forget();
        for (int i = 0; i < maxFrames && !outcome->done; ++i) {
            RunFrame();
        }
        return outcome;
    }

    engine::testing::TempAssetTree tree;
    std::filesystem::path dataFolder;
};

}  // namespace game::testing
