/*
 * Checks how JSON settings files become typed record assets, and which errors malformed ones give.
 * Two small records list their fields through RecordFields, the fixture registers them by name,
 * and the loading tests write a file into the test tree and read it back through AssetDatabase.
 * The file's "type" key selects the record and "data" fills its fields. The last test exercises
 * the registry alone.
 */
#include "engine/assets/SettingsAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace engine {
namespace {

struct TrackSetting {
    int laneCount = 5;
    float laneWidth = 2.5f;
};

struct WeatherSetting {
    float rain = 0.0f;
};

}  // namespace

// An explicit specialisation has to sit in the namespace of its primary template, so the unnamed
// namespace is closed before it and reopened afterwards. It must also precede the first use that
// would instantiate RecordFields for this record.
template <>
struct RecordFields<TrackSetting> {
    static constexpr auto fields = std::make_tuple(Field("laneCount", &TrackSetting::laneCount),
                                                   Field("laneWidth", &TrackSetting::laneWidth));
};

template <>
struct RecordFields<WeatherSetting> {
    static constexpr auto fields = std::make_tuple(Field("rain", &WeatherSetting::rain));
};

namespace {

using testing::AssetTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SettingsAssetTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        RecordRegistry::Instance().Register<TrackSetting>("TrackSetting");
        RecordRegistry::Instance().Register<WeatherSetting>("WeatherSetting");
    }

    // Returns the AssetError's message, or an empty string when the load succeeds, so a missing
    // failure shows up as a mismatch in the caller. Other exception types pass through and fail
    // the test.
    std::string LoadError(const std::string& path, const AssetType& type) {
        try {
            AssetDatabase::Instance().LoadAssetNow(path, type);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SettingsAssetTest, ReadsTheDeclaredRecordKeepingDefaults) {
    const std::string path =
        tree.Write("Setting/Track.asset", R"({"type": "TrackSetting", "data": {"laneCount": 3}})");
    auto* asset = AssetDatabase::Instance().LoadAssetNow<SettingsAsset<TrackSetting>>(path);
    EXPECT_EQ(asset->Data().laneCount, 3);
    EXPECT_FLOAT_EQ(asset->Data().laneWidth, 2.5f);
    EXPECT_EQ(asset->Record().Name(), "TrackSetting");

    // Without a "data" key the record is still created, and laneCount keeps its initialiser, 5.
    const std::string bare = tree.Write("Setting/Bare.asset", R"({"type": "TrackSetting"})");
    EXPECT_EQ(
        AssetDatabase::Instance().LoadAssetNow<SettingsAsset<TrackSetting>>(bare)->Data().laneCount,
        5);
}

TEST_F(SettingsAssetTest, AnyRecordLoadGivesTheTypedAsset) {
    const std::string path =
        tree.Write("Setting/Weather.asset", R"({"type": "WeatherSetting", "data": {"rain": 0.5}})");
    // Asking for the base RecordAsset leaves the choice of concrete asset to the file's "type",
    // which the cast then confirms.
    Asset* asset = AssetDatabase::Instance().LoadAssetNow(path, RecordAsset::StaticType());
    auto* typed = dynamic_cast<SettingsAsset<WeatherSetting>*>(asset);
    ASSERT_NE(typed, nullptr);
    EXPECT_FLOAT_EQ(typed->Data().rain, 0.5f);
    // Only the record's fields are written, without the wrapper around them. 0.5 is exact in
    // binary, so widening the float cannot upset the JSON comparison.
    EXPECT_EQ(typed->WriteData(), Json::parse(R"({"rain": 0.5})"));
}

TEST_F(SettingsAssetTest, FailuresNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "WeatherSetting", "data": {}})",
         "/type: holds a WeatherSetting record, not a TrackSetting"},
        {R"({"type": "RoadSetting", "data": {}})", "/type: unknown record type \"RoadSetting\""},
        {R"({"data": {}})", "/type: expected the record type's name"},
        {R"({"type": "TrackSetting", "data": {"laneCount": "five"}})",
         "/data/laneCount: expected an integer"},
        {R"({"type": "TrackSetting", "data": []})", "/data: expected an object"},
        {R"([])", "/: expected {\"type\": \"<record type>\", \"data\": {...}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case rewrites the same path, so its message is right only if the file is read
        // afresh after the previous failure.
        const std::string path = tree.Write("Setting/Track.asset", c.text);
        EXPECT_EQ(LoadError(path, SettingsAsset<TrackSetting>::StaticType()),
                  path + ": " + c.message);
    }
}

TEST_F(SettingsAssetTest, StrictReadsReportUnknownKeysAtBothLevels) {
    const std::string path = tree.Write(
        "Setting/Track.asset",
        R"({"type": "TrackSetting", "version": 2, "data": {"laneCount": 3, "lanes": 4}})");
    std::vector<std::string> problems;
    EXPECT_EQ(AssetDatabase::Instance().ReadAsset(path, RecordAsset::StaticType(), ReadMode::Strict,
                                                  &problems),
              nullptr);
    EXPECT_THAT(problems, ElementsAre(path + ": /version: unknown field",
                                      path + ": /data/lanes: unknown field"));
    // The same file loads normally outside strict mode, where unknown keys are tolerated.
    EXPECT_NE(AssetDatabase::Instance().LoadAssetNow(path, RecordAsset::StaticType()), nullptr);
}

TEST_F(SettingsAssetTest, ANameOrTypeCanOnlyBeRegisteredOnce) {
    RecordRegistry& registry = RecordRegistry::Instance();
    const RecordType& again = registry.Register<TrackSetting>("TrackSetting");
    EXPECT_EQ(&again, registry.Find("TrackSetting"));
    // The first call reuses a taken name for another type, the second gives a registered type
    // another name. The refused name must stay unregistered.
    EXPECT_THROW(registry.Register<WeatherSetting>("TrackSetting"), std::logic_error);
    EXPECT_THROW(registry.Register<TrackSetting>("RoadSetting"), std::logic_error);
    EXPECT_EQ(registry.Find("RoadSetting"), nullptr);
}

}  // namespace
}  // namespace engine
