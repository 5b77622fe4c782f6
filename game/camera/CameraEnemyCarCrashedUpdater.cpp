#include "game/camera/CameraEnemyCarCrashedUpdater.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/event/EventComponent.h"
#include "game/camera/CameraForwardFollow.h"
#include "game/camera/CameraForwardFollowChasePoint.h"
#include "game/camera/CameraForwardFollowEnemyCar.h"
#include "game/camera/CameraGameStartedMovementController.h"
#include "game/camera/CameraLeftRightFollow.h"
#include "game/camera/CameraLeftRightFollowCar.h"
#include "game/camera/CameraLeftRightFollowEnemyCar.h"
#include "game/camera/CameraRigUtility.h"
#include "game/data/CameraNormalFollowProperty.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/kernel/Framework.h"

namespace game {

CameraEnemyCarCrashedUpdater::~CameraEnemyCarCrashedUpdater() {
    // Dropped without a detach (when the game shuts down): the sequence must not call back
    // into a freed component. The time scale is the shutdown's to reset.
    if (enemyCarCrashedSequence_) {
        enemyCarCrashedSequence_->Kill();
    }
}

void CameraEnemyCarCrashedUpdater::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    Subscribe(true);
}

void CameraEnemyCarCrashedUpdater::OnComponentDetach() {
    Subscribe(false);
    if (enemyCarCrashedSequence_) {
        enemyCarCrashedSequence_->Kill();
        enemyCarCrashedSequence_.reset();
        // Leaving the level in slow motion must not leave the next one in it.
        engine::Time::SetTimeScale(1.0f);
    }
    SpecificEntityComponentBase::OnComponentDetach();
}

void CameraEnemyCarCrashedUpdater::Subscribe(bool subscribe) {
    framework::EventComponent* hub = Framework::EventComponent();
    if (hub == nullptr) {
        return;
    }
    const auto handler = framework::EventComponent::Handler::Create<
        &CameraEnemyCarCrashedUpdater::OnEnemyCarCrashed>(this);
    const int id = OnEnemyCarCrashedDetailEventArgs::UniqueId();
    if (subscribe) {
        hub->Subscribe(id, handler);
    } else if (hub->Check(id, handler)) {
        hub->Unsubscribe(id, handler);
    }
}

void CameraEnemyCarCrashedUpdater::OnEnemyCarCrashed(void*, framework::GameEventArgs& e) {
    const auto& args = static_cast<const OnEnemyCarCrashedDetailEventArgs&>(e);
    // Only noted here: the camera acts in its late update, on the last crash of the frame.
    enemyCarCrashedTrigger_ = true;
    enemyCar_ = FollowedEnemyCar(args.EnemyCarEntity());
    isLastEnemyCar_ = args.IsLastEnemyCar();
}

void CameraEnemyCarCrashedUpdater::OnEntityLateUpdate(float elapseSeconds,
                                                      float realElapseSeconds) {
    if (!enemyCarCrashedTrigger_ || CameraRigUtility::PlayerCar() == nullptr) {
        return;
    }
    switch (currentCameraPeriod_) {
        case CrashedCameraBehaviourPeriod::None:
        case CrashedCameraBehaviourPeriod::Out:
            StartInPeriod();
            break;
        case CrashedCameraBehaviourPeriod::Maintain:
            StartMaintainPeriod();
            break;
        case CrashedCameraBehaviourPeriod::In:
            // Already on its way in; only the car to look at changes.
            break;
    }
    FollowEnemyCar();
    enemyCarCrashedTrigger_ = false;
}

const CameraNormalFollowProperty& CameraEnemyCarCrashedUpdater::FollowProperty() const {
    return CameraRigUtility::FollowProperty(*OwnerEntityType());
}

void CameraEnemyCarCrashedUpdater::StartInPeriod() {
    const CameraNormalFollowProperty& follow = FollowProperty();
    const float fullFov = follow.EnemyCarCrashedOffsetFov();
    float duration = follow.EnemyCarCrashedDownTime();
    // A camera already part way in (coming back from the out period) has that much less of
    // the way to go, and takes that much less time.
    if (fullFov > 0.0f) {
        duration *= std::clamp((fullFov - enemyCarCrashedAddOffsetFov_) / fullFov, 0.0f, 1.0f);
    }
    currentCameraPeriod_ = CrashedCameraBehaviourPeriod::In;
    engine::SequenceHandle sequence = engine::Tweens::Sequence();
    sequence
        .Append(engine::Tweens::To([this] { return enemyCarCrashedAddOffsetFov_; },
                                   [this](float value) { enemyCarCrashedAddOffsetFov_ = value; },
                                   fullFov, duration))
        .Join(engine::Tweens::To([this] { return ComposerOffsetY(); },
                                 [this](float value) { SetComposerOffsetY(value); },
                                 follow.EnemyCarCrashedOffsetY(), duration))
        .Join(engine::Tweens::To([this] { return enemyCarCrashedAddOffsetTimeScale_; },
                                 [this](float value) { SetAddOffsetTimeScale(value); },
                                 follow.EnemyCarCrashedOffsetTimeScale(), duration))
        .OnComplete([this] { StartMaintainPeriod(); });
    Run(sequence);
}

