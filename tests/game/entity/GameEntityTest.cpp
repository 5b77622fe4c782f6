/*
 * Tests how GameEntity keeps its id, asset name and group, and how it passes init and recycle on
 * to the logic component of the same object. RecordingLogic counts those calls and can be told to
 * throw, which shows whether a failure reaches the caller. The tests call the entity's methods
 * directly, with no entity manager or hub involved.
 */
#include "game/entity/GameEntity.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/entity/GameEntityLogic.h"

namespace game {
namespace {

class RecordingLogic : public GameEntityLogic {
public:
    int inits = 0;
    int recycles = 0;
    void* userData = nullptr;
    bool failInit = false;
    bool failRecycle = false;

protected:
    void OnInit(void* data) override {
        GameEntityLogic::OnInit(data);
        // Counted before the possible throw, so a failing call is still recorded. OnRecycle does
        // the same.
        ++inits;
        userData = data;
        if (failInit) {
            throw std::runtime_error("init broke");
        }
    }
    void OnRecycle() override {
        ++recycles;
        if (failRecycle) {
            throw std::runtime_error("recycle broke");
        }
    }
};

class GameEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        object_ = engine::GameObject::Create("Road01");
        logic_ = object_->AddComponent<RecordingLogic>();
        entity_ = object_->AddComponent<GameEntity>();
    }
    void TearDown() override { engine::World::Instance().Reset(); }

    engine::GameObject* object_ = nullptr;
    RecordingLogic* logic_ = nullptr;
    GameEntity* entity_ = nullptr;
};

TEST_F(GameEntityTest, NewInstanceInitialisesItsLogicWithTheRequestData) {
    int request = 0;
    // This is just a distinct address to compare, not a real group, so OnInit may store the
    // pointer but must not call through it.
    auto* group = reinterpret_cast<framework::IEntityGroup*>(&request);
    entity_->OnInit(3, "Assets/Game/Entity/Road/01.prefab", group, true, &request);

    EXPECT_EQ(entity_->Id(), 3);
    EXPECT_EQ(entity_->EntityAssetName(), "Assets/Game/Entity/Road/01.prefab");
    EXPECT_EQ(entity_->EntityGroup(), group);
    EXPECT_EQ(entity_->Logic(), logic_);
    EXPECT_EQ(logic_->inits, 1);
    EXPECT_EQ(logic_->userData, &request);
    EXPECT_EQ(logic_->Entity(), entity_);
    EXPECT_EQ(logic_->CachedTransform(), &object_->GetTransform());
}

TEST_F(GameEntityTest, ReusedInstanceOnlyTakesTheNewIdAndAssetName) {
    entity_->OnInit(3, "A", nullptr, true, nullptr);
    // The fourth argument is false for a reused instance, so the id changes from 3 to 8 and the
    // name from A to B while the logic stays at one init.
    entity_->OnInit(8, "B", nullptr, false, nullptr);
    EXPECT_EQ(entity_->Id(), 8);
    EXPECT_EQ(entity_->EntityAssetName(), "B");
    EXPECT_EQ(logic_->inits, 1);
}

TEST_F(GameEntityTest, AWarmedEntityStoresItsFirstNameInTheRoomItMade) {
    // At 41 characters the name exceeds the inline buffer of common std::string implementations,
    // so storing it needs heap room.
    const std::string name = "Assets/Game/Entity/RoadContent/401.prefab";
    entity_->OnWarm(name);
    EXPECT_EQ(logic_->inits, 0);
    EXPECT_EQ(entity_->EntityAssetName(), "");
    const char* room = entity_->EntityAssetName().data();
    entity_->OnInit(4, name, nullptr, true, nullptr);
    EXPECT_EQ(entity_->EntityAssetName(), name);
    // An unchanged buffer address means that OnInit copied the name into the room reserved by
    // OnWarm and did not allocate again.
    EXPECT_EQ(entity_->EntityAssetName().data(), room);
    EXPECT_EQ(logic_->inits, 1);
}

// Exceptions from the logic are logged and not passed on. The entity's own state still moves
// forward: the id becomes 5 although init failed, and 0 although recycling failed. The two log
// entries are one for each failure.
TEST_F(GameEntityTest, FailuresOfTheLogicAreDropped) {
    engine::ScopedLogCapture log;
    logic_->failInit = true;
    logic_->failRecycle = true;
    EXPECT_NO_THROW(entity_->OnInit(5, "Road/01", nullptr, true, nullptr));
    EXPECT_EQ(entity_->Id(), 5);

    EXPECT_NO_THROW(entity_->OnRecycle());
    EXPECT_EQ(logic_->recycles, 1);
    EXPECT_EQ(entity_->Id(), 0);
    EXPECT_EQ(log.Count(), 2);
}

// The logic is optional, so both init and recycle have to cope with a null pointer and still set
// and reset the id.
TEST_F(GameEntityTest, ObjectWithoutLogicStillInitialises) {
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<GameEntity>();
    bare->OnInit(2, "Bare", nullptr, true, nullptr);
    EXPECT_EQ(bare->Logic(), nullptr);
    bare->OnRecycle();
    EXPECT_EQ(bare->Id(), 0);
}

}  // namespace
}  // namespace game
