/*
 * Drives a container's cars through their warm, init, show, update and hide steps and equips them
 * with driving components when the race starts. Init records each car's local pose and hide puts
 * it back, so a container can be shown again from the same layout. Between show and hide the
 * element listens for the race start event, whose handler calls the virtual
 * AddStartRacingComponents. The three derived elements differ mainly in the component set they add
 * there; traffic can also add its set during show.
 */
#include "game/car/AiCarElement.h"

#include "game/car/CarDynamicObstacleCollide.h"
#include "game/car/CarLaneContentDetector.h"
#include "game/car/CarSideMovement.h"
#include "game/car/CarSteerAngleControl.h"
#include "game/car/CarVelocityMeter.h"
#include "game/car/enemy/EnemyCarAvoidCollidePathFinder.h"
#include "game/car/enemy/EnemyCarCollideNpcCarDetector.h"
#include "game/car/enemy/EnemyCarControlInput.h"
#include "game/car/enemy/EnemyCarDistanceRecord.h"
#include "game/car/enemy/EnemyCarForwardMovement.h"
#include "game/car/enemy/EnemyCarForwardSpeedUpdater.h"
#include "game/car/enemy/EnemyCarHealth.h"
#include "game/car/enemy/EnemyCarInfoCollector.h"
#include "game/car/enemy/EnemyCarPathFinder.h"
#include "game/car/enemy/EnemyCarPathFinderCommonProperty.h"
#include "game/car/traffic/NpcCarControlInput.h"
#include "game/car/traffic/NpcCarFrontCarDetector.h"
#include "game/car/traffic/NpcCarStartMovementDetector.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/racing/EnemyCarFinishLineDetector.h"
#include "game/car/racing/RacingNpcCarControlInput.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/racing/RacingNpcCarForwardMovement.h"
#include "game/car/racing/RacingNpcCarForwardSpeedUpdater.h"
#include "game/car/racing/RacingNpcCarFxPlayer.h"
#include "game/car/racing/RacingNpcCarPathFinder.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/events/OnLevelRaceStartedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/procedure/GameProcedure.h"