void CameraEnemyCarCrashedUpdater::StartMaintainPeriod() {
    currentCameraPeriod_ = CrashedCameraBehaviourPeriod::Maintain;
    engine::SequenceHandle sequence = engine::Tweens::Sequence();
    sequence.AppendInterval(FollowProperty().EnemyCarCrashedDownDuration()).OnComplete([this] {
        FollowPlayerCar();
        isCrashLastEnemyCarComplete_ = isLastEnemyCar_;
        StartOutPeriod();
    });
    Run(sequence);
}

void CameraEnemyCarCrashedUpdater::StartOutPeriod() {
    const CameraNormalFollowProperty& follow = FollowProperty();
    const float fullFov = follow.EnemyCarCrashedOffsetFov();
    const float fullTimeScale = follow.EnemyCarCrashedOffsetTimeScale();
    const float duration = follow.EnemyCarCrashedUpTime();
    currentCameraPeriod_ = CrashedCameraBehaviourPeriod::Out;
    engine::SequenceHandle sequence = engine::Tweens::Sequence();
    sequence
        .Append(engine::Tweens::To([fullFov] { return fullFov; },
                                   [this](float value) { enemyCarCrashedAddOffsetFov_ = value; },
                                   0.0f, duration))
        .Join(engine::Tweens::To([this] { return ComposerOffsetY(); },
                                 [this](float value) { SetComposerOffsetY(value); }, 0.0f,
                                 duration));
    // After the level's last enemy car the game stays slowed down while the level ends.
    if (!isLastEnemyCar_) {
        sequence.Join(engine::Tweens::To([fullTimeScale] { return fullTimeScale; },
                                         [this](float value) { SetAddOffsetTimeScale(value); },
                                         0.0f, duration));
    }
    sequence.OnComplete([this] { currentCameraPeriod_ = CrashedCameraBehaviourPeriod::None; });
    Run(sequence);
}

void CameraEnemyCarCrashedUpdater::Run(engine::SequenceHandle sequence) {
    if (enemyCarCrashedSequence_) {
        enemyCarCrashedSequence_->Kill();
    }
    // Real time, or the slow motion would stretch the very periods that make it.
    sequence.SetUpdate(true);
    enemyCarCrashedSequence_ = sequence;
}

void CameraEnemyCarCrashedUpdater::FollowEnemyCar() {
    LevelCameraEntity& camera = *OwnerEntityType();
    EnemyCarEntity* car = enemyCar_.Get();
    CameraForwardFollow::Replace(camera, new CameraForwardFollowEnemyCar(car));
    CameraLeftRightFollow::Replace(camera, new CameraLeftRightFollowEnemyCar(car));
}

void CameraEnemyCarCrashedUpdater::FollowPlayerCar() {
    LevelCameraEntity& camera = *OwnerEntityType();
    // Runs from the tween pass, which has nobody to report an error to: a player car without
    // a chase point leaves the camera without a forward follow, and the composer says so.
    try {
        CameraForwardFollow::Replace(camera, new CameraForwardFollowChasePoint());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("crash camera cannot return to the player car: ") +
                           e.what());
    }
    CameraLeftRightFollow::Replace(camera, new CameraLeftRightFollowCar());
}

float CameraEnemyCarCrashedUpdater::ComposerOffsetY() const {
    const auto* composer = OwnerEntityType()->GetComponent<CameraGameStartedMovementController>(
        CameraGameStartedMovementController::UniqueId());
    return composer != nullptr ? composer->CameraAddOffsetY() : 0.0f;
}

void CameraEnemyCarCrashedUpdater::SetComposerOffsetY(float value) {
    if (auto* composer = OwnerEntityType()->GetComponent<CameraGameStartedMovementController>(
            CameraGameStartedMovementController::UniqueId())) {
        composer->SetCameraAddOffsetY(value);
    }
}

void CameraEnemyCarCrashedUpdater::SetAddOffsetTimeScale(float value) {
    enemyCarCrashedAddOffsetTimeScale_ = value;
    engine::Time::SetTimeScale(1.0f - value);
}

}  // namespace game
