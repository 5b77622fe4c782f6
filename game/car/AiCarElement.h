#pragma once

#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/MathTypes.h"
#include "framework/event/GameEventArgs.h"
#include "game/car/CarBaseEntity.h"
#include "game/road/RoadContentElement.h"

namespace game {

// Cars that belong to a content container. The element, not the entity manager, drives
// their entity callbacks, and gives them their driving components when the race starts.
class AiCarElement : public RoadContentElement {
public:
    const std::vector<CarBaseEntity*>& AllCars() const { return allCars_; }
    const std::vector<engine::Vector3>& CarOriginLocalPositions() const {
        return carOriginLocalPositions_;
    }
    const std::vector<engine::Quaternion>& CarOriginLocalRotations() const {
        return carOriginLocalRotations_;
    }

    // Reserves the cars' origin lists and lets each car read its settings.
    void OnRoadWarm() override;
    void OnRoadInit() override;
    void OnRoadShow() override;
    void OnRoadHide() override;
    void OnRoadUpdate(float elapseSeconds, float realElapseSeconds) override;

    virtual void AddStartRacingComponents() {}

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("allCars", &AiCarElement::allCars_));
    }

    // Tests build elements without a template.
    void SetAllCars(std::vector<CarBaseEntity*> cars) { allCars_ = std::move(cars); }

protected:
    // Each car in turn as a T; the first that is missing or of another kind stops the walk
    // with "车辆<name>不是<typeName>", so the cars before it keep what they were given.
    template <typename T, typename Action>
    void ForEachCarAs(const char* typeName, Action action);

private:
    void OnLevelRaceStarted(void* sender, framework::GameEventArgs& e);
    void Subscribe(bool subscribe);

    std::vector<CarBaseEntity*> allCars_;
    std::vector<engine::Vector3> carOriginLocalPositions_;
    std::vector<engine::Quaternion> carOriginLocalRotations_;
    bool subscribed_ = false;
};

// The level's enemy cars, which flee from the player in a chase level.
class EnemyCarElement : public AiCarElement {
public:
    void AddStartRacingComponents() override;
};

// Traffic. Traffic shown while the race runs starts driving at once.
class NpcCarElement : public AiCarElement {
public:
    void OnRoadShow() override;
    void OnRoadHide() override;
    // Once per show: traffic shown just as the race starts is given its components on show and
    // then still hears the start event, which the hub hands out a frame later.
    void AddStartRacingComponents() override;

private:
    bool startRacingComponentsAdded_ = false;
};

// The opponents of a race level.
class RacingNpcCarElement : public AiCarElement {
public:
    void AddStartRacingComponents() override;
};

}  // namespace game
