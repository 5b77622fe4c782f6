/*
 * Checks how the main road is laid out and kept around the player's car. The initial load lays ten
 * segments of length 50, cycling through the level's road ids and joining each entrance to the
 * exit before it. After that, an update requests one more segment when the car is within 100 of
 * the front end, and drops the rearmost once the car is 50 past the rear end. The tests place the
 * car relative to those ends and watch the last entity id, which goes up by one with each request.
 */
#include "game/level/LevelRoadSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/RoadEntity.h"
#include "tests/game/road/LevelFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Gives every test two road templates, 3 and 7, and a level that alternates them. A test that
// needs other ids must set them before the load.
class LevelRoadSystemTest : public testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WriteRoad(3);
        WriteRoad(7);
        level.SetMainRoadIds({3, 7});
    }

    // Returns with the initial stretch already laid, so both ends are valid positions to place a
    // car against.
    LevelRoadSystem* LoadRoad() {
        LevelRoadSystem* road = SystemBase::New<LevelRoadSystem>();
        RunOrThrow(road->LoadInitialContentAsync());
        return road;
    }

    // Lists the segments from rear to front by object name, which shows which road id each one
    // came from.
    static std::vector<std::string> Names(const LevelRoadSystem& road) {
        std::vector<std::string> names;
        for (const RoadEntity* segment : road.AllRoadEntities()) {
            names.push_back(segment->GetGameObject().Name());
        }
        return names;
    }
};

TEST_F(LevelRoadSystemTest, InitialStretchCyclesTheRoadIdsAndJoinsSegmentsEndToEnd) {
    LevelRoadSystem* road = LoadRoad();

    EXPECT_THAT(Names(*road), ElementsAre("Road3", "Road7", "Road3", "Road7", "Road3", "Road7",
                                          "Road3", "Road7", "Road3", "Road7"));
    // Ten segments over two ids end on 7, so the cycle is back at 3.
    EXPECT_EQ(road->NextRoadName(), 3);
    const RoadEntity* previous = nullptr;
    for (const RoadEntity* segment : road->AllRoadEntities()) {
        if (previous != nullptr) {
            EXPECT_NEAR(
                glm::distance(previous->Exit()->Position(), segment->Entrance()->Position()), 0.0f,
                1e-3f);
        }
        previous = segment;
    }
    // The first segment's root sits at the midpoint of its markers measured at the origin.
    EXPECT_NEAR(road->CurrentRoadStartPosition().z, -25.0f, 1e-3f);
    // Ten segments of 50 starting at -25 end at 475.
    EXPECT_NEAR(road->CurrentRoadEndPosition().z, 475.0f, 1e-3f);
    EXPECT_TRUE(road->InitialRoadDeployedComplete());
    EXPECT_THAT(road->RoadLaneCenterPositionXArray().size(), 5u);
    EXPECT_EQ(RoadSystem::Get(), road);
}

TEST_F(LevelRoadSystemTest, NothingStreamsWithoutAPlayerCar) {
    LevelRoadSystem* road = LoadRoad();
    // An unchanged last id shows that no segment was even requested, which the segment count alone
    // could not tell.
    const std::int32_t lastId = entitySystem->LastEntityId();
    for (int i = 0; i < 10; ++i) {
        RunFrame();
    }
    EXPECT_EQ(entitySystem->LastEntityId(), lastId);
    EXPECT_EQ(road->AllRoadEntities().size(), 10u);
}

TEST_F(LevelRoadSystemTest, OneSegmentRequestIsInFlightUntilItArrives) {
    LevelRoadSystem* road = LoadRoad();
    // 100 from the front end: the next update requests a segment.
    AddPlayerCarAt(road->CurrentRoadEndPosition().z - 100.0f);
    const std::int32_t lastId = entitySystem->LastEntityId();
    // Updating the road system alone leaves the request undelivered, so the state in between can
    // be checked.
    road->OnUpdate(0.0f, 0.0f);
    ASSERT_TRUE(road->LoadingNewRoadSegment());
    EXPECT_EQ(entitySystem->LastEntityId(), lastId + 1);
    // A second update while a request is in flight must not make another, or the same gap would be
    // filled twice.
    road->OnUpdate(0.0f, 0.0f);
    EXPECT_EQ(entitySystem->LastEntityId(), lastId + 1);

    // The frame's registry update still sees the request in flight; the manager then delivers.
    RunFrame();
    EXPECT_FALSE(road->LoadingNewRoadSegment());
    EXPECT_EQ(entitySystem->LastEntityId(), lastId + 1);
    EXPECT_EQ(road->AllRoadEntities().back()->GetGameObject().Name(), "Road3");
    // The new segment adds its 50 to the front end at 475.
    EXPECT_NEAR(road->CurrentRoadEndPosition().z, 525.0f, 1e-3f);
}

