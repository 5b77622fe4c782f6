// The car and camera settings the game ships with load as their records and hold values the
// game can be played with.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SettingsAsset.h"
#include "game/boot/ContentTypes.h"
#include "game/car/PlayerCarSetting.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/car/racing/RacingNpcCarSetting.h"
#include "game/car/traffic/NpcCarSetting.h"
#include "game/data/CameraSetting.h"

namespace game {
namespace {

class ShippedCarSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameRecordTypes();
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(std::filesystem::path(LANECHASE_SOURCE_ROOT) /
                                                  "assets");
    }
    void TearDown() override { engine::AssetDatabase::Instance().Reset(); }

    // The record in the shipped file, loaded as any record and then checked for its type, as
    // the cars load theirs.
    template <typename T>
    static const T* Load(const std::string& path) {
        auto* asset = engine::AssetDatabase::Instance().LoadAssetNow<engine::RecordAsset>(path);
        const auto* typed = dynamic_cast<const engine::SettingsAsset<T>*>(asset);
        EXPECT_NE(typed, nullptr) << path << " holds a " << asset->Record().Name();
        return typed != nullptr ? &typed->Data() : nullptr;
    }
};

TEST_F(ShippedCarSettingsTest, EachFileHoldsItsRecord) {
    const PlayerCarSetting* player =
        Load<PlayerCarSetting>("Assets/Game/Setting/CarSettings/PlayerCarSetting.asset");
    const EnemyCarSetting* enemy =
        Load<EnemyCarSetting>("Assets/Game/Setting/CarSettings/EnemyCarSetting.asset");
    const NpcCarSetting* npc =
        Load<NpcCarSetting>("Assets/Game/Setting/CarSettings/NpcCarSetting.asset");
    const RacingNpcCarSetting* racer =
        Load<RacingNpcCarSetting>("Assets/Game/Setting/CarSettings/RacingNpcCarSetting.asset");
    const CameraSetting* camera = Load<CameraSetting>("Assets/Game/Setting/CameraSetting.asset");
    ASSERT_TRUE(player && enemy && npc && racer && camera);

    // Every car approaches its sideways target at a finite pace.
    for (float duration : {player->SpeedProperty().ReachSidePositionMaxDuration(),
                           enemy->SpeedProperty().ReachSidePositionMaxDuration(),
                           npc->SpeedProperty().ReachSidePositionMaxDuration(),
                           racer->SpeedParameter().ReachSidePositionMaxDuration()}) {
        EXPECT_GT(duration, 0.0f);
    }
    // A chase ends and a race can be won: the player cruises faster than a fleeing enemy's
    // top speed and than the opponents, and the chase point pulls a slowed car back harder.
    const CarSpeedProperty& speed = player->SpeedProperty();
    EXPECT_GT(speed.NormalMaxForwardSpeed(), enemy->SpeedProperty().MAXForwardSpeed());
    EXPECT_GT(speed.NormalMaxForwardSpeed(), racer->SpeedParameter().NormalForwardSpeed());
    EXPECT_GT(speed.ChasePositionMaxForwardSpeed(), speed.NormalMaxForwardSpeed());
    EXPECT_GT(speed.AfterFinishLineStopDuration(), 0.0f);
    // Wrecks and crashes have an animation to play.
    EXPECT_FALSE(enemy->CrashParameter().AnimationStateNames().empty());
    EXPECT_FALSE(npc->CrashAnimationStateNames().empty());
    // The camera looks down on the car from behind.
    const CameraNormalFollowProperty& follow = camera->NormalFollowProperty();
    EXPECT_LT(follow.FollowOffsetZ(), 0.0f);
    EXPECT_GT(follow.FollowOffsetY(), 0.0f);
    EXPECT_GT(follow.LookAtAngle(), 0.0f);
}

}  // namespace
}  // namespace game
