/*
 * Steps a racing opponent's forward speed frame by frame through three phases that succeed each
 * other on the same car. The start phase counts down a timer and hands over to the normal phase,
 * which gives way to the stop phase when the player's finish event arrives. Each handover builds
 * the next phase from the current speed, so the speed carries on without a jump. A ram scales that
 * same speed in whichever phase is attached, and the phase's next updates steer it back towards
 * their target.
 */
#include "game/car/racing/RacingNpcCarForwardSpeedUpdater.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarControlInput.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"
#include "game/car/racing/RacingNpcCarPathFinder.h"
#include "game/car/racing/RacingNpcCarSetting.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/kernel/Framework.h"

namespace game {

// Attach and detach both build their handler here, so the removal names the same object and method
// as the subscription.
RacingNpcCarForwardSpeedUpdater::EventHandler RacingNpcCarForwardSpeedUpdater::CollideHandler() {
    return EventHandler::Create<&RacingNpcCarForwardSpeedUpdater::OnCollideByPlayerCar>(this);
}

void RacingNpcCarForwardSpeedUpdater::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    SubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(), CollideHandler());
}

void RacingNpcCarForwardSpeedUpdater::OnComponentDetach() {
    // Undone in the reverse order of attach, before the base class lets go of the component.
    UnSubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(), CollideHandler());
    SpecificEntityComponentBase::OnComponentDetach();
}

void RacingNpcCarForwardSpeedUpdater::OnCollideByPlayerCar(void* sender,
                                                           framework::GameEventArgs& e) {
    // With the default factor 0.5, a car at 50 drops to 25, and a second ram straight after leaves
    // 12.5.
    forwardSpeed_ *= OwnerEntityType()->RacingNpcCarSetting().CollideForwardSpeedDecreasePercent();
}

const RacingNpcCarSpeedParameter& RacingNpcCarForwardSpeedUpdater::SpeedParameter() const {
    return OwnerEntityType()->RacingNpcCarSetting().SpeedParameter();
}

PlayerCarEntity* RacingNpcCarForwardSpeedUpdater::PlayerCar() {
    const LevelCarSystem* cars = LevelCarSystem::Get();
    return cars != nullptr ? cars->PlayerCar() : nullptr;
}

void RacingNpcCarForwardSpeedUpdater::MoveForwardSpeedTowards(float target, float rate,
                                                              float elapseSeconds) {
    // The step stops at the target instead of passing it: at rate 50 and a 0.02 s frame, 20
    // becomes 21, but 49.5 becomes 50.
    forwardSpeed_ = engine::Mathf::MoveTowards(forwardSpeed_, target, rate * elapseSeconds);
}

void RacingNpcCarForwardSpeedUpdater::ReplaceWith(RacingNpcCarForwardSpeedUpdater* next) {
    // Fetched while this phase is still attached, because the car is needed after the removal.
    RacingNpcCarEntity* car = OwnerEntityType();
    // Out first: the next phase takes the same id.
    RemoveSelf();
    car->AddComponent(next);
}

void RacingNpcCarStartForwardSpeedUpdater::OnComponentAttach() {
    RacingNpcCarForwardSpeedUpdater::OnComponentAttach();
    // Set on attach, not at construction, because the duration is read through the owning car.
    timer_ = SpeedParameter().StartKeepLeadingDuration();
}

void RacingNpcCarStartForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                          float realElapseSeconds) {
    const PlayerCarEntity* player = PlayerCar();
    if (player == nullptr) {
        return;
    }
    RacingNpcCarEntity* car = OwnerEntityType();
    const RacingNpcCarSpeedParameter& speed = SpeedParameter();
    float target = speed.StartLeadingForwardSpeed();
    // Signed distance along world Z: a car at 250 with the player at 140 leads by 110, while one
    // behind the player gets a negative lead and keeps the start speed as its target.
    const float lead =
        car->CachedTransform()->Position().z - player->CachedTransform()->Position().z;
    if (lead >= car->StartTryAheadPlayerDistance()) {
        // A player car without this component leaves the start speed as the target.
        if (const auto* playerSpeed = player->GetComponent<PlayerCarForwardSpeedUpdater>(
                PlayerCarForwardSpeedUpdater::UniqueId())) {
            target = playerSpeed->RealForwardSpeed();
        }
    }
    MoveForwardSpeedTowards(target, speed.ForwardAccelerateSpeed(), elapseSeconds);
    timer_ -= elapseSeconds;
    if (timer_ <= 0.0f) {
        // Comes last in the update, so the speed passed on already includes this frame's step.
        ReplaceWith(new RacingNpcCarNormalForwardSpeedUpdater(ForwardSpeed()));
    }
}

RacingNpcCarForwardSpeedUpdater::EventHandler
RacingNpcCarNormalForwardSpeedUpdater::FinishHandler() {
    return EventHandler::Create<&RacingNpcCarNormalForwardSpeedUpdater::OnPlayerReachFinishLine>(
        this);
}

void RacingNpcCarNormalForwardSpeedUpdater::OnComponentAttach() {
    RacingNpcCarForwardSpeedUpdater::OnComponentAttach();
    // Without an event hub the phase still cruises, but no finish event can end it.
    if (framework::EventComponent* hub = Framework::EventComponent()) {
        hub->Subscribe(OnPlayerReachFinishLineEventArgs::UniqueId(), FinishHandler());
    }
}

void RacingNpcCarNormalForwardSpeedUpdater::OnComponentDetach() {
    framework::EventComponent* hub = Framework::EventComponent();
    // Attach may have found no hub, so the subscription is checked for before it is removed.
    if (hub != nullptr &&
        hub->Check(OnPlayerReachFinishLineEventArgs::UniqueId(), FinishHandler())) {
        hub->Unsubscribe(OnPlayerReachFinishLineEventArgs::UniqueId(), FinishHandler());
    }
    RacingNpcCarForwardSpeedUpdater::OnComponentDetach();
}

void RacingNpcCarNormalForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                           float realElapseSeconds) {
    const RacingNpcCarSpeedParameter& speed = SpeedParameter();
    // The acceleration rate also serves for slowing down: a car arriving above the normal speed
    // falls to it at the same rate.
    MoveForwardSpeedTowards(speed.NormalForwardSpeed(), speed.ForwardAccelerateSpeed(),
                            elapseSeconds);
}

void RacingNpcCarNormalForwardSpeedUpdater::OnPlayerReachFinishLine(void* sender,
                                                                    framework::GameEventArgs& e) {
    ReplaceWith(new RacingNpcCarStopForwardSpeedUpdater(ForwardSpeed()));
}

void RacingNpcCarStopForwardSpeedUpdater::OnComponentAttach() {
    RacingNpcCarForwardSpeedUpdater::OnComponentAttach();
    // Without its input the side movement leaves the car where it is, so it coasts straight on
    // in whatever X it has now.
    RemoveEntityComponent(RacingNpcCarPathFinder::UniqueId());
    RemoveEntityComponent(CarControlInput::UniqueId());
}

void RacingNpcCarStopForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                         float realElapseSeconds) {
    // From 50 at the default rate of 50 the car stands after one second; the phase then stays
    // attached and holds the speed at 0.
    MoveForwardSpeedTowards(0.0f, SpeedParameter().ForwardDecelerationWhenPlayerReachFinishLine(),
                            elapseSeconds);
}

}  // namespace game