TEST_F(LevelRoadSystemTest, ACarNearTheFrontGetsAtMostOneSegmentPerFrame) {
    LevelRoadSystem* road = LoadRoad();
    // The car stands at 465. The first new segment moves the front end to 525, only 60 ahead, so a
    // second one is still due.
    AddPlayerCarAt(road->CurrentRoadEndPosition().z - 10.0f);
    const std::int32_t lastId = entitySystem->LastEntityId();
    for (int frame = 1; frame <= 3; ++frame) {
        RunFrame();
        // An upper bound, because a frame may make no request at all.
        EXPECT_LE(entitySystem->LastEntityId(), lastId + frame);
    }
    // Two segments bring the front end 110 ahead of the car; then the road stops growing.
    for (int frame = 0; frame < 5; ++frame) {
        RunFrame();
    }
    EXPECT_NEAR(road->CurrentRoadEndPosition().z, 575.0f, 1e-3f);
}

TEST_F(LevelRoadSystemTest, FarFromTheFrontEndNothingIsRequested) {
    LevelRoadSystem* road = LoadRoad();
    // Half a unit outside the request distance; at exactly 100 a segment is requested.
    AddPlayerCarAt(road->CurrentRoadEndPosition().z - 100.5f);
    const std::int32_t lastId = entitySystem->LastEntityId();
    RunFrame();
    EXPECT_FALSE(road->LoadingNewRoadSegment());
    EXPECT_EQ(entitySystem->LastEntityId(), lastId);
}

TEST_F(LevelRoadSystemTest, RearmostSegmentGoesFiftyPastTheRearEnd) {
    LevelRoadSystem* road = LoadRoad();
    // Just short of the 50 that lets the rearmost segment go.
    PlayerCarEntity* car = AddPlayerCarAt(road->CurrentRoadStartPosition().z + 49.9f);
    RunFrame();
    ASSERT_EQ(road->AllRoadEntities().size(), 10u);

    RoadEntity* rearmost = road->AllRoadEntities().front();
    RoadEntity* second = *std::next(road->AllRoadEntities().begin());
    // Exactly 50 is enough. The rear end moves from -25 to 25, which is where the car now stands,
    // so the car is 0 past the new rear end and the next segment stays.
    car->CachedTransform()->SetPosition(
        engine::Vector3(0.0f, 0.0f, road->CurrentRoadStartPosition().z + 50.0f));
    RunFrame();
    EXPECT_EQ(road->AllRoadEntities().size(), 9u);
    EXPECT_EQ(road->AllRoadEntities().front(), second);
    EXPECT_FALSE(rearmost->Available());
    EXPECT_NEAR(road->CurrentRoadStartPosition().z, second->Entrance()->Position().z, 1e-4f);
    // Measured from the rear end, so the next segment waits until the car is 50 past it.
    RunFrame();
    EXPECT_EQ(road->AllRoadEntities().size(), 9u);
}

TEST_F(LevelRoadSystemTest, ARotatedSegmentIsTurnedToMatchThePreviousExit) {
    // The markers of road 9 are turned by 90 degrees, so it joins the others only if the whole
    // segment is turned as well as moved.
    WriteRoad(9, 30.0f, "[0, 90, 0]");
    level.SetMainRoadIds({3, 9});
    LevelRoadSystem* road = LoadRoad();
    const RoadEntity* first = road->AllRoadEntities().front();
    const RoadEntity* turned = *std::next(road->AllRoadEntities().begin());
    EXPECT_NEAR(glm::distance(first->Exit()->Position(), turned->Entrance()->Position()), 0.0f,
                1e-3f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means that the two markers face the same way.
    const float alignment =
        std::abs(glm::dot(first->Exit()->Rotation(), turned->Entrance()->Rotation()));
    EXPECT_NEAR(alignment, 1.0f, 1e-4f);
    // Once turned, the segment's length of 30 runs along z like the rest of the road.
    EXPECT_NEAR(turned->Exit()->Position().z - turned->Entrance()->Position().z, 30.0f, 1e-3f);
}

TEST_F(LevelRoadSystemTest, ALevelWithoutRoadsFailsTheLoad) {
    // With no ids there is nothing to cycle through, so the load has to fail rather than finish
    // with an empty road.
    level.SetMainRoadIds({});
    LevelRoadSystem* road = SystemBase::New<LevelRoadSystem>();
    EXPECT_THROW(RunOrThrow(road->LoadInitialContentAsync()), GameLogicException);
}

TEST_F(LevelRoadSystemTest, AMissingSegmentTemplateFailsTheLoadNamingIt) {
    // Road 3 exists and 4 does not, so the load gets past the first segment before it fails.
    level.SetMainRoadIds({3, 4});
    LevelRoadSystem* road = SystemBase::New<LevelRoadSystem>();
    try {
        RunOrThrow(road->LoadInitialContentAsync());
        FAIL() << "expected an exception";
    } catch (const GameLogicException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Road/4"));
    }
}

TEST_F(LevelRoadSystemTest, DisablingHidesEverySegment) {
    LevelRoadSystem* road = LoadRoad();
    // Copied first, because removing the system empties its list.
    std::vector<RoadEntity*> segments(road->AllRoadEntities().begin(),
                                      road->AllRoadEntities().end());
    road->RemoveSelf();
    for (RoadEntity* segment : segments) {
        EXPECT_FALSE(segment->Available());
    }
    EXPECT_TRUE(road->AllRoadEntities().empty());
}

}  // namespace
}  // namespace game
