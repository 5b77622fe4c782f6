#pragma once

#include <cstdint>
#include <optional>

#include "engine/tween/Tween.h"
#include "framework/event/GameEventArgs.h"
#include "game/camera/CrashedCameraBehaviourPeriod.h"
#include "game/camera/FollowedEnemyCar.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class CameraNormalFollowProperty;

// The crash camera of chase levels. When an enemy car crashes the camera leaves the player,
// follows the crashing car from close behind, drops, narrows its field of view and slows the
// game down; after a hold it returns to the player and the game speed comes back, except
// after the level's last enemy car, when the slow motion stays until this component goes.
// The periods are tween sequences on unscaled time, so they keep their pace in slow motion.
// A crash is only acted on in the late update, and only once there is a player car.
class CameraEnemyCarCrashedUpdater : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::BeforeMovement; }
    bool NeedLateUpdate() const override { return true; }

    ~CameraEnemyCarCrashedUpdater() override;

    // Degrees the composer takes off the field of view.
    float EnemyCarCrashedAddOffsetFov() const { return enemyCarCrashedAddOffsetFov_; }
    // How far below 1 this component holds the game's time scale.
    float EnemyCarCrashedAddOffsetTimeScale() const { return enemyCarCrashedAddOffsetTimeScale_; }
    // A crash arrived and waits to be acted on.
    bool EnemyCarCrashedTrigger() const { return enemyCarCrashedTrigger_; }
    // The crash camera of the level's last enemy car has started handing back; the chase
    // level waits for this before it is judged.
    bool IsCrashLastEnemyCarComplete() const { return isCrashLastEnemyCarComplete_; }
    CrashedCameraBehaviourPeriod CurrentCameraPeriod() const { return currentCameraPeriod_; }

    // Listens for enemy crashes on the global hub.
    void OnComponentAttach() override;
    // Stops listening; once a crash has run, the game's time scale goes back to 1.
    void OnComponentDetach() override;
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void Subscribe(bool subscribe);
    void OnEnemyCarCrashed(void* sender, framework::GameEventArgs& e);

    const CameraNormalFollowProperty& FollowProperty() const;
    void StartInPeriod();
    void StartMaintainPeriod();
    void StartOutPeriod();
    // Kills the running sequence without completing it and keeps the new one.
    void Run(engine::SequenceHandle sequence);
    void FollowEnemyCar();
    void FollowPlayerCar();

    float ComposerOffsetY() const;
    void SetComposerOffsetY(float value);
    void SetAddOffsetTimeScale(float value);

    float enemyCarCrashedAddOffsetFov_ = 0.0f;
    float enemyCarCrashedAddOffsetTimeScale_ = 0.0f;
    bool enemyCarCrashedTrigger_ = false;
    FollowedEnemyCar enemyCar_;
    bool isLastEnemyCar_ = false;
    bool isCrashLastEnemyCarComplete_ = false;
    // Kept once a crash has run, even when the sequence is over: the time scale it leaves
    // behind after the last enemy car is only undone on detach.
    std::optional<engine::SequenceHandle> enemyCarCrashedSequence_;
    CrashedCameraBehaviourPeriod currentCameraPeriod_ = CrashedCameraBehaviourPeriod::None;
};

}  // namespace game
