#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "game/road/RoadContentElement.h"

namespace engine {
class Rigidbody;
}

namespace game {

class DynamicObstacle;
class RigidbodiesHandle;

// Obstacles that fly off when hit. They rest as kinematic bodies until a car hits one, and a
// container that is hidden puts every one of them back where the template had it.
class DynamicObstaclesElement : public RoadContentElement {
public:
    DynamicObstaclesElement();
    ~DynamicObstaclesElement() override;

    const std::vector<DynamicObstacle*>& DynamicObstacles() const { return dynamicObstacles_; }
    const RigidbodiesHandle& Handle() const { return *rigidbodiesHandle_; }

    // Reserves the recording of the obstacles' bodies.
    void OnRoadWarm() override;
    void OnRoadInit() override;
    void OnRoadHide() override;

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("dynamicObstacles", &DynamicObstaclesElement::dynamicObstacles_));
    }

    void SetDynamicObstacles(std::vector<DynamicObstacle*> obstacles) {
        dynamicObstacles_ = std::move(obstacles);
    }

private:
    std::vector<DynamicObstacle*> dynamicObstacles_;
    std::unique_ptr<RigidbodiesHandle> rigidbodiesHandle_;
    // The bodies handed to the recording, kept for the next init.
    std::vector<engine::Rigidbody*> bodies_;
};

}  // namespace game
