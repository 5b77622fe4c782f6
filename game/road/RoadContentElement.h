#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// One thing a content container holds: cars, obstacles, boost strips. The container forwards
// its entity callbacks to its elements in template order; the base does nothing with them.
class RoadContentElement : public engine::Behaviour {
public:
    // The container was made ahead of need at the level's load (GameEntityLogic::OnWarm).
    virtual void OnRoadWarm() {}
    virtual void OnRoadInit() {}
    virtual void OnRoadShow() {}
    virtual void OnRoadHide() {}
    virtual void OnRoadDeployed() {}
    virtual void OnRoadUpdate(float elapseSeconds, float realElapseSeconds) {}
};

// Marks a container's static obstacles: plain colliders on the StaticRoadObstacle layer that
// the cars' probes find by themselves.
class StaticObstaclesElement : public RoadContentElement {};

}  // namespace game
