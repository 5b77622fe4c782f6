/*
 * Runs ResourceUtility against files in a temporary tree, from the request through the frame that
 * delivers the asset to its release. Callback loads are tracked by an id that can be polled or
 * stopped, while awaited loads end in an outcome that holds an asset, null or an error. Nothing
 * arrives until a frame runs, so tests act between the request and RunFrame to abandon a load.
 * Whether an asset was kept or released is read from the AssetDatabase.
 */
#include "game/utility/ResourceUtility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BytesAsset.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/core/ExceptionMessage.h"
#include "engine/core/Log.h"
#include "framework/core/FrameworkEntry.h"
#include "game/boot/ContentTypes.h"
#include "game/data/RoadSetting.h"
#include "game/kernel/GameLogicException.h"
#include "game/variant/GameVariantSystem.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game {
namespace {

using ::testing::ElementsAre;

class ResourceUtilityTest : public testing::ResourceFixture {
protected:
    static bool Loaded(const std::string& path) {
        return engine::AssetDatabase::Instance().IsLoaded(path);
    }

    // stbi_write_png creates no folders, so the path is first written through the tree and then
    // overwritten with a 1 x 1 RGBA image. The last argument is the row stride: one pixel of 4
    // bytes.
    void WritePng(const std::string& relative) {
        tree.Write(relative, "");
        const std::uint8_t pixels[4] = {10, 20, 30, 255};
        const std::string file = (tree.GameFolder() / relative).string();
        ASSERT_NE(stbi_write_png(file.c_str(), 1, 1, 4, pixels, 4), 0);
    }

    // A variant system whose asset list holds entries, loaded from the temporary tree.
    void CreateVariant(const std::string& folder, const std::string& listedPathsJson) {
        tree.Write("Variants/" + folder + "/VariantAssetData.asset",
                   R"({"type": "VariantAssetData", "data": {"variantAssetPaths": )" +
                       listedPathsJson + "}}");
        // The asset names its record by type, so the types have to be registered before it is
        // loaded.
        RegisterGameRecordTypes();
        engine::ReadContext ctx("config", engine::ReadMode::Strict);
        VariantConfig config;
        engine::ReadRecord(engine::Json{{"name", folder}, {"folder", folder}}, config, ctx);
        GameVariantSystem* system = SystemBase::New<GameVariantSystem>(config);
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(Run(system->LoadVariantAssetDataAsync())->done);
    }
};

TEST_F(ResourceUtilityTest, BackToBackLoadsGetConsecutiveIdsFromZeroAndArriveLater) {
    const std::string a = tree.Write("Table/A.bytes", "a");
    const std::string b = tree.Write("Table/B.bytes", "b");
    std::vector<std::string> arrived;
    const auto record = [&](engine::BytesAsset* asset) { arrived.emplace_back(asset->Text()); };

    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<engine::BytesAsset>(a, record), 0);
    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<engine::BytesAsset>(b, record), 1);
    EXPECT_TRUE(ResourceUtility::IsLoading(0));
    // Callbacks must not run inside the request itself, even though the file is already there.
    EXPECT_TRUE(arrived.empty());

    RunFrame();
    EXPECT_THAT(arrived, ElementsAre("a", "b"));
    EXPECT_FALSE(ResourceUtility::IsLoading(0));
    EXPECT_FALSE(ResourceUtility::IsLoading(1));
    EXPECT_EQ(ResourceUtility::NextResourceId(), 2);
}

TEST_F(ResourceUtilityTest, AMissingCallbackLoadsNothing) {
    const std::string a = tree.Write("Table/A.bytes", "a");
    // An empty callback gives -1 instead of an id, and the counter checked at the end is still 0,
    // so no id was used up.
    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<engine::BytesAsset>(a, {}), -1);
    EXPECT_EQ(ResourceUtility::LoadAssetWithRelativePath<engine::BytesAsset>("Table/A.bytes", {}),
              -1);
    EXPECT_EQ(ResourceUtility::LoadSprite("Icon", {}), -1);
    RunFrame();
    EXPECT_FALSE(Loaded(a));
    EXPECT_EQ(ResourceUtility::NextResourceId(), 0);
}

