#include "game/car/AiCarElement.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/events/OnLevelRaceStartedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/procedure/GameProcedure.h"

namespace game {

void AiCarElement::OnRoadInit() {
    carOriginLocalPositions_.clear();
    carOriginLocalRotations_.clear();
    for (CarBaseEntity* car : allCars_) {
        if (car == nullptr) {
            continue;
        }
        engine::Transform& transform = car->GetGameObject().GetTransform();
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
    std::size_t index = 0;
    for (CarBaseEntity* car : allCars_) {
        if (car == nullptr) {
            continue;
        }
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
    if (hub == nullptr || subscribed_ == subscribe) {
        return;
    }
    using Handler = framework::EventComponent::Handler;
    const auto handler = Handler::Create<&AiCarElement::OnLevelRaceStarted>(this);
    if (subscribe) {
        hub->Subscribe(OnLevelRaceStartedEventArgs::UniqueId(), handler);
    } else if (hub->Check(OnLevelRaceStartedEventArgs::UniqueId(), handler)) {
        hub->Unsubscribe(OnLevelRaceStartedEventArgs::UniqueId(), handler);
    }
    subscribed_ = subscribe;
}

void AiCarElement::OnLevelRaceStarted(void*, framework::GameEventArgs&) {
    AddStartRacingComponents();
}

template <typename T, typename Action>
void AiCarElement::ForEachCarAs(const char* typeName, Action action) {
    for (CarBaseEntity* car : allCars_) {
        T* typed = dynamic_cast<T*>(car);
        if (typed == nullptr) {
            const std::string name = car != nullptr ? car->GetGameObject().Name() : "null";
            throw GameLogicException("车辆" + name + "不是" + typeName);
        }
        action(*typed);
    }
}

// The driving components of each car kind arrive with the car behaviours; until then the
// elements check that their cars are of the right kind, which is what content can get wrong.
void EnemyCarElement::AddStartRacingComponents() {
    ForEachCarAs<EnemyCarEntity>("EnemyCarEntity", [](EnemyCarEntity&) {});
}

void NpcCarElement::OnRoadShow() {
    AiCarElement::OnRoadShow();
    // The same question as GameUtility::IsLevelStarted, asked of the runner directly.
    if (GameProcedure::IsRacingNodeRunning()) {
        AddStartRacingComponents();
    }
}

void NpcCarElement::AddStartRacingComponents() {
    ForEachCarAs<NpcCarEntity>("NpcCarEntity", [](NpcCarEntity&) {});
}

void RacingNpcCarElement::AddStartRacingComponents() {
    ForEachCarAs<RacingNpcCarEntity>("RacingNpcCarEntity", [](RacingNpcCarEntity&) {});
}

}  // namespace game
