/*
 * Checks the lane arithmetic of the road system, its lateral clamp and the normalised position of
 * a car across the road. Most tests put bare segments straight into the chain and then call
 * CalculateLanePositionX, which must come before any lane lookup can find a lane. The road setting
 * is reached through a global pointer to a fixture member, so assigning to that member changes
 * what the system reads. The car test uses the fuller level fixture, because its car is loaded
 * from a prefab.
 */
#include "game/road/RoadSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/GameUtility.h"
#include "game/road/RoadEntity.h"
#include "tests/game/road/LevelFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// A road system whose chain the test builds by hand.
class HandBuiltRoad : public RoadSystem {
public:
    // Appends to the inherited list directly, so a segment joins the chain without being loaded or
    // placed.
    void Add(RoadEntity* road) { allRoadEntities.push_back(road); }
};

// Reading starts from a default-constructed setting, so a field the reader does not touch keeps
// its default.
RoadSetting ReadRoadSetting(const std::string& json) {
    RoadSetting setting;
    engine::ReadContext ctx("test", engine::ReadMode::Lenient);
    engine::ReadRecord(engine::Json::parse(json), setting, ctx);
    return setting;
}

class RoadSystemTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        SettingUtility::SetRoadSetting(&setting);
        road = SystemBase::New<HandBuiltRoad>();
    }
    void TearDown() override {
        // The setting is a member of this fixture, so the global pointer has to be cleared before
        // the fixture is destroyed.
        SettingUtility::SetRoadSetting(nullptr);
        SpineFixture::TearDown();
    }

    RoadEntity* SegmentWithEntranceAt(float x) {
        engine::GameObject* root = engine::GameObject::Create("Road");
        engine::GameObject* entrance = engine::GameObject::Create("Entrance");
        entrance->GetTransform().SetParent(&root->GetTransform());
        entrance->GetTransform().SetPosition(engine::Vector3(x, 0.0f, -25.0f));
        auto* segment = root->AddComponent<RoadEntity>();
        // One transform serves as both entrance and exit. The segment has no length then, which
        // does not matter to lanes laid out across the road.
        segment->SetMarkers(&entrance->GetTransform(), &entrance->GetTransform());
        return segment;
    }

    RoadSetting setting;
    HandBuiltRoad* road = nullptr;
};

TEST_F(RoadSystemTest, LanesAreLaidOutAroundTheFirstEntrance) {
    struct Case {
        const char* settingJson;
        float entranceX;
        float laneWidth;
        std::vector<float> centres;
    };
    // The lane width is the inner width over the count, 19 / 5 = 3.8, and the centres lie
    // symmetrically about the entrance. An odd count puts a lane right on it; with an entrance at
    // 2 the leftmost is 2 - 2 * 3.8 = -5.6. An even count puts the entrance between two lanes: 12
    // / 4 = 3 gives centres 1.5 to either side, then 4.5.
    const Case cases[] = {
        {R"({"innerRoadWidth": 19, "roadLaneCount": 5})",
         0.0f,
         3.8f,
         {-7.6f, -3.8f, 0.0f, 3.8f, 7.6f}},
        {R"({"innerRoadWidth": 19, "roadLaneCount": 5})",
         2.0f,
         3.8f,
         {-5.6f, -1.8f, 2.0f, 5.8f, 9.6f}},
        {R"({"innerRoadWidth": 12, "roadLaneCount": 4})", 0.0f, 3.0f, {-4.5f, -1.5f, 1.5f, 4.5f}},
    };
    // The fixture's own road system goes first, with a frame run after its removal, so that each
    // case works with its own chain alone. The loop ends each case in the same way.
    road->RemoveSelf();
    RunFrame();
    for (const Case& c : cases) {
        // The value is copied into the member whose address was registered in SetUp, so the
        // pointer stays good and the new chain sees this case's numbers.
        setting = ReadRoadSetting(c.settingJson);
        HandBuiltRoad* chain = SystemBase::New<HandBuiltRoad>();
        chain->Add(SegmentWithEntranceAt(c.entranceX));
        chain->CalculateLanePositionX();
        EXPECT_FLOAT_EQ(chain->LaneWidth(), c.laneWidth) << c.settingJson;
        ASSERT_EQ(chain->RoadLaneCenterPositionXArray().size(), c.centres.size());
        for (std::size_t i = 0; i < c.centres.size(); ++i) {
            EXPECT_NEAR(chain->RoadLaneCenterPositionXArray()[i], c.centres[i], 1e-5f)
                << c.settingJson << " lane " << i;
        }
        chain->RemoveSelf();
        RunFrame();
    }
}

