#include "game/boot/ContentRules.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecker.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/PlayerCarSetting.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/car/racing/RacingNpcCarSetting.h"
#include "game/car/traffic/NpcCarSetting.h"
#include "game/data/CameraSetting.h"
#include "game/data/RoadSetting.h"
#include "game/road/RoadEntity.h"

namespace game {
namespace {

// Road segment templates live here; anything else under Entity/ is not streamed as road.
constexpr std::string_view kRoadFolder = "Assets/Game/Entity/Road/";

// The shortest text that reads back as value: 50, 62.5, -0.1.
std::string Number(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Calls visit(file, record) for every settings file the file pass read cleanly, in file order.
template <typename Visit>
void ForEachRecord(const engine::ContentRuleInput& content, Visit visit) {
    for (const std::string& file : content.files) {
        if (!file.ends_with(".asset")) {
            continue;
        }
        // Problems were the file pass's to report; a file that has some now is skipped.
        std::vector<std::string> ignored;
        const std::unique_ptr<engine::Asset> asset = engine::AssetDatabase::Instance().ReadAsset(
            file, engine::RecordAsset::StaticType(), engine::ReadMode::Strict, &ignored);
        if (const auto* record = dynamic_cast<const engine::RecordAsset*>(asset.get())) {
            visit(file, *record);
        }
    }
}

// The record's data when it holds a T, else null.
template <typename T>
const T* DataOf(const engine::RecordAsset& record) {
    const auto* settings = dynamic_cast<const engine::SettingsAsset<T>*>(&record);
    return settings != nullptr ? &settings->Data() : nullptr;
}

struct RoadSegment {
    std::string file;
    // Along Z, from the entrance marker to the exit marker (world units).
    float length = 0.0f;
};

// The longest segment template under the road folder; none when there is no readable one.
std::optional<RoadSegment> LongestRoadSegment(const engine::ContentRuleInput& content) {
    std::optional<RoadSegment> longest;
    for (const std::string& file : content.files) {
        if (!file.starts_with(kRoadFolder) || !file.ends_with(".prefab")) {
            continue;
        }
        std::vector<std::string> ignored;
        const std::unique_ptr<engine::Asset> asset = engine::AssetDatabase::Instance().ReadAsset(
            file, engine::Template::StaticType(), engine::ReadMode::Strict, &ignored);
        const auto* prefab = dynamic_cast<const engine::Template*>(asset.get());
        if (prefab == nullptr) {
            continue;
        }
        std::optional<float> length;
        engine::ContentChecker::BuildInactive(*prefab, [&](engine::GameObject& root) {
            const RoadEntity* road = root.GetComponent<RoadEntity>();
            // The road system drops a segment without both markers, so it never shows.
            if (road != nullptr && road->Entrance() != nullptr && road->Exit() != nullptr) {
                length = road->Exit()->Position().z - road->Entrance()->Position().z;
            }
        });
        if (length && (!longest || *length > longest->length)) {
            longest = RoadSegment{file, *length};
        }
    }
    return longest;
}

// After a release the road reaches the release distance less the released segment's length
// behind the car, and the camera must not see past that end.
void CheckRoadReleaseDistance(const engine::ContentRuleInput& content,
                              std::vector<std::string>& problems) {
    const std::optional<RoadSegment> segment = LongestRoadSegment(content);
    // The camera setting that sees furthest behind the car, and how far (world units).
    std::string cameraFile;
    float behind = 0.0f;
    std::vector<std::pair<std::string, float>> releases;
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        if (const auto* camera = DataOf<CameraSetting>(record)) {
            const CameraNormalFollowProperty& follow = camera->NormalFollowProperty();
            const float sees = std::fabs(follow.FollowOffsetZ()) + follow.SpeedUpMaxZOffset();
            if (cameraFile.empty() || sees > behind) {
                cameraFile = file;
                behind = sees;
            }
        } else if (const auto* road = DataOf<RoadSetting>(record)) {
            releases.emplace_back(file, road->StartUnloadOldRoadSegmentBehindOfDistance());
        }
    });
    // Without a segment or a camera there is nothing to measure against.
    if (!segment || cameraFile.empty()) {
        return;
    }
    const float minimum = segment->length + behind;
    for (const auto& [file, release] : releases) {
        if (release >= minimum) {
            continue;
        }
        problems.push_back(file +
                           ": /data/startUnloadOldRoadSegmentBehindOfDistance: " + Number(release) +
                           " releases road the camera still shows; it must be at least " +
                           Number(minimum) + " (the longest road segment, " + segment->file +
                           ", is " + Number(segment->length) + " long, and the camera sees " +
                           Number(behind) + " behind the car, " + cameraFile + ")");
    }
}

void CheckPlayerCarCollision(const engine::ContentRuleInput& content,
                             std::vector<std::string>& problems) {
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        const auto* car = DataOf<PlayerCarSetting>(record);
        if (car == nullptr) {
            return;
        }
        const CarCollideProperty& collide = car->CollideProperty();
        const float share = collide.StaticObstacleCollideForwardSpeedDecreasePercent();
        if (!(share >= 0.0f && share <= 1.0f)) {
            problems.push_back(
                file +
                ": /data/collideProperty/staticObstacleCollideForwardSpeedDecreasePercent: " +
                Number(share) + " is outside 0..1 (a share of the speed)");
        }
        const float floor = collide.AfterCollideMinForwardSpeed();
        if (!(floor >= 0.0f)) {
            problems.push_back(
                file + ": /data/collideProperty/afterCollideMinForwardSpeed: " + Number(floor) +
                " is below 0 (the least speed a collision leaves, in units/s)");
        }
    });
}

// The steering property of any car kind's settings; null for other records.
const CarSteerProperty* SteerPropertyOf(const engine::RecordAsset& record) {
    if (const auto* car = DataOf<PlayerCarSetting>(record)) {
        return &car->SteerProperty();
    }
    if (const auto* car = DataOf<EnemyCarSetting>(record)) {
        return &car->SteerProperty();
    }
    if (const auto* car = DataOf<NpcCarSetting>(record)) {
        return &car->SteerProperty();
    }
    if (const auto* car = DataOf<RacingNpcCarSetting>(record)) {
        return &car->SteerProperty();
    }
    return nullptr;
}

// The steering divides by both values, so a 0 turns the car's yaw into NaN.
void CheckCarSteering(const engine::ContentRuleInput& content, std::vector<std::string>& problems) {
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        const CarSteerProperty* steer = SteerPropertyOf(record);
        if (steer == nullptr) {
            return;
        }
        if (!(steer->MAXSteerAngle() > 0.0f)) {
            problems.push_back(
                file + ": /data/steerProperty/maxSteerAngle: " + Number(steer->MAXSteerAngle()) +
                " is not above 0 (the largest yaw, in degrees)");
        }
        if (!(steer->MAXSteerAngleCorrespondSideSpeed() > 0.0f)) {
            problems.push_back(
                file + ": /data/steerProperty/maxSteerAngleCorrespondSideSpeed: " +
                Number(steer->MAXSteerAngleCorrespondSideSpeed()) +
                " is not above 0 (the sideways speed of the largest yaw, in units/s)");
        }
    });
}

}  // namespace

void AddGameContentRules(engine::ContentChecker& checker) {
    checker.AddRule("road release distance", &CheckRoadReleaseDistance);
    checker.AddRule("player car collision", &CheckPlayerCarCollision);
    checker.AddRule("car steering", &CheckCarSteering);
}

}  // namespace game
