/*
 * Changes the car's speed and steering in answer to collision events and does no work of its own
 * per frame. Both handlers take the same path: play the sound, cut the speed, work out a sideways
 * direction, then push. The new speed goes to the forward speed updater and the push to the
 * control input as a new target X. Each of the two is looked up per collision, and if one is
 * absent the other still gets its part.
 */
#include "game/car/player/PlayerCarCollideMovementHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "game/car/CarCollideProperty.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarStaticObstacleCollideDetector.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/sound/GameSoundSystem.h"

namespace game {

namespace {

// Unit length, so a push along either one covers the full side distance.
const engine::Vector3 kLeft{-1.0f, 0.0f, 0.0f};
const engine::Vector3 kRight{1.0f, 0.0f, 0.0f};

}  // namespace

void PlayerCarCollideMovementHandler::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    SubscribeInnerEvent(
        OnPlayerCollideOtherCarInnerEventArgs::UniqueId(),
        EventHandler::Create<&PlayerCarCollideMovementHandler::OnPlayerCollideOtherCar>(this));
    SubscribeInnerEvent(
        OnObstacleCollideInnerEventArgs::UniqueId(),
        EventHandler::Create<&PlayerCarCollideMovementHandler::OnObstacleCollide>(this));
}

void PlayerCarCollideMovementHandler::OnComponentDetach() {
    UnSubscribeInnerEvent(
        OnPlayerCollideOtherCarInnerEventArgs::UniqueId(),
        EventHandler::Create<&PlayerCarCollideMovementHandler::OnPlayerCollideOtherCar>(this));
    UnSubscribeInnerEvent(
        OnObstacleCollideInnerEventArgs::UniqueId(),
        EventHandler::Create<&PlayerCarCollideMovementHandler::OnObstacleCollide>(this));
    SpecificEntityComponentBase::OnComponentDetach();
}

// With a share of 0.4 and a floor of 10, a speed of 30 becomes 18, while 12 would become 7.2 and
// is held at 10. A NaN share takes nothing away, a NaN floor counts as 0, and a NaN speed yields
// the floor.
float PlayerCarCollideMovementHandler::SpeedAfterCollide(float speed, float decreasePercent,
                                                         float minSpeed) {
    // NaN fails every comparison, so it is caught before std::clamp and std::max see it.
    const float share =
        std::isnan(decreasePercent) ? 0.0f : std::clamp(decreasePercent, 0.0f, 1.0f);
    const float floor = std::isnan(minSpeed) ? 0.0f : std::max(minSpeed, 0.0f);
    const float reduced = std::isnan(speed) ? 0.0f : std::max(speed, 0.0f) * (1.0f - share);
    return std::max(floor, reduced);
}

void PlayerCarCollideMovementHandler::DecreaseSpeed() {
    PlayerCarEntity* car = OwnerEntityType();
    auto* updater =
        GetEntityComponent<PlayerCarForwardSpeedUpdater>(PlayerCarForwardSpeedUpdater::UniqueId());
    // Without an updater there is no speed to cut, and the event below is not fired either.
    if (updater == nullptr) {
        return;
    }
    const CarCollideProperty& collide = car->PlayerCarSetting().CollideProperty();
    updater->SetRealForwardSpeed(SpeedAfterCollide(
        updater->RealForwardSpeed(), collide.StaticObstacleCollideForwardSpeedDecreasePercent(),
        collide.AfterCollideMinForwardSpeed()));
    // Fired after the new speed is stored, so a listener that asks the updater sees the reduced
    // value. Both car and obstacle contacts come through here.
    FireInnerEvent(this, OnCollideRoadObstacleInnerEventArgs::Create());
}

void PlayerCarCollideMovementHandler::SidePush(const engine::Vector3& d) {
    auto* input = GetEntityComponent<CarControlInput>(CarControlInput::UniqueId());
    if (input == nullptr) {
        return;
    }
    const CarCollideProperty& collide = OwnerEntityType()->PlayerCarSetting().CollideProperty();
    const float x = OwnerEntityType()->CachedTransform()->Position().x;
    const float t = input->ControlPositionX();
    // For a car at x 2 pushed left with a side distance of 3, n is -1. A steering target of -2 is
    // already farther left and stays; targets of 0 and 4 are both replaced by -1, and so is a
    // target equal to the car's own x.
    const float n = x + d.x * collide.StaticObstacleCollideSideDeviateDistance();
    // A target already farther out on the side of the push stays; any other is replaced.
    const bool sameSide = (t - x) * (n - x) > 0.0f;
    if (!sameSide || std::fabs(t - x) < std::fabs(n - x)) {
        input->SetControlPositionX(n);
    }
    // The pause applies even when the old target was kept.
    input->PauseControl(collide.AfterCollidePauseInputDuration());
}

void PlayerCarCollideMovementHandler::OnPlayerCollideOtherCar(void* sender,
                                                              framework::GameEventArgs& e) {
    const auto& hit = static_cast<OnPlayerCollideOtherCarInnerEventArgs&>(e);
    GameSoundSystem::PlaySound(SoundId::Hit);
    DecreaseSpeed();
    const engine::Vector3 c = hit.CollideOtherCarHandle()->CollidePoint();
    const engine::Vector3 p = OwnerEntityType()->CachedTransform()->Position();
    // Left is the answer when the contact lies exactly on the car's position and so gives no
    // direction at all.
    engine::Vector3 d = kLeft;
    if (c != p) {
        // Away from the contact, sideways only.
        const engine::Vector3 sideways(c.x - p.x, 0.0f, 0.0f);
        // A contact at x 1.5 on a car at x 1 gives a sideways part of 0.5 and a push of -1, to the
        // left. The check for 0 comes first because normalising a zero vector would divide by 0.
        d = sideways.x != 0.0f ? -glm::normalize(sideways) : engine::Vector3(0.0f);
        if (d == engine::Vector3(0.0f)) {
            // Straight ahead or behind: either side will do.
            d = engine::Random::Value() > 0.5f ? kLeft : kRight;
        }
    }
    SidePush(d);
}

void PlayerCarCollideMovementHandler::OnObstacleCollide(void* sender, framework::GameEventArgs& e) {
    const auto& hit = static_cast<OnObstacleCollideInnerEventArgs&>(e);
    const CarStaticObstacleCollideDetector* detector = hit.ObstacleCollideDetector();
    GameSoundSystem::PlaySound(SoundId::Hit);
    DecreaseSpeed();
    engine::Vector3 point(0.0f);
    engine::Vector3 normal(0.0f);
    detector->GetCollideInfo(point, normal);
    // A slanted surface pushes less: the normal's sideways part, not normalised.
    engine::Vector3 d(normal.x, 0.0f, 0.0f);
    // A normal with no sideways part, as from a wall met head-on, cannot choose a side, so the
    // box's centre does. A centre at x 3 for a car at x 1 pushes left; a centre level with the
    // car, or no box, also means left.
    if (d == engine::Vector3(0.0f)) {
        const engine::Vector3 p = OwnerEntityType()->CachedTransform()->Position();
        const engine::BoxCollider* box = detector->CollideBoxCollider();
        const float side = box != nullptr ? box->WorldCenter().x - p.x : 0.0f;
        d = side >= 0.0f ? kLeft : kRight;
    }
    // A normal of (0.6, 0, -0.8) and a side distance of 2 push by 1.2; the fallback directions
    // push by the full 2.
    SidePush(d);
}

}  // namespace game