TEST_F(ResourceUtilityTest, AnAbandonedLoadReleasesItsAssetAndNeverCallsBack) {
    const std::string a = tree.Write("Table/A.bytes", "a");
    int calls = 0;
    const int id = ResourceUtility::LoadAssetWithRelativePath<engine::BytesAsset>(
        "Table/A.bytes", [&](engine::BytesAsset*) { ++calls; });
    // Stopped before the first frame, while the load is still pending.
    ResourceUtility::TryStopLoadingResource(id);
    EXPECT_FALSE(ResourceUtility::IsLoading(id));
    // Stopping an id that is not pending changes nothing.
    ResourceUtility::TryStopLoadingResource(id);
    ResourceUtility::TryStopLoadingResource(42);

    RunFrame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Loaded(a));
}

TEST_F(ResourceUtilityTest, AFailedCallbackLoadStaysSilentAndIsNoLongerPending) {
    int calls = 0;
    // Failure shows only in the id no longer being pending: neither the callback nor the log
    // reports it.
    const int id = ResourceUtility::LoadAssetWithRelativePath<engine::BytesAsset>(
        "Table/Missing.bytes", [&](engine::BytesAsset*) { ++calls; });
    engine::ScopedLogCapture log;
    RunFrame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ResourceUtility::IsLoading(id));
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(ResourceUtilityTest, AwaitedLoadsCompleteWithTheAssetOrWithNull) {
    RegisterGameRecordTypes();
    tree.Write("Setting/RoadSetting.asset",
               R"({"type": "RoadSetting", "data": {"roadLaneCount": 4}})");
    tree.Write("Setting/Wrong.asset", R"({"type": "CarControlSetting"})");

    auto road = Run(ResourceUtility::LoadAssetAsync<engine::SettingsAsset<RoadSetting>>(
        "Setting/RoadSetting.asset"));
    ASSERT_TRUE(road->done);
    ASSERT_NE(*road->value, nullptr);
    EXPECT_EQ((*road->value)->Data().RoadLaneCount(), 4);
    EXPECT_EQ((*road->value)->Path(), "Assets/Game/Setting/RoadSetting.asset");

    const auto missing = Run(
        ResourceUtility::LoadAssetAsync<engine::SettingsAsset<RoadSetting>>("Setting/Nope.asset"));
    const auto wrongType = Run(
        ResourceUtility::LoadAssetAsync<engine::SettingsAsset<RoadSetting>>("Setting/Wrong.asset"));
    // Passing false takes the path as it stands, without the Assets/Game prefix, so the same text
    // that loaded above now finds no file.
    const auto absolute = Run(ResourceUtility::LoadAssetAsync<engine::SettingsAsset<RoadSetting>>(
        "Setting/RoadSetting.asset", false));
    for (const auto* outcome : {missing.get(), wrongType.get(), absolute.get()}) {
        ASSERT_TRUE(outcome->done);
        // These three failures are not exceptions; the awaiting code gets null and has to check
        // for it.
        EXPECT_FALSE(outcome->error);
        EXPECT_EQ(*outcome->value, nullptr);
    }
}

