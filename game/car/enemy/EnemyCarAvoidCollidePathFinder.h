#pragma once

#include <span>
#include <vector>

#include "game/car/LaneScratch.h"
#include "game/car/enemy/EnemyCarPathFinder.h"

namespace game {

// The enemy car's mood that keeps out of the way of other cars. On top of the base's dodging
// and weaving it leaves a lane in which an enemy or traffic car is within avoidCollideDistance
// ahead, preferring the side towards the road's centre lane. After a random time between
// avoidCollideCarMinDuration and avoidCollideCarMaxDuration it gives way to
// EnemyCarCollideNpcPathFinder.
class EnemyCarAvoidCollidePathFinder : public EnemyCarPathFinder {
public:
    // Seconds left in this mood.
    float RemainedTimer() const { return remainedTimer_; }

    // Draws the mood's time and moves away from the traffic ahead once at once.
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    // Moves to the first lane on the preferred side (towards the centre lane; either side at
    // random from the centre lane itself), else on the other side, that has more than
    // avoidCollideDistance of room from traffic, crossing only lanes with no less room than
    // the current one and no static obstacle within avoidCollideDistance.
    void AvoidCollideCar(std::span<const float> carDistances);
    // The lane found stepping from lane `from` in direction (+1 or -1); -1 for none.
    int SearchLane(std::span<const float> carDistances, int from, int direction) const;

    float remainedTimer_ = 0.0f;

    // One buffer serves every enemy car; each refills it right before reading it.
    static inline std::vector<float> avoidCollideCarDistances_ = MakeLaneScratch();
};

}  // namespace game
