/*
 * Adds a traffic-seeking lane choice after the base path finder's own update, and swaps itself for
 * an avoiding path finder once a ram is reported. Each update measures the distance to traffic per
 * lane, compares it with the static obstacle distances and switches to the open lane whose traffic
 * is nearest. The event handler ends this component's life on the car, so it must touch no member
 * after removing itself.
 */
#include "game/car/enemy/EnemyCarCollideNpcPathFinder.h"

#include <span>

#include "game/car/enemy/EnemyCarAvoidCollidePathFinder.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/events/OnEnemyCarCollideOtherCarInnerEventArgs.h"
#include "game/kernel/GameLayer.h"

namespace game {

void EnemyCarCollideNpcPathFinder::OnComponentAttach() {
    EnemyCarPathFinder::OnComponentAttach();
    SubscribeInnerEvent(
        OnEnemyCarCollideOtherCarInnerEventArgs::UniqueId(),
        EventHandler::Create<&EnemyCarCollideNpcPathFinder::OnCollideOtherCar>(this));
}

// Unsubscribes with the same id and method as the attach, and before the base detaches, so no ram
// report can reach a finder that is no longer in charge.
void EnemyCarCollideNpcPathFinder::OnComponentDetach() {
    UnSubscribeInnerEvent(
        OnEnemyCarCollideOtherCarInnerEventArgs::UniqueId(),
        EventHandler::Create<&EnemyCarCollideNpcPathFinder::OnCollideOtherCar>(this));
    EnemyCarPathFinder::OnComponentDetach();
}

void EnemyCarCollideNpcPathFinder::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    EnemyCarPathFinder::OnEntityUpdate(elapseSeconds, realElapseSeconds);
    // Without the shared lane state there is no lane to choose, so the traffic scan is skipped as
    // well.
    if (CommonProperty() == nullptr) {
        return;
    }
    const std::span<const float> npcDistances =
        DetectLaneObstacles(GameLayerMask::NpcCar, collideNpcCarDistances_);
    if (CanSwitchLane()) {
        const std::span<const float> staticDistances = StaticObstacleDistances();
        const float avoidDistance = PathFindProperty().AvoidCollideDistance();
        // A lane without traffic has the full detection length, so with none anywhere the
        // first open lane from the left wins; strictly smaller keeps ties on the lower index.
        int best = -1;
        // Static obstacles rule a lane out before traffic is compared. With an avoid distance of
        // 10, static distances 5, 30, 30 and traffic distances 8, 40, 12, lane 0 is closed, lane 1
        // is taken first and lane 2 replaces it because 12 is less than 40. The loop stops at the
        // shorter list, and best stays -1 when every lane is closed.
        for (std::size_t i = 0; i < npcDistances.size() && i < staticDistances.size(); ++i) {
            if (staticDistances[i] >= avoidDistance &&
                (best < 0 || npcDistances[i] < npcDistances[static_cast<std::size_t>(best)])) {
                best = static_cast<int>(i);
            }
        }
        if (best >= 0) {
            SwitchLane(best);
        }
    }
    // Asked afresh because the choice above may just have started a switch.
    if (CanSwitchLane() && NeedForceSwitchLane()) {
        SwitchToRandomLane();
    }
}

// The cast to the event's type relies on this handler being subscribed under that event's id
// alone. The owner is fetched before RemoveSelf, because this component no longer belongs to the
// car afterwards, and the old finder leaves before the new one is added.
void EnemyCarCollideNpcPathFinder::OnCollideOtherCar(void* sender, framework::GameEventArgs& e) {
    const auto& args = static_cast<const OnEnemyCarCollideOtherCarInnerEventArgs&>(e);
    if (dynamic_cast<NpcCarEntity*>(args.CollideCar()) == nullptr) {
        return;
    }
    EnemyCarEntity* car = OwnerEntityType();
    RemoveSelf();
    car->AddComponent(new EnemyCarAvoidCollidePathFinder());
}

}  // namespace game