// Walks one path through a missing file, a bad value, a wrong record type and finally a good file.
// The order matters: the good file comes last to show that a successful load clears the problem
// left by the earlier ones.
TEST_F(ResourceUtilityTest, AFailedLoadKeepsTheReadersProblemUntilThePathLoads) {
    RegisterGameRecordTypes();
    const std::string file = "Assets/Game/Setting/RoadSetting.asset";
    struct Case {
        const char* content;  // null: no file
        std::string problem;
    };
    const Case cases[] = {
        {nullptr, file + ": no such file ("},
        {R"({"type": "RoadSetting", "data": {"roadLaneCount": "x"}})",
         file + ": /data/roadLaneCount: expected an integer"},
        {R"({"type": "CarControlSetting"})",
         file + ": /type: holds a CarControlSetting record, not a RoadSetting"},
        {R"({"type": "RoadSetting", "data": {"roadLaneCount": 4}})", ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(tree.GameFolder() / "Setting/RoadSetting.asset");
        if (c.content != nullptr) {
            tree.Write("Setting/RoadSetting.asset", c.content);
        }
        auto outcome = Run(ResourceUtility::LoadAssetAsync<engine::SettingsAsset<RoadSetting>>(
            "Setting/RoadSetting.asset"));
        ASSERT_TRUE(outcome->done);
        EXPECT_EQ(*outcome->value == nullptr, !c.problem.empty());
        // Only the start is compared, because the text after "no such file (" is not fixed by the
        // table.
        EXPECT_EQ(ResourceUtility::LoadProblem(file).substr(0, c.problem.size()), c.problem);
        // An empty prefix matches any text, so the successful case needs this full comparison.
        if (c.problem.empty()) {
            EXPECT_EQ(ResourceUtility::LoadProblem(file), "");
        }
        // Releases the asset so that a later load of this path reads the file again. After a
        // failure the value is null, which is ignored.
        ResourceUtility::UnLoadAsset(*outcome->value);
    }
    // The thrown failure carries the problem as its cause only when there is one.
    std::filesystem::remove(tree.GameFolder() / "Setting/RoadSetting.asset");
    // Fails once more on purpose, because the last case above cleared the recorded problem.
    ASSERT_TRUE(
        Run(ResourceUtility::LoadAssetAsync<engine::BytesAsset>("Setting/RoadSetting.asset"))
            ->done);
    // Returns the message with its nested cause joined on by a colon, or an empty string if
    // nothing of the expected type was thrown.
    const auto thrown = [](const std::string& path) {
        try {
            ResourceUtility::ThrowLoadFailed("无法载入" + path, path);
        } catch (const GameLogicException&) {
            return engine::ExceptionMessage(std::current_exception());
        }
        return std::string();
    };
    EXPECT_THAT(thrown(file), ::testing::StartsWith("无法载入" + file + ": no such file ("));
    EXPECT_EQ(thrown("Assets/Game/Never/Asked.asset"), "无法载入Assets/Game/Never/Asked.asset");
}

TEST_F(ResourceUtilityTest, AnAwaitedLoadResumesInTheFrameItsAssetArrives) {
    tree.Write("Table/A.bytes", "a");
    // A single frame must be enough for both the arrival and the resumption.
    auto outcome = Run(ResourceUtility::LoadAssetAsync<engine::BytesAsset>("Table/A.bytes"), 1);
    EXPECT_TRUE(outcome->done);
}

TEST_F(ResourceUtilityTest, ACancelledAwaitedLoadReleasesTheAssetAndCompletesWithNull) {
    const std::string a = tree.Write("Table/A.bytes", "a");
    CancellationSource cs;
    auto outcome = std::make_shared<testing::TaskOutcome<engine::BytesAsset*>>();
    // Captured without Run, so that no frame passes before the cancellation below.
    testing::CaptureOutcome(
        ResourceUtility::LoadAssetAsync<engine::BytesAsset>("Table/A.bytes", cs), outcome)
        .Forget();
    cs.Cancel();
    RunFrame();
    // Cancelling still completes the task, so the awaiting code resumes with null instead of
    // hanging.
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(*outcome->value, nullptr);
    EXPECT_FALSE(Loaded(a));

    // Without a cancellation the same load delivers.
    auto kept = Run(
        ResourceUtility::LoadAssetAsync<engine::BytesAsset>("Table/A.bytes", CancellationSource()));
    ASSERT_NE(*kept->value, nullptr);
    EXPECT_EQ((*kept->value)->Text(), "a");
}

// Unlike a cancelled load, one whose coroutine is destroyed never completes: its outcome stays
// open, but the request must still be dropped and the asset released.
TEST_F(ResourceUtilityTest, DestroyingAPendingAwaitedLoadAbandonsIt) {
    const std::string a = tree.Write("Table/A.bytes", "a");
    auto outcome = std::make_shared<testing::TaskOutcome<engine::BytesAsset*>>();
    testing::CaptureOutcome(ResourceUtility::LoadAssetAsync<engine::BytesAsset>("Table/A.bytes"),
                            outcome)
        .Forget();
    // The load is the first of this test, so its id is 0.
    EXPECT_TRUE(ResourceUtility::IsLoading(0));
    // Frees the waiting coroutines, as leaving the game does.
    engine::AsyncScheduler::Instance().Shutdown();
    EXPECT_FALSE(ResourceUtility::IsLoading(0));

    RunFrame();
    EXPECT_FALSE(outcome->done);
    EXPECT_FALSE(Loaded(a));
}

TEST_F(ResourceUtilityTest, SpritesAreAddressedAsSpriteAndReadFromThePngOfTheSameName) {
    WritePng("UI/Sprites/Coin.png");
    WritePng("Variants/Gold/UI/Sprites/Star.png");
    // The variant lists the sprite under its .sprite address although the file on disk is a PNG.
    // The lookup must therefore pick the variant by address first and change the ending
    // afterwards. Coin is not listed, so it comes from the base folder.
    CreateVariant("Gold", R"(["UI/Sprites/Star.sprite"])");

    std::vector<std::string> paths;
    const auto record = [&](engine::SpriteAsset* sprite) {
        paths.push_back(sprite->Path());
        EXPECT_EQ(sprite->Width(), 1);
    };
    ResourceUtility::LoadSprite("Coin", record);
    ResourceUtility::LoadSprite("Star", record);
    RunFrame();
    EXPECT_THAT(paths, ElementsAre("Assets/Game/UI/Sprites/Coin.png",
                                   "Assets/Game/Variants/Gold/UI/Sprites/Star.png"));
    EXPECT_EQ(&ResourceUtility::SpriteType(), &engine::SpriteAsset::StaticType());
}

TEST_F(ResourceUtilityTest, SpriteFilePathOnlyChangesTheSpriteEnding) {
    EXPECT_EQ(ResourceUtility::SpriteFilePath("Assets/Game/UI/Sprites/a.sprite"),
              "Assets/Game/UI/Sprites/a.png");
    // The text .sprite inside a name is left alone; only a path that ends in it changes.
    EXPECT_EQ(ResourceUtility::SpriteFilePath("Assets/Game/UI/Sprites/a.sprite.png"),
              "Assets/Game/UI/Sprites/a.sprite.png");
}

TEST_F(ResourceUtilityTest, UnloadIgnoresNullAndAMissingLoader) {
    const std::string a = tree.Write("Table/A.bytes", "a");
    engine::BytesAsset* asset = nullptr;
    ResourceUtility::LoadAssetWithAbsolutePath<engine::BytesAsset>(
        a, [&](engine::BytesAsset* loaded) { asset = loaded; });
    RunFrame();
    ASSERT_NE(asset, nullptr);
    ResourceUtility::UnLoadAsset(nullptr);

    // With the loader gone, unloading does nothing and the asset stays loaded. Once the handles
    // are refreshed, the same call releases it.
    Framework::ResetForTests();
    ResourceUtility::UnLoadAsset(asset);
    EXPECT_TRUE(Loaded(a));

    Framework::RefreshServiceHandles();
    ResourceUtility::UnLoadAsset(asset);
    EXPECT_FALSE(Loaded(a));
}

TEST_F(ResourceUtilityTest, LoadingWithoutTheFrameworkLoaderIsAnError) {
    Framework::ResetForTests();
    EXPECT_THROW(ResourceUtility::LoadAssetWithAbsolutePath<engine::BytesAsset>(
                     "Assets/Game/Table/A.bytes", [](engine::BytesAsset*) {}),
                 GameLogicException);
    // The awaited form keeps the failure in its outcome instead of throwing at the call, and names
    // the full path although a relative one was passed.
    const auto outcome = Run(ResourceUtility::LoadAssetAsync<engine::BytesAsset>("Table/A.bytes"));
    EXPECT_THAT(outcome->ErrorMessage(), ::testing::HasSubstr("Assets/Game/Table/A.bytes"));
}

}  // namespace
}  // namespace game