namespace game {

void AiCarElement::OnRoadWarm() {
    carOriginLocalPositions_.reserve(allCars_.size());
    carOriginLocalRotations_.reserve(allCars_.size());
    for (CarBaseEntity* car : allCars_) {
        if (car != nullptr) {
            car->OnWarm();
        }
    }
}

void AiCarElement::OnRoadInit() {
    // Emptied first so that a repeated init replaces the saved poses instead of appending a second
    // set behind them.
    carOriginLocalPositions_.clear();
    carOriginLocalRotations_.clear();
    carOriginLocalPositions_.reserve(allCars_.size());
    carOriginLocalRotations_.reserve(allCars_.size());
    for (CarBaseEntity* car : allCars_) {
        if (car == nullptr) {
            // Skipped cars get no entry, so the saved lists are indexed by the count of non-null
            // cars, not by position in allCars_.
            continue;
        }
        engine::Transform& transform = car->GetGameObject().GetTransform();
        // Saved before InternalInit, so nothing that call does to the transform can end up in the
        // origin pose.
        carOriginLocalPositions_.push_back(transform.LocalPosition());
        carOriginLocalRotations_.push_back(transform.LocalRotation());
        car->InternalInit(nullptr);
    }
}

void AiCarElement::OnRoadShow() {
    for (CarBaseEntity* car : allCars_) {
        if (car != nullptr) {
            car->InternalShow(nullptr);
        }
    }
    // Comes after the loop, so the cars have been shown before a start event can reach this
    // element.
    Subscribe(true);
}

void AiCarElement::OnRoadUpdate(float elapseSeconds, float realElapseSeconds) {
    for (CarBaseEntity* car : allCars_) {
        if (car != nullptr && car->Available()) {
            car->InternalUpdate(elapseSeconds, realElapseSeconds);
        }
    }
}

void AiCarElement::OnRoadHide() {
    // Counts non-null cars only, matching how OnRoadInit filled the lists. With cars {A, null, B}
    // there are two saved poses, and B takes index 1, not 2.
    std::size_t index = 0;
    for (CarBaseEntity* car : allCars_) {
        if (car == nullptr) {
            continue;
        }
        // Without a saved pose, for example when init has not run, the car keeps its present one
        // but is still hidden.
        if (index < carOriginLocalPositions_.size()) {
            car->GetGameObject().GetTransform().SetLocalPositionAndRotation(
                carOriginLocalPositions_[index], carOriginLocalRotations_[index]);
        }
        ++index;
        car->InternalHide(Framework::IsApplicationQuitting(), nullptr);
    }
    Subscribe(false);
}

void AiCarElement::Subscribe(bool subscribe) {
    framework::EventComponent* hub = Framework::EventComponent();
    // The flag makes repeated calls harmless: a second show does not subscribe twice. Without a
    // hub the flag stays as it is, so a later call can still do the work.
    if (hub == nullptr || subscribed_ == subscribe) {
        return;
    }
    using Handler = framework::EventComponent::Handler;
    // Built from the same method and object on both paths, so the hub can match the handler being
    // removed to the one that was added.
    const auto handler = Handler::Create<&AiCarElement::OnLevelRaceStarted>(this);
    if (subscribe) {
        hub->Subscribe(OnLevelRaceStartedEventArgs::UniqueId(), handler);
    } else if (hub->Check(OnLevelRaceStartedEventArgs::UniqueId(), handler)) {
        hub->Unsubscribe(OnLevelRaceStartedEventArgs::UniqueId(), handler);
    }
    // Updated even if the hub no longer listed the handler, so the next show subscribes again.
    subscribed_ = subscribe;
}

void AiCarElement::OnLevelRaceStarted(void*, framework::GameEventArgs&) {
    AddStartRacingComponents();
}

template <typename T, typename Action>
void AiCarElement::ForEachCarAs(const char* typeName, Action action) {
    for (CarBaseEntity* car : allCars_) {
        // A null car also casts to null, so an empty slot ends in the exception here, although the
        // road callbacks skip it. In an NpcCarElement the message is then "车辆null不是NpcCarEntity".
        T* typed = dynamic_cast<T*>(car);
        if (typed == nullptr) {
            const std::string name = car != nullptr ? car->GetGameObject().Name() : "null";
            throw GameLogicException("车辆" + name + "不是" + typeName);
        }
        action(*typed);
    }
}

// Works out from the settings which optional components this level needs, once for all cars, and
// then equips each car. Without settings both optional components are left out; without game data
// the level counts as 0.
void EnemyCarElement::AddStartRacingComponents() {
    const GameDataSystem* data = GameDataSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    const int level = data != nullptr ? data->CurrentLevel() : 0;
    bool chaseStatistics = false;
    if (setting != nullptr) {
        for (int entry : setting->ChaseLevel()) {
            // True once any listed entry equals the level: for the list {3, 7} and level 7 it is
            // false after 3 and true after 7.
            chaseStatistics = chaseStatistics || entry == level;
        }
    }
    const bool timeStop = setting != nullptr && setting->TimeStopNormalLevel() == level;
    ForEachCarAs<EnemyCarEntity>("EnemyCarEntity", [&](EnemyCarEntity& car) {
        car.AddComponent(new EnemyCarStartForwardSpeedUpdater());
        car.AddComponent(new EnemyCarForwardMovement());
        car.AddComponent(new EnemyCarPathFinderCommonProperty());
        car.AddComponent(new CarLaneContentDetector());
        car.AddComponent(new EnemyCarAvoidCollidePathFinder());
        car.AddComponent(new EnemyCarControlInput());
        car.AddComponent(new CarSideMovement());
        car.AddComponent(new CarSteerAngleControl());
        car.AddComponent(new EnemyCarHealth());
        car.AddComponent(new CarVelocityMeter());
        car.AddComponent(new CarDynamicObstacleCollide());
        car.AddComponent(new EnemyCarCollideNpcCarDetector());
        if (chaseStatistics) {
            car.AddComponent(new EnemyCarInfoCollector());
        }
        if (timeStop) {
            car.AddComponent(new EnemyCarDistanceRecord());
        }
    });
}

void NpcCarElement::OnRoadShow() {
    // The base show runs first, so the cars are shown and the start event is subscribed before any
    // component is added.
    AiCarElement::OnRoadShow();
    // The same question as GameUtility::IsLevelStarted, asked of the runner directly.
    if (GameProcedure::IsRacingNodeRunning()) {
        AddStartRacingComponents();
    }
}

void NpcCarElement::OnRoadHide() {
    AiCarElement::OnRoadHide();
    // Lets the next show, or the start event after it, equip the cars again.
    startRacingComponentsAdded_ = false;
}

void NpcCarElement::AddStartRacingComponents() {
    if (startRacingComponentsAdded_) {
        return;
    }
    // Set before the walk, so a walk that stops with an exception is not repeated by a later call
    // until the element has been hidden.
    startRacingComponentsAdded_ = true;
    // Parked until the player is near; the side movement only ever follows a push.
    ForEachCarAs<NpcCarEntity>("NpcCarEntity", [](NpcCarEntity& car) {
        car.AddComponent(new NpcCarStartMovementDetector());
        car.AddComponent(new NpcCarFrontCarDetector());
        car.AddComponent(new NpcCarControlInput());
        car.AddComponent(new CarSideMovement());
    });
}

// Has no guard of its own against a second call; it relies on the start event arriving once per
// show.
void RacingNpcCarElement::AddStartRacingComponents() {
    ForEachCarAs<RacingNpcCarEntity>("RacingNpcCarEntity", [](RacingNpcCarEntity& car) {
        car.AddComponent(new CarLaneContentDetector());
        car.AddComponent(new RacingNpcCarPathFinder());
        car.AddComponent(new RacingNpcCarStartForwardSpeedUpdater());
        car.AddComponent(new RacingNpcCarForwardMovement());
        car.AddComponent(new RacingNpcCarControlInput());
        car.AddComponent(new CarSideMovement());
        car.AddComponent(new CarSteerAngleControl());
        car.AddComponent(new CarVelocityMeter());
        car.AddComponent(new CarDynamicObstacleCollide());
        car.AddComponent(new RacingNpcCarFxPlayer());
        car.AddComponent(new EnemyCarFinishLineDetector());
    });
}

}  // namespace game
