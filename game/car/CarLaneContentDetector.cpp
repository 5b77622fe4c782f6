/*
 * Answers lane queries in two stages. Sideways rays first turn the nearest blocker on each side
 * into a range of reachable lane indices; a box cast along each lane in that range then measures
 * the free distance ahead. DetectLaneObstacles runs both stages,
 * FindFarthestAvailableLeftAndRightLane only the first. The ray arrays are borrowed on attach and
 * handed back on detach, so queries work only in between.
 */
#include "game/car/CarLaneContentDetector.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/RoadSystem.h"

namespace game {

namespace {

// Turns a missing road system into an exception, so callers can use the reference without a null
// check.
const RoadSystem& RequireRoad() {
    const RoadSystem* road = RoadSystem::Get();
    if (road == nullptr) {
        throw GameLogicException("需要先载入道路,才能检测车道内容");
    }
    return *road;
}

const RoadSetting& RequireRoadSetting() {
    const RoadSetting* setting = SettingUtility::RoadSetting();
    if (setting == nullptr) {
        throw GameLogicException("RoadSetting 没有载入");
    }
    return *setting;
}

// Switches the car's own body box off for the scans and back to how it was afterwards, also
// when a scan throws.
class BodyColliderOff {
public:
    // The enabled state is read before the box is switched off. A null collider is accepted and
    // makes both ends of the guard do nothing.
    explicit BodyColliderOff(engine::BoxCollider* collider)
        : collider_(collider), wasEnabled_(collider != nullptr && collider->Enabled()) {
        if (collider_ != nullptr) {
            collider_->SetEnabled(false);
        }
    }
    // Puts the remembered state back instead of simply enabling, so a box that was already off
    // stays off.
    ~BodyColliderOff() {
        if (collider_ != nullptr) {
            collider_->SetEnabled(wasEnabled_);
        }
    }
    // A copy would restore the collider a second time, possibly while a scan still needs it off.
    BodyColliderOff(const BodyColliderOff&) = delete;
    BodyColliderOff& operator=(const BodyColliderOff&) = delete;

private:
    engine::BoxCollider* collider_;
    bool wasEnabled_;
};

}  // namespace

void CarLaneContentDetector::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    CarBaseEntity* car = OwnerEntityType();
    // One command and room for one hit per ray, which matches the maxHits of 1 set in SideScan.
    raycastCommands = car->GetNativeArray<engine::RaycastCommand>(RayCount);
    raycastHits = car->GetNativeArray<engine::RaycastHit>(RayCount);
}

void CarLaneContentDetector::OnComponentDetach() {
    CarBaseEntity* car = OwnerEntityType();
    car->ReleaseNativeArray(raycastCommands);
    car->ReleaseNativeArray(raycastHits);
    // Null marks the component as detached: RequireAttached then throws instead of letting a query
    // use arrays that were handed back.
    raycastCommands = nullptr;
    raycastHits = nullptr;
    SpecificEntityComponentBase::OnComponentDetach();
}

void CarLaneContentDetector::RequireAttached() const {
    if (raycastCommands == nullptr || raycastHits == nullptr) {
        throw std::logic_error("CarLaneContentDetector 没有附加到实体");
    }
}

// Starts from the whole road and pulls each end in to the lane next to the nearest blocker. With
// five lanes and the car in lane 2, a blocker in lane 0 gives left 0 + 1 = 1 and one in lane 3
// gives right 3 - 1 = 2, so lanes 1 to 2 remain.
void CarLaneContentDetector::FindFarthestAvailableLeftAndRightLane(std::uint32_t layer,
                                                                   int& leftLaneIndex,
                                                                   int& rightLaneIndex) {
    RequireAttached();
    CarBaseEntity* car = OwnerEntityType();
    const engine::Transform* volume = car->BodyVolumeTransform();
    if (volume == nullptr) {
        // Throws the car's own message for a template without a body volume.
        car->BodyVolumeSize();
        return;
    }
    const RoadSystem& road = RequireRoad();
    const int laneCount = RequireRoadSetting().RoadLaneCount();
    const int lastLaneIndex = static_cast<int>(road.RoadLaneCenterPositionXArray().size()) - 1;
    const int carLaneIndex = road.GetLaneIndexForPosition(car->CachedTransform()->Position());
    // Set before the scans, so a side that is not scanned or has no hit keeps the edge of the
    // road.
    leftLaneIndex = 0;
    rightLaneIndex = lastLaneIndex;

    // Lives until the function returns, so it covers both scans. The rays start on the centre line
    // of the car's own box, which must not count as a blocker.
    const BodyColliderOff bodyOff(car->BodyVolumeCollider());
    engine::Vector3 hitPoint;
    // A car in lane 0 has no lane to its left, so the scan is skipped.
    if (carLaneIndex > 0 && SideScan(*volume, engine::Vec3::Left(), layer, hitPoint)) {
        // The cap keeps the index on the road when the hit lies in the last lane: with five lanes,
        // min(4 + 1, 4) is 4.
        leftLaneIndex = std::min(road.GetLaneIndexForPosition(hitPoint) + 1, laneCount - 1);
    }
    if (carLaneIndex < lastLaneIndex && SideScan(*volume, engine::Vec3::Right(), layer, hitPoint)) {
        rightLaneIndex = std::max(0, road.GetLaneIndexForPosition(hitPoint) - 1);
    }
}