TEST_F(RoadSystemTest, LanesNeedARoadFirst) {
    try {
        // An empty chain has no entrance to lay lanes around. That is reported as a game logic
        // exception, and the message is compared in full.
        road->CalculateLanePositionX();
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "需要先载入道路,才能计算车道位置");
    }
}

TEST_F(RoadSystemTest, NearestLaneTakesTheLowerIndexOnTiesAndTheEdgeLaneOutside) {
    road->Add(SegmentWithEntranceAt(0.0f));
    road->CalculateLanePositionX();
    struct Case {
        float x;
        int lane;
    };
    // The default setting gives five lanes here, with index 2 in the middle. Positions at -100 and
    // 100 lie far off the road and still get the edge lanes 0 and 4, not -1.
    const Case cases[] = {
        {0.0f, 2}, {-100.0f, 0}, {100.0f, 4}, {3.7f, 3}, {-7.6f, 0}, {-2.0f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(road->GetLaneIndexForPosition(engine::Vector3(c.x, 0.0f, 5.0f)), c.lane) << c.x;
    }
    // Exactly half-way, as the lane array itself gives the centres.
    const std::vector<float>& centres = road->RoadLaneCenterPositionXArray();
    for (std::size_t i = 0; i + 1 < centres.size(); ++i) {
        const float middle = centres[i] + (centres[i + 1] - centres[i]) / 2.0f;
        const float toLower = std::abs(centres[i] - middle);
        const float toUpper = std::abs(centres[i + 1] - middle);
        // The comparison is exact on purpose. With centres 0 and 3.8 the middle is 1.9 and the
        // lower lane should win, but rounding can leave one centre slightly nearer, and then the
        // tie rule does not apply.
        if (toLower != toUpper) {
            continue;  // not representable as an exact tie
        }
        EXPECT_EQ(road->GetLaneIndexForPosition(engine::Vector3(middle, 0.0f, 0.0f)),
                  static_cast<int>(i));
    }
}

TEST_F(RoadSystemTest, NoLanesMeansNoLane) {
    // CalculateLanePositionX has not run, so there are no centres to compare. A caller has to
    // check for -1 before using the result as an index.
    EXPECT_EQ(road->GetLaneIndexForPosition(engine::Vector3(0.0f)), -1);
}

TEST_F(RoadSystemTest, ClampKeepsPositionsWithinHalfTheRoadWidth) {
    struct Case {
        float x;
        float clamped;
    };
    // The limit of 10 is half the road width under the default setting. It applies to both sides,
    // leaves a position exactly on it alone, and needs neither segments nor lanes.
    for (const Case& c :
         {Case{12.0f, 10.0f}, Case{-15.0f, -10.0f}, Case{3.0f, 3.0f}, Case{10.0f, 10.0f}}) {
        EXPECT_FLOAT_EQ(road->ClampPositionXWithinRoadWidth(c.x), c.clamped) << c.x;
    }
}

TEST_F(RoadSystemTest, DisablingAnEmptyRoadRaisesNothing) {
    EXPECT_NO_THROW(road->OnDisable());
    EXPECT_TRUE(road->AllRoadEntities().empty());
    EXPECT_FALSE(road->Available());
}

class RoadQueriesWithACarTest : public testing::LevelFixture {};

TEST_F(RoadQueriesWithACarTest, NormalisedLateralPositionIsNotClamped) {
    SystemBase::New<HandBuiltRoad>();
    PlayerCarEntity* car = AddPlayerCarAt(40.0f);
    // The result is x over the half width of 10, sign kept, so a car at 15 is at 1.5, beyond the
    // edge.
    for (const auto& [x, expected] : std::vector<std::pair<float, float>>{
             {15.0f, 1.5f}, {-5.0f, -0.5f}, {0.0f, 0.0f}, {10.0f, 1.0f}}) {
        car->CachedTransform()->SetPosition(engine::Vector3(x, 0.0f, 40.0f));
        EXPECT_FLOAT_EQ(GameUtility::CalculateCarPositionXInRoadNormalized(car), expected) << x;
    }
    EXPECT_EQ(GameUtility::CalculateCarPositionXInRoadNormalized(nullptr), 0.0f);
    RoadSystem::Get()->RemoveSelf();
    RunFrame();
    // The car still stands at x = 10, which gave 1.0 a moment ago; without a road system the
    // answer falls back to 0, as it does for a null car.
    EXPECT_EQ(GameUtility::CalculateCarPositionXInRoadNormalized(car), 0.0f);
}

}  // namespace
}  // namespace game
