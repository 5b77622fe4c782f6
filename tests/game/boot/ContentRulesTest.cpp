/*
 * Checks the rules that judge content values and layouts by building small asset trees, running
 * the content checker on them and comparing the exact problems. Most tests hold a table of cases,
 * and each case writes its files into a fresh temporary tree with little beside what its rule
 * reads, so that other rules stay silent. Helpers write the JSON for segments, cameras, blocks,
 * cars and levels, and the expected numbers follow from their sizes. Other tests start from the
 * shipped content and damage one file of a copy to show that the rules measure real assets.
 */
#include "game/boot/ContentRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ContentChecker.h"
#include "engine/assets/ReadContext.h"
#include "game/boot/ContentTypes.h"
#include "game/kernel/GameLayer.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The checker as the content check tool builds it: the game's types and its rules.
class ContentRulesTest : public engine::testing::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        RegisterGameContentTypes(checker);
    }

    // A straight segment template of the given length along Z, entrance at the rear.
    static void WriteSegment(const engine::testing::TempAssetTree& at, const std::string& file,
                             float length) {
        // Half the length goes to each side of the root, so a length of 50 puts the entrance at
        // -25 and the exit at 25. The root itself stands at z 40 in the template, which must not
        // change the measured 50.
        const std::string half = std::to_string(length / 2.0f);
        at.Write(file,
                 R"({"position": [0, 0, 40],
                     "components": [{"type": "RoadEntity", "entrance": "@Entrance", "exit": "@Exit"}],
                     "children": [{"name": "Entrance", "position": [0, 0, -)" +
                     half + R"(]}, {"name": "Exit", "position": [0, 0, )" + half + R"(]}]})");
    }
    // The offset is negative for a camera behind the car. What it sees behind is that distance
    // plus the boost offset, so -10 and 3 give 13.
    static void WriteCamera(const engine::testing::TempAssetTree& at, const std::string& file,
                            float followOffsetZ, float speedUpMaxZOffset) {
        at.Write(file, R"({"type": "CameraSetting", "data": {"normalFollowProperty": {)"
                       R"("followOffsetZ": )" +
                           std::to_string(followOffsetZ) + R"(, "speedUpMaxZOffset": )" +
                           std::to_string(speedUpMaxZOffset) + "}}}");
    }
    static void WriteRoadSetting(const engine::testing::TempAssetTree& at, float release) {
        // Writes the whole file with the release distance as its only value, so used on a copy it
        // replaces the shipped road setting instead of editing it.
        at.Write(
            "Setting/RoadSetting.asset",
            R"({"type": "RoadSetting", "data": {"startUnloadOldRoadSegmentBehindOfDistance": )" +
                std::to_string(release) + "}}");
    }

    // All cases of a test run through this one checker, and what differs between them is the
    // folder given to Check.
    engine::ContentChecker checker;
};

// With a 50 segment and a camera 10 behind plus 3 when boosting, the road must reach 63.
TEST_F(ContentRulesTest, TheReleaseDistanceCoversTheLongestSegmentAndTheCameraView) {
    // Expected by two cases below. The message names the file behind each number, so it also
    // proves which segment and which camera were picked: 50 from 2.prefab, not the 30 of 1.prefab,
    // and 13 from the camera setting.
    const std::string tooShort =
        "Assets/Game/Setting/RoadSetting.asset: /data/startUnloadOldRoadSegmentBehindOfDistance: "
        "62 releases road the camera still shows; it must be at least 63 (the longest road "
        "segment, Assets/Game/Entity/Road/2.prefab, is 50 long, and the camera sees 13 behind "
        "the car, Assets/Game/Setting/CameraSetting.asset)";
    struct Case {
        const char* name;
        float release;
        // The minimum is a sum of both parts. With the segments or the camera left out there is no
        // sum to compare with, and even a release distance of 10 passes.
        bool segments;
        bool camera;
        // Beside the two segments (30 and 50) and the camera (10 + 3).
        void (*extra)(const engine::testing::TempAssetTree&);
        std::vector<std::string> problems;
    };
    // The minimum itself is allowed: 63 passes and 62 is reported.
    const std::vector<Case> cases = {
        {"enough", 80.0f, true, true, nullptr, {}},
        {"exactly the minimum", 63.0f, true, true, nullptr, {}},
        {"one short", 62.0f, true, true, nullptr, {tooShort}},
        {"no road segments", 10.0f, false, true, nullptr, {}},
        {"no camera setting", 10.0f, true, false, nullptr, {}},
        {"the camera seeing furthest counts",
         63.0f,
         true,
         true,
         [](const engine::testing::TempAssetTree& at) {
             // This camera sees 12 + 4 = 16 behind, more than the 13 of the usual one, so the
             // minimum rises to 50 + 16 = 66 and 63 no longer suffices. It lies in a subfolder, so
             // camera settings count wherever they are below Setting.
             WriteCamera(at, "Setting/Close/CameraSetting.asset", -12.0f, 4.0f);
         },
         {"Assets/Game/Setting/RoadSetting.asset: "
          "/data/startUnloadOldRoadSegmentBehindOfDistance: 63 releases road the camera still "
          "shows; it must be at least 66 (the longest road segment, "
          "Assets/Game/Entity/Road/2.prefab, is 50 long, and the camera sees 16 behind the car, "
          "Assets/Game/Setting/Close/CameraSetting.asset)"}},
        // Long templates elsewhere, or under the road folder without a road, are not streamed.
        {"only road segments count",
         63.0f,
         true,
         true,
         [](const engine::testing::TempAssetTree& at) {
             // If this template counted, the minimum would be 200 + 13 = 213, far above the 63 of
             // this case.
             WriteSegment(at, "Entity/RoadContent/Long.prefab", 200.0f);
             at.Write("Entity/Road/Sign.prefab", R"({"children": [{"name": "Pole"}]})");
         },
         {}},
        // Broken files are the file pass's to report; the rule measures only what reads cleanly,
        // so neither the 100 segment nor the far-seeing camera counts.
        {"files that do not read are skipped",
         62.0f,
         true,
         true,
         [](const engine::testing::TempAssetTree& at) {
             // The unknown field speed spoils an otherwise complete segment from -50 to 50. Were
             // it measured, the message would ask for 113 instead of 63.
             at.Write("Entity/Road/3.prefab",
                      R"({"speed": 1,
                          "components": [{"type": "RoadEntity", "entrance": "@In", "exit": "@Out"}],
                          "children": [{"name": "In", "position": [0, 0, -50]},
                                       {"name": "Out", "position": [0, 0, 50]}]})");
             // Here the unknown field is fov. The camera would see at least 40 behind, yet the
             // message keeps the 13 of the readable one, so a broken file is left out without
             // silencing the rule for the others.
             at.Write("Setting/Far/CameraSetting.asset",
                      R"({"type": "CameraSetting",
                          "data": {"normalFollowProperty": {"followOffsetZ": -40, "fov": 60}}})");
         },
         {"Assets/Game/Entity/Road/3.prefab: /speed: unknown field",
          "Assets/Game/Setting/Far/CameraSetting.asset: /data/normalFollowProperty/fov: unknown "
          "field",
          tooShort}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::testing::TempAssetTree at;
        WriteRoadSetting(at, c.release);
        if (c.segments) {
            WriteSegment(at, "Entity/Road/1.prefab", 30.0f);
            WriteSegment(at, "Entity/Road/2.prefab", 50.0f);
        }
        if (c.camera) {
            WriteCamera(at, "Setting/CameraSetting.asset", -10.0f, 3.0f);
        }
        // Runs after the standard files, so a case can add to them. Cases without additions pass a
        // null pointer.
        if (c.extra != nullptr) {
            c.extra(at);
        }
        // The order counts as well: problems of files that do not read come before those the rules
        // find, as the last case expects.
        EXPECT_THAT(checker.Check(at.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

TEST_F(ContentRulesTest, PlayerCarCollisionValuesStayInRange) {
    const std::string file = "Assets/Game/Setting/CarSettings/PlayerCarSetting.asset: ";
    const std::string share = file +
                              "/data/collideProperty/"
                              "staticObstacleCollideForwardSpeedDecreasePercent: ";
    const std::string floor = file + "/data/collideProperty/afterCollideMinForwardSpeed: ";
    struct Case {
        // The fields inside collideProperty as JSON text, which also serve as the case's name in a
        // failure.
        const char* collide;
        std::vector<std::string> problems;
    };
    // Both ends of the share are allowed, 0 and 1, and so is a least speed of 0. The two fields
    // are judged independently: a record with 2 and -1 gets both messages, the share first.
    const std::vector<Case> cases = {
        {R"("staticObstacleCollideForwardSpeedDecreasePercent": 0)", {}},
        {R"("staticObstacleCollideForwardSpeedDecreasePercent": 1)", {}},
        {R"("staticObstacleCollideForwardSpeedDecreasePercent": 0.5, "afterCollideMinForwardSpeed": 0)",
         {}},
        {R"("staticObstacleCollideForwardSpeedDecreasePercent": -0.1)",
         {share + "-0.1 is outside 0..1 (a share of the speed)"}},
        {R"("staticObstacleCollideForwardSpeedDecreasePercent": 1.5)",
         {share + "1.5 is outside 0..1 (a share of the speed)"}},
        {R"("afterCollideMinForwardSpeed": -2.5)",
         {floor + "-2.5 is below 0 (the least speed a collision leaves, in units/s)"}},
        {R"("staticObstacleCollideForwardSpeedDecreasePercent": 2, "afterCollideMinForwardSpeed": -1)",
         {share + "2 is outside 0..1 (a share of the speed)",
          floor + "-1 is below 0 (the least speed a collision leaves, in units/s)"}},
        // Reported once, by the file pass.
        {R"("staticObstacleCollideForwardSpeedDecreasePercent": 1.5, "bounce": 1)",
         {file + "/data/collideProperty/bounce: unknown field"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collide);
        const engine::testing::TempAssetTree at;
        // A field that a case leaves out causes no report, so each case speaks only of what it
        // writes.
        at.Write("Setting/CarSettings/PlayerCarSetting.asset",
                 std::string(R"({"type": "PlayerCarSetting", "data": {"collideProperty": {)") +
                     c.collide + "}}}");
        EXPECT_THAT(checker.Check(at.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

TEST_F(ContentRulesTest, EveryCarKindSteersWithPositiveLimits) {
    const std::string angle = " is not above 0 (the largest yaw, in degrees)";
    const std::string speed = " is not above 0 (the sideways speed of the largest yaw, in units/s)";
    struct Case {
        const char* type;
        const char* steer;
        std::vector<std::string> problems;
    };
    // Both limits must be above 0, so 0 itself is reported while 0.5 passes. The cases go through
    // all four kinds of car setting, which share the same steerProperty path, and a record wrong
    // in both fields gets both messages with the angle first.
    const std::vector<Case> cases = {
        {"PlayerCarSetting", R"("maxSteerAngle": 0.5, "maxSteerAngleCorrespondSideSpeed": 1)", {}},
        {"PlayerCarSetting",
         R"("maxSteerAngle": 0)",
         {"Assets/Game/Setting/Car.asset: /data/steerProperty/maxSteerAngle: 0" + angle}},
        {"EnemyCarSetting",
         R"("maxSteerAngleCorrespondSideSpeed": 0)",
         {"Assets/Game/Setting/Car.asset: /data/steerProperty/maxSteerAngleCorrespondSideSpeed: 0" +
          speed}},
        {"NpcCarSetting",
         R"("maxSteerAngle": -45, "maxSteerAngleCorrespondSideSpeed": -20)",
         {"Assets/Game/Setting/Car.asset: /data/steerProperty/maxSteerAngle: -45" + angle,
          "Assets/Game/Setting/Car.asset: /data/steerProperty/maxSteerAngleCorrespondSideSpeed: "
          "-20" +
              speed}},
        {"RacingNpcCarSetting",
         R"("maxSteerAngle": 0)",
         {"Assets/Game/Setting/Car.asset: /data/steerProperty/maxSteerAngle: 0" + angle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.steer);
        const engine::testing::TempAssetTree at;
        // The file has the same name for every kind and lies outside the CarSettings folder, so
        // the rule can only go by the type field of the record.
        at.Write("Setting/Car.asset", std::string(R"({"type": ")") + c.type +
                                          R"(", "data": {"steerProperty": {)" + c.steer + "}}}");
        EXPECT_THAT(checker.Check(at.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

// Road content for the lane rule: barrier blocks and traffic cars in a container template.
struct LaneLayout {
    const char* name;
    // Children of the container root.
    std::string children;
    std::vector<std::string> problems;
    // Beside the container, which goes to Entity/RoadContent/901.prefab.
    void (*extra)(const engine::testing::TempAssetTree&) = nullptr;
    // Without the container component the template is not road content.
    bool container = true;
};

// A block one lane wide and 0.6 deep on the static obstacle layer, its root at (x, 0, z).
std::string Block(const std::string& name, float x, float z, int layer = 8, float width = 3.4f,
                  bool active = true) {
    // The box is centred on the root along z, so with a depth of 0.6 a block at z 10 reaches from
    // 9.7 to 10.3. Across the road the default width covers 1.7 to each side. The active field is
    // written only to switch a block off.
    return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) +
           (active ? "" : R"(, "active": false)") + R"(, "position": [)" + std::to_string(x) +
           ", 0, " + std::to_string(z) + R"(], "components": [{"type": "BoxCollider",
           "center": [0, 0.6, 0], "size": [)" +
           std::to_string(width) + ", 1.2, 0.6]}]}";
}
// A traffic car whose body box is 2 wide and 4.2 long, its root at (x, 0, z).
std::string Traffic(const std::string& name, float x, float z) {
    // The body box is not a collider but the scale of the Volume child, which the component finds
    // through bodyVolumeTransform. It reaches 1 to each side and 2.1 to the front and rear. The
    // references start with the car's own name, so cars in one layout need different names.
    return R"({"name": ")" + name + R"(", "layer": 14, "position": [)" + std::to_string(x) +
           ", 0, " + std::to_string(z) + R"(], "components": [{"type": "NpcCarEntity",
           "npcCarSetting": "Assets/Game/Setting/CarSettings/NpcCarSetting.asset",
           "bodyRoot": "@)" +
           name + R"(/Body", "bodyVolumeTransform": "@)" + name + R"(/Body/Volume"}],
           "children": [{"name": "Body", "children": [{"name": "Volume", "layer": 14,
           "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2]}]}]})";
}
std::string Row(float z, std::initializer_list<int> lanes) {
    // Centres of five lanes 3.8 apart, from left to right. The numbers in lanes index this array,
    // so they must be 0 to 4.
    constexpr float kLanes[] = {-7.6f, -3.8f, 0.0f, 3.8f, 7.6f};
    std::string row;
    for (int lane : lanes) {
        // Blocks are joined by commas inside the row; the caller adds the comma between two rows.
        // The name is built from lane and whole z, as in Block3z10, so rows at different whole z
        // values do not share names.
        row += (row.empty() ? "" : ", ") +
               Block("Block" + std::to_string(lane) + "z" + std::to_string(static_cast<int>(z)),
                     kLanes[lane], z);
    }
    return row;
}

TEST_F(ContentRulesTest, RoadContentNeverClosesEveryLaneAtOnce) {
    const std::string file = "Assets/Game/Entity/RoadContent/901.prefab: ";
    // The z before this text is where the last open lane closes. For a single row that is its near
    // edge, 10 - 0.3 = 9.7; with a car whose body begins at 8.9 it is still 9.7, since the row's
    // lanes are open until then.
    const std::string closes =
        " static obstacles and traffic cars close all 5 lanes; at least "
        "one lane must stay open";
    // In the wide barrier case the barrier reaches from z 29.7 to 30.3 and from x -5.3 to 5.3,
    // over the centres at -3.8, 0 and 3.8. The left car covers z 26.9 to 31.1 and the right one
    // 29.4 to 33.6. All three overlap first at 29.7, the place the message names. The car that
    // ends before the row covers 2.9 to 7.1 and so never meets the boxes starting at 9.7.
    const std::vector<LaneLayout> cases = {
        {"a roadblock row across the road", Row(10, {0, 1, 2, 3, 4}), {file + "at z 9.7" + closes}},
        {"one lane left open", Row(10, {0, 1, 3, 4}), {}},
        // The car's body reaches from z 8.9 to 13.1, the row's boxes from 9.7 to 10.3.
        {"a traffic car closing the last lane",
         Row(10, {0, 1, 2, 3}) + ", " + Traffic("Car", 7.6f, 11.0f),
         {file + "at z 9.7" + closes}},
        {"a traffic car ending before the row",
         Row(10, {0, 1, 2, 3}) + ", " + Traffic("Car", 7.6f, 5.0f),
         {}},
        {"rows that close every lane only together",
         Row(0, {0, 1, 2}) + ", " + Row(20, {3, 4}),
         {}},
        // 10.6 wide over the middle three lanes, with cars in the outer two.
        {"a wide barrier and two cars",
         Block("Wide", 0.0f, 30.0f, 8, 10.6f) + ", " + Traffic("Left", -7.6f, 29.0f) + ", " +
             Traffic("Right", 7.6f, 31.5f),
         {file + "at z 29.7" + closes}},
        // Only a box over a lane's centre line closes it.
        {"a box beside a lane centre",
         Row(10, {0, 1, 3, 4}) + ", " + Block("Aside", 1.9f, 10.0f),
         {}},
        {"a box on another layer",
         Row(10, {0, 1, 3, 4}) + ", " + Block("Crate", 0.0f, 10.0f, 10),
         {}},
        {"an inactive box",
         Row(10, {0, 1, 3, 4}) + ", " + Block("Spare", 0.0f, 10.0f, 8, 3.4f, false),
         {}},
        {"a template that is no container", Row(10, {0, 1, 2, 3, 4}), {}, nullptr, false},
        // Three lanes 4 wide: centres at -4, 0 and 4.
        {"the road setting's lanes",
         Block("L", -4.0f, 0.0f) + ", " + Block("M", 0.0f, 0.0f) + ", " + Block("R", 4.0f, 0.0f),
         {file + "at z -0.3 static obstacles and traffic cars close all 3 lanes; at least one "
                 "lane must stay open"},
         [](const engine::testing::TempAssetTree& at) {
             // A width of 12 over 3 lanes makes each 4 wide. The blocks stand at z 0, so they
             // close the road from -0.3 on. The cases without a road setting are judged by five
             // lanes.
             at.Write("Setting/RoadSetting.asset",
                      R"({"type": "RoadSetting", "data": {"innerRoadWidth": 12, "roadLaneCount": 3,
                          "startUnloadOldRoadSegmentBehindOfDistance": 500}})");
         }},
    };
    for (const LaneLayout& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::testing::TempAssetTree at;
        // The other component keeps the template readable while making it no container, so the
        // full row of blocks goes unreported because of the kind of template alone.
        const std::string component = c.container ? R"({"type": "RoadContentContainerEntity"})"
                                                  : R"({"type": "BoxCollider"})";
        at.Write("Entity/RoadContent/901.prefab", R"({"name": "RoadContent901", "components": [)" +
                                                      component + R"(], "children": [)" +
                                                      c.children + "]}");
        // The traffic cars' own setting, so only the lane rule has something to say.
        fs::create_directories(at.GameFolder() / "Setting/CarSettings");
        fs::copy_file(
            fs::path(LANECHASE_SOURCE_ROOT) / "assets/Game/Setting/CarSettings/NpcCarSetting.asset",
            at.GameFolder() / "Setting/CarSettings/NpcCarSetting.asset");
        if (c.extra != nullptr) {
            c.extra(at);
        }
        // The file names no place in its message but the z, so a layout that closes the road is
        // expected to give one problem, not one for each block.
        EXPECT_THAT(checker.Check(at.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

TEST_F(ContentRulesTest, TheShippedRoadContentLeavesALaneOpenAndIsMeasuredByItsOwnBoxes) {
    const fs::path shipped = fs::path(LANECHASE_SOURCE_ROOT) / "assets/Game";
    // Holds only settings, sounds and road content. Scenes and road segments are not copied, and
    // references to a folder that is absent are not checked.
    const engine::testing::TempAssetTree copy;
    fs::copy(shipped / "Setting", copy.GameFolder() / "Setting", fs::copy_options::recursive);
    // The sound set in Setting names the clips.
    fs::copy(shipped / "Sound", copy.GameFolder() / "Sound", fs::copy_options::recursive);
    // A recursive copy creates its target folder but not the parents of it, so Entity has to exist
    // before its subfolder is copied.
    fs::create_directories(copy.GameFolder() / "Entity");
    fs::copy(shipped / "Entity/RoadContent", copy.GameFolder() / "Entity/RoadContent",
             fs::copy_options::recursive);
    // The copy must be silent before the change below, so that the problem expected afterwards can
    // only come from the moved barrier.
    EXPECT_THAT(checker.Check(copy.GameFolder()).problems, IsEmpty());

    // The barrier of the second row of 101 moved up into the gap of the first row.
    const fs::path container = copy.GameFolder() / "Entity/RoadContent/101.prefab";
    std::string text;
    {
        // Read as plain text, since a single position is exchanged. The block closes the file
        // before it is written again.
        std::ifstream in(container);
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    const std::string from = R"("position": [0, 0, 30])";
    // Stops the test with a clear failure if the shipped template no longer holds this exact text,
    // spaces included; replace would throw on a position that was not found.
    ASSERT_NE(text.find(from), std::string::npos);
    // find returns the first match, so one barrier moves from z 30 to z 0 and the others stay
    // where they are.
    text.replace(text.find(from), from.size(), R"("position": [0, 0, 0])");
    std::ofstream(container) << text;
    // The moved barrier fills the last lane of the row at z 0, and the place named is again half a
    // depth of 0.6 before it.
    EXPECT_THAT(checker.Check(copy.GameFolder()).problems,
                ::testing::ElementsAre("Assets/Game/Entity/RoadContent/101.prefab: at z -0.3 "
                                       "static obstacles and traffic cars close all 5 lanes; at "
                                       "least one lane must stay open"));
}

TEST_F(ContentRulesTest, TheShippedContentPassesAndIsMeasuredByItsRealSegments) {
    const fs::path shipped = fs::path(LANECHASE_SOURCE_ROOT) / "assets/Game";
    // Checks the source tree itself, all folders included, and not a copy, so references to scenes
    // and segments are covered as well.
    EXPECT_THAT(checker.Check(shipped).problems, IsEmpty());

    // The shipped road and camera with the release distance the grass showed at.
    const engine::testing::TempAssetTree copy;
    fs::copy(shipped / "Setting", copy.GameFolder() / "Setting", fs::copy_options::recursive);
    // The sound set in Setting names the clips.
    fs::copy(shipped / "Sound", copy.GameFolder() / "Sound", fs::copy_options::recursive);
    fs::create_directories(copy.GameFolder() / "Entity");
    fs::copy(shipped / "Entity/Road", copy.GameFolder() / "Entity/Road",
             fs::copy_options::recursive);
    // Must come after Setting was copied, as it replaces the shipped road setting there. A
    // distance of 50 covers the longest segment but not the 13 the camera sees behind the car, so
    // it falls short of 63 by just that part.
    WriteRoadSetting(copy, 50.0f);
    EXPECT_THAT(
        checker.Check(copy.GameFolder()).problems,
        ::testing::ElementsAre(
            "Assets/Game/Setting/RoadSetting.asset: "
            "/data/startUnloadOldRoadSegmentBehindOfDistance: 50 releases road the camera still "
            "shows; it must be at least 63 (the longest road segment, "
            "Assets/Game/Entity/Road/1.prefab, is 50 long, and the camera sees 13 behind the "
            "car, Assets/Game/Setting/CameraSetting.asset)"));
}

TEST_F(ContentRulesTest, EveryCarKindDrivesWithPositiveSpeedsAndSharesWithinOneWhole) {
    // The prefix ends at /data/ because the groups differ by kind: the player and enemy cars keep
    // their speeds in speedProperty, the racing cars in speedParameter.
    const std::string file = "Assets/Game/Setting/Car.asset: /data/";
    struct Case {
        const char* type;
        // The record's data.
        const char* data;
        std::vector<std::string> problems;
    };
    // Speeds must be above 0, so 0 is reported like a negative value, while shares may be 0 or 1
    // themselves. The enemy's range is compared too: 42 to 52 passes, 56 to 52 is reported at the
    // lower field. A minForwardSpeed of 0 is within the range and gets only the message about its
    // sign. Several faults in one record are all listed, speeds before shares.
    const std::vector<Case> cases = {
        {"PlayerCarSetting", R"("speedProperty": {"normalMaxForwardSpeed": 55})", {}},
        {"PlayerCarSetting",
         R"("speedProperty": {"normalMaxForwardSpeed": 0, "chasePositionMaxForwardSpeed": -70})",
         {file + "speedProperty/normalMaxForwardSpeed: 0 is not above 0 (the cruising speed, in "
                 "units/s)",
          file + "speedProperty/chasePositionMaxForwardSpeed: -70 is not above 0 (the speed of "
                 "the catch-up behind an enemy, in units/s)"}},
        {"EnemyCarSetting",
         R"("speedProperty": {"minForwardSpeed": 42, "maxForwardSpeed": 52},
            "collideByPlayerProperty": {"toMaxSteerAngleDurationPercent": 1})",
         {}},
        {"EnemyCarSetting",
         R"("speedProperty": {"startForwardSpeed": 0, "catchUpPlayerForwardSpeed": -1})",
         {file + "speedProperty/startForwardSpeed: 0 is not above 0 (the speed of the escape at "
                 "the start, in units/s)",
          file + "speedProperty/catchUpPlayerForwardSpeed: -1 is not above 0 (the speed of "
                 "falling back to a player left behind, in units/s)"}},
        // A range upside down: the enemy would flee fastest with the player close behind.
        {"EnemyCarSetting",
         R"("speedProperty": {"minForwardSpeed": 56, "maxForwardSpeed": 52})",
         {file + "speedProperty/minForwardSpeed: 56 is above maxForwardSpeed 52"}},
        {"EnemyCarSetting",
         R"("speedProperty": {"minForwardSpeed": 0},
            "collideByPlayerProperty": {"toMaxSteerAngleDurationPercent": 1.5})",
         {file + "speedProperty/minForwardSpeed: 0 is not above 0 (the speed with the player "
                 "close behind, in units/s)",
          file + "collideByPlayerProperty/toMaxSteerAngleDurationPercent: 1.5 is outside 0..1 (a "
                 "share of the ram's effect duration)"}},
        {"RacingNpcCarSetting",
         R"("speedParameter": {"normalForwardSpeed": 57}, "collideForwardSpeedDecreasePercent": 0)",
         {}},
        {"RacingNpcCarSetting",
         R"("speedParameter": {"startLeadingForwardSpeed": -5, "normalForwardSpeed": 0},
            "collideForwardSpeedDecreasePercent": -0.5)",
         {file + "speedParameter/startLeadingForwardSpeed: -5 is not above 0 (the speed of the "
                 "start's lead, in units/s)",
          file + "speedParameter/normalForwardSpeed: 0 is not above 0 (the cruising speed, in "
                 "units/s)",
          file + "collideForwardSpeedDecreasePercent: -0.5 is outside 0..1 (a share of the speed "
                 "a ram takes)"}},
    };
    for (const Case& c : cases) {
        // Type and data together tell the cases apart in a failure, as several cases use the same
        // type.
        SCOPED_TRACE(std::string(c.type) + " " + c.data);
        const engine::testing::TempAssetTree at;
        // Written under one neutral name for all kinds, so the type alone decides which fields are
        // judged.
        at.Write("Setting/Car.asset",
                 std::string(R"({"type": ")") + c.type + R"(", "data": {)" + c.data + "}}");
        EXPECT_THAT(checker.Check(at.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

// A level setting with the given hints, its enemy container naming no file (which only the
// reference rule would report, and only with a road content folder).
std::string LevelWithHints(int hints, bool emptyContent = false) {
    std::string list;
    // No pass for 0 hints, which leaves an empty but valid array in the file.
    for (int i = 0; i < hints; ++i) {
        // The title stays filled even with emptyContent, so a report in that case can only be
        // about the content.
        list += std::string(i == 0 ? "" : ", ") + R"({"hintTitle": "Tip", "hintContent": ")" +
                (emptyContent ? "" : "Steer") + R"("})";
    }
    // The target container is not 0, since a repeating level without a target would be reported by
    // the rule about how levels end. The scene is not looked up, because the trees here have no
    // scene folder.
    return R"({"type": "LevelContentSetting", "data": {"sceneName": "Level/Meadow",
               "enemyCarContentConfig": {"containerId": 501}, "uiHintList": [)" +
           list + "]}}";
}

TEST_F(ContentRulesTest, EveryLevelOfThePassHasTheHintsItsTutorialShows) {
    const std::string prefix = "Assets/Game/Setting/LevelSettings/";
    // Messages about levels 1 and 3 quote this file as well, with the field that gives the level
    // its additional pop-up, so a maintainer sees both places that could be changed.
    const std::string setting = "Assets/Game/Setting/GameSetting.asset";
    // With the game setting written below, levels 1 to 3 need 2, 1 and 2 hints and level 4 needs
    // none, as it lies past the pass. Hints of {1, 1, 2, -1} therefore give one problem, at level
    // 1.
    struct Case {
        const char* name;
        // Hints of levels 1 to 4; a level of -1 has no setting file.
        std::vector<int> hints;
        std::vector<std::string> problems;
        // When set, the number of hints is right but each one is reported by its index, so 2, 1
        // and 2 hints make five problems.
        bool emptyContent = false;
    };
    // Three levels a pass: level 1 stops time, 2 is the race, 3 brings the obstacles.
    const std::vector<Case> cases = {
        {"enough everywhere", {2, 1, 2, -1}, {}},
        {"more than enough", {3, 2, 2, -1}, {}},
        {"the time stop's hint missing",
         {1, 1, 2, -1},
         {prefix +
          "1.asset: /data/uiHintList: holds 1 hint, but level 1's tutorial shows 2: the "
          "tip pop-up and the time stop's pop-up (" +
          setting + " /data/timeStopNormalLevel)"}},
        {"the race without a hint",
         {2, 0, 2, -1},
         {prefix + "2.asset: /data/uiHintList: holds 0 hints, but level 2's tutorial shows 1: the "
                   "race tutorial pop-up"}},
        {"the obstacle level with one hint",
         {2, 1, 1, -1},
         {prefix +
          "3.asset: /data/uiHintList: holds 1 hint, but level 3's tutorial shows 2: the "
          "obstacle pop-up and the tip pop-up (" +
          setting + " /data/barriadesNormalLevel)"}},
        // Past the pass the tutorial is over.
        {"a level after the pass without hints", {2, 1, 2, 0}, {}},
        // The level count rule names the missing file.
        {"a level without a setting",
         {2, -1, 2, -1},
         {setting + ": /data/maxLevelCount: 3 levels make a pass, but level 2 has no level "
                    "setting (Assets/Game/Setting/LevelSettings/<level>.asset)"}},
        {"hints without text",
         {2, 1, 2, -1},
         {prefix + "1.asset: /data/uiHintList/0/hintContent: is empty, but level 1's tutorial "
                   "shows it",
          prefix + "1.asset: /data/uiHintList/1/hintContent: is empty, but level 1's tutorial "
                   "shows it",
          prefix + "2.asset: /data/uiHintList/0/hintContent: is empty, but level 2's tutorial "
                   "shows it",
          prefix + "3.asset: /data/uiHintList/0/hintContent: is empty, but level 3's tutorial "
                   "shows it",
          prefix + "3.asset: /data/uiHintList/1/hintContent: is empty, but level 3's tutorial "
                   "shows it"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::testing::TempAssetTree at;
        // Gives each of the three levels its role in the pass. A maxLevelCount of 3 is what makes
        // the fourth entry of hints a level beyond it.
        at.Write("Setting/GameSetting.asset",
                 R"({"type": "GameSetting", "data": {"maxLevelCount": 3, "raceLevel": 2,
                     "barriadesNormalLevel": 3, "timeStopNormalLevel": 1}})");
        for (std::size_t i = 0; i < c.hints.size(); ++i) {
            // 0 and -1 differ: 0 writes a level file with an empty hint list, -1 writes no file at
            // all. Entry i belongs to level i + 1.
            if (c.hints[i] >= 0) {
                at.Write("Setting/LevelSettings/" + std::to_string(i + 1) + ".asset",
                         LevelWithHints(c.hints[i], c.emptyContent));
            }
        }
        EXPECT_THAT(checker.Check(at.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

// Two endings are accepted. Enemy cars in the target container make the level a chase, which ends
// with their crash whatever infinityLevel says. Without enemy cars, a repeating level is reported,
// and one that does not repeat needs a finish line in the last entry of its segment list.
TEST_F(ContentRulesTest, EveryLevelCanEndWithACrashedChaseOrAFinishLine) {
    const std::string file = "Assets/Game/Setting/LevelSettings/1.asset: /data/";
    // 501 holds enemy cars, 601 racing opponents, 401 plain road content, 701 the finish line;
    // 702 a finish line that is no trigger, 703 a trigger on the road layer.
    const auto finish = [](bool trigger, int layer) {
        // Builds a container with a single box as its child. The flag and the layer are parameters
        // because a finish line needs both, and 702 and 703 each get one of them wrong.
        return R"({"name": "Finish", "components": [{"type": "RoadContentContainerEntity"}],
                   "children": [{"name": "Line", "layer": )" +
               std::to_string(layer) + R"(, "components": [{"type": "BoxCollider", "isTrigger": )" +
               (trigger ? "true" : "false") + "}]}]}";
    };
    struct Case {
        const char* name;
        // The level's data.
        std::string data;
        std::vector<std::string> problems;
    };
    // Ends without a comma, so it is complete by itself for the race without road content, and
    // other cases append a comma and their segment list. A level that leaves infinityLevel out
    // counts as repeating.
    const std::string race =
        R"("infinityLevel": false, "enemyCarContentConfig": {"containerId": 601})";
    // Only the last segment container is judged: {401, 701} passes while {701, 401} is reported at
    // index 1, although it does contain a finish line. A race without opponents passes too, since
    // its finish line ends it. An id without a file, such as 599, gives one problem and not a
    // second one about its cars.
    const std::vector<Case> cases = {
        {"a chase", R"("enemyCarContentConfig": {"containerId": 501})", {}},
        // Enemy cars make the road content repeat whatever the flag says.
        {"a chase not marked repeating",
         R"("infinityLevel": false, "enemyCarContentConfig": {"containerId": 501})",
         {}},
        {"a race ending with the finish line",
         race + R"(, "segmentContentConfigs": [{"containerId": 401}, {"containerId": 701}])",
         {}},
        {"a race without opponents",
         R"("infinityLevel": false, "segmentContentConfigs": [{"containerId": 701}])",
         {}},
        {"a race whose finish line is not last",
         race + R"(, "segmentContentConfigs": [{"containerId": 701}, {"containerId": 401}])",
         {file + "segmentContentConfigs/1/containerId: 401 holds no finish line (a trigger on the "
                 "finish line layer), but it is the last road content of a race level"}},
        {"a race without road content",
         race,
         {file + "segmentContentConfigs: is empty, but a race level's road content must end "
                 "with a finish line container"}},
        {"a finish line that stops cars instead",
         race + R"(, "segmentContentConfigs": [{"containerId": 702}])",
         {file + "segmentContentConfigs/0/containerId: 702 holds no finish line (a trigger on the "
                 "finish line layer), but it is the last road content of a race level"}},
        {"a finish trigger on the road layer",
         race + R"(, "segmentContentConfigs": [{"containerId": 703}])",
         {file + "segmentContentConfigs/0/containerId: 703 holds no finish line (a trigger on the "
                 "finish line layer), but it is the last road content of a race level"}},
        {"a repeating level without a target",
         R"("segmentContentConfigs": [{"containerId": 401}])",
         {file + "enemyCarContentConfig/containerId: 0 names no target container, but the level "
                 "repeats its road content (/data/infinityLevel) and such a chase ends only when "
                 "its enemy cars crash"}},
        {"a repeating level racing opponents",
         R"("enemyCarContentConfig": {"containerId": 601}, "segmentContentConfigs": [{"containerId": 701}])",
         {file + "enemyCarContentConfig/containerId: 601 holds no enemy cars, but the level "
                 "repeats its road content (/data/infinityLevel) and such a chase ends only when "
                 "its enemy cars crash"}},
        // The reference rule names the missing container; this rule has nothing to add.
        {"a target container that is not there",
         R"("enemyCarContentConfig": {"containerId": 599})",
         {file + "enemyCarContentConfig/containerId: 599 names no content container (no "
                 "Assets/Game/Entity/RoadContent/599.prefab)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::testing::TempAssetTree at;
        // All containers are written for every case, and those the level does not name cause no
        // report. This one and 601 differ in the component of their child, EnemyCarElement or
        // RacingNpcCarElement, which decides whether the target can end a chase.
        at.Write("Entity/RoadContent/501.prefab",
                 R"({"name": "Enemies", "components": [{"type": "RoadContentContainerEntity"}],
                     "children": [{"name": "Cars", "components": [{"type": "EnemyCarElement"}]}]})");
        at.Write("Entity/RoadContent/601.prefab",
                 R"({"name": "Racers", "components": [{"type": "RoadContentContainerEntity"}],
                     "children": [{"name": "Cars", "components": [{"type": "RacingNpcCarElement"}]}]})");
        at.Write("Entity/RoadContent/401.prefab",
                 R"({"name": "Plain", "components": [{"type": "RoadContentContainerEntity"}]})");
        // The layers come from the game's own constants, so these templates follow if a layer gets
        // another number.
        at.Write("Entity/RoadContent/701.prefab", finish(true, GameLayer::FinishLine));
        at.Write("Entity/RoadContent/702.prefab", finish(false, GameLayer::FinishLine));
        at.Write("Entity/RoadContent/703.prefab", finish(true, GameLayer::Road));
        at.Write("Setting/LevelSettings/1.asset",
                 R"({"type": "LevelContentSetting", "data": {)" + c.data + "}}");
        EXPECT_THAT(checker.Check(at.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

// The shipped levels, cars and containers, each case breaking one file of a copy.
TEST_F(ContentRulesTest, BrokenCopiesOfTheShippedLevelsAreNamedByTheirPlayRules) {
    const fs::path shipped = fs::path(LANECHASE_SOURCE_ROOT) / "assets/Game";
    const std::string levels = "Assets/Game/Setting/LevelSettings/";
    struct Case {
        const char* name;
        // Relative to the game folder. The messages in the table carry the full asset path
        // instead.
        const char* file;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*edit)(engine::Json&);
        std::vector<std::string> problems;
    };
    // The edits rest on the shipped layout. Level 3 needs two hints, and erase(1) leaves one.
    // Level 2 has its finish line at index 19, so erasing it makes index 18, container 301, the
    // last one and thus the one reported. Level 12 has no special role, yet still needs one hint
    // for its tip. Level 5 gets container 401 as its target, which exists but holds no enemy cars.
    const std::vector<Case> cases = {
        {"the obstacle level loses its second hint",
         "Setting/LevelSettings/3.asset",
         [](engine::Json& j) { j["data"]["uiHintList"].erase(1); },
         {levels + "3.asset: /data/uiHintList: holds 1 hint, but level 3's tutorial shows 2: the "
                   "obstacle pop-up and the tip pop-up (Assets/Game/Setting/GameSetting.asset "
                   "/data/barriadesNormalLevel)"}},
        {"a later level without its tip",
         "Setting/LevelSettings/12.asset",
         [](engine::Json& j) { j["data"]["uiHintList"] = engine::Json::array(); },
         {levels + "12.asset: /data/uiHintList: holds 0 hints, but level 12's tutorial shows 1: "
                   "the tip pop-up"}},
        {"the first race without its finish line",
         "Setting/LevelSettings/2.asset",
         [](engine::Json& j) { j["data"]["segmentContentConfigs"].erase(19); },
         {levels + "2.asset: /data/segmentContentConfigs/18/containerId: 301 holds no finish line "
                   "(a trigger on the finish line layer), but it is the last road content of a "
                   "race level"}},
        {"a chase whose target is traffic",
         "Setting/LevelSettings/5.asset",
         [](engine::Json& j) { j["data"]["enemyCarContentConfig"]["containerId"] = 401; },
         {levels + "5.asset: /data/enemyCarContentConfig/containerId: 401 holds no enemy cars, "
                   "but the level repeats its road content (/data/infinityLevel) and such a "
                   "chase ends only when its enemy cars crash"}},
        {"a standing opponent",
         "Setting/CarSettings/RacingNpcCarSettingRapid.asset",
         [](engine::Json& j) { j["data"]["speedParameter"]["normalForwardSpeed"] = 0; },
         {"Assets/Game/Setting/CarSettings/RacingNpcCarSettingRapid.asset: "
          "/data/speedParameter/normalForwardSpeed: 0 is not above 0 (the cruising speed, in "
          "units/s)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so a fault planted in one level is gone before the next case
        // is checked.
        const engine::testing::TempAssetTree copy;
        fs::copy(shipped / "Setting", copy.GameFolder() / "Setting", fs::copy_options::recursive);
        // The sound set in Setting names its clips.
        fs::copy(shipped / "Sound", copy.GameFolder() / "Sound", fs::copy_options::recursive);
        fs::create_directories(copy.GameFolder() / "Entity");
        fs::copy(shipped / "Entity/RoadContent", copy.GameFolder() / "Entity/RoadContent",
                 fs::copy_options::recursive);
        const fs::path path = copy.GameFolder() / c.file;
        // Parsed and written back as JSON, since these edits go by keys and indices. The inner
        // block closes the file before it is opened for writing.
        engine::Json json;
        {
            std::ifstream in(path);
            json = engine::Json::parse(in);
        }
        c.edit(json);
        std::ofstream(path) << json.dump(2);
        // One message is expected for each planted fault, so the rest of the copied levels, cars
        // and containers must pass all rules.
        EXPECT_THAT(checker.Check(copy.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

}  // namespace
}  // namespace game