// Casts RayCount parallel rays and keeps the shortest valid hit. hitPoint is written only when the
// result is true.
bool CarLaneContentDetector::SideScan(const engine::Transform& volume,
                                      const engine::Vector3& direction, std::uint32_t layer,
                                      engine::Vector3& hitPoint) {
    engine::NativeArray<engine::RaycastCommand>& commands = *raycastCommands;
    for (int i = 0; i < RayCount; ++i) {
        // Local Z runs from -0.5 in steps of 0.1: ray 0 starts at the rear of the box and ray 9 at
        // 0.4, a tenth of the length before the front.
        const float alongBody =
            engine::Mathf::Lerp(-0.5f, 0.5f, static_cast<float>(i) / static_cast<float>(RayCount));
        engine::Vector3 from = volume.TransformPoint(engine::Vector3(0.0f, 0.0f, alongBody));
        // Set after the transform to world space, so the rays keep one height even if the box is
        // raised or tilted.
        from.y = kSideScanHeight;
        commands[i].from = from;
        commands[i].direction = direction;
        commands[i].distance = kSideScanLength;
        commands[i].layerMask = layer;
        commands[i].maxHits = 1;
    }
    // Complete waits for the batch; the hits must not be read before it returns.
    engine::RaycastCommand::ScheduleBatch(commands.Span(), raycastHits->Span(), RayCount)
        .Complete();

    const engine::RaycastHit* nearest = nullptr;
    for (const engine::RaycastHit& hit : raycastHits->Span()) {
        // Rays without a collider or with a distance of about zero are not counted as blockers.
        if (hit.collider == nullptr || engine::Mathf::Approximately(hit.distance, 0.0f)) {
            continue;
        }
        if (nearest == nullptr || hit.distance < nearest->distance) {
            nearest = &hit;
        }
    }
    if (nearest == nullptr) {
        return false;
    }
    // Copied out because nearest points into raycastHits, which the scan of the other side
    // overwrites.
    hitPoint = nearest->point;
    return true;
}

void CarLaneContentDetector::DetectLaneObstacles(std::uint32_t layer, float detectLength,
                                                 std::span<float> resultDistances) {
    RequireAttached();
    const RoadSetting& setting = RequireRoadSetting();
    const int laneCount = setting.RoadLaneCount();
    // The max keeps a negative lane count from becoming a huge unsigned size; such a count matches
    // only an empty span.
    if (resultDistances.size() != static_cast<std::size_t>(std::max(laneCount, 0))) {
        throw std::invalid_argument("CarLaneContentDetector::DetectLaneObstacles: " +
                                    std::to_string(resultDistances.size()) +
                                    " result distances for a road of " + std::to_string(laneCount) +
                                    " lanes");
    }
    const RoadSystem& road = RequireRoad();
    const float laneWidth = road.LaneWidth();
    // Indexed below by the lane numbers of the road setting, so it needs a centre for each of
    // them.
    const std::vector<float>& laneCenters = road.RoadLaneCenterPositionXArray();

    int leftLaneIndex = 0;
    int rightLaneIndex = 0;
    // Has to run before the body transform is used below: it throws for a car without a body
    // volume, which is why that pointer is not checked again.
    FindFarthestAvailableLeftAndRightLane(layer, leftLaneIndex, rightLaneIndex);

    const engine::Vector3 rear = OwnerEntityType()->BodyVolumeTransform()->TransformPoint(
        engine::Vector3(0.0f, 0.0f, -0.5f));
    const engine::Vector3 halfExtents(laneWidth * 0.5f, kLaneCastHalfHeight, kLaneCastHalfDepth);
    for (int i = 0; i < laneCount; ++i) {
        float distance = 0.0f;
        // When left is above right no lane passes this test, and each result is 0.
        if (i >= leftLaneIndex && i <= rightLaneIndex) {
            const int count = engine::Physics::BoxCastNonAlloc(
                engine::Vector3(laneCenters[static_cast<std::size_t>(i)], rear.y, rear.z),
                halfExtents, engine::Vec3::Forward(), boxCastResults_, engine::Quat::Identity(),
                detectLength, layer);
            // A lane without a valid hit reports the full length. With detectLength 50 and hits at
            // 0, 30 and 12, the zero is skipped and the result is 12.
            distance = detectLength;
            for (int h = 0; h < count; ++h) {
                const float hitDistance = boxCastResults_[static_cast<std::size_t>(h)].distance;
                if (hitDistance > 0.0f && hitDistance < distance) {
                    distance = hitDistance;
                }
                // The buffer is shared between cars, so no collider pointer is left behind in it.
                boxCastResults_[static_cast<std::size_t>(h)].collider = nullptr;
            }
        }
        resultDistances[static_cast<std::size_t>(i)] = distance;
    }
}

}  // namespace game
