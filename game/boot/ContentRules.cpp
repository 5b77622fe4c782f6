#include "game/boot/ContentRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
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
#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/OrientedBox.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/boot/ContentRecordWalk.h"
#include "game/car/AiCarElement.h"
#include "game/car/PlayerCarSetting.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/car/racing/RacingNpcCarSetting.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/car/traffic/NpcCarSetting.h"
#include "game/data/CameraSetting.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelContentSetting.h"
#include "game/data/RoadSetting.h"
#include "game/kernel/GameLayer.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadEntity.h"

namespace game {
namespace {

// Road segment templates live here; anything else under Entity/ is not streamed as road.
constexpr std::string_view kRoadFolder = "Assets/Game/Entity/Road/";
// Road content container templates live here.
constexpr std::string_view kRoadContentFolder = "Assets/Game/Entity/RoadContent/";
// Level n's content is "<folder><n>.asset".
constexpr std::string_view kLevelSettingsFolder = "Assets/Game/Setting/LevelSettings/";

// The shortest text that reads back as value: 50, 62.5, -0.1.
std::string Number(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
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

// The lane centres' X relative to the road centre, laid out as the road system does from the
// first road setting that reads cleanly, or from the record's defaults without one.
std::vector<float> LaneCentres(const engine::ContentRuleInput& content) {
    std::optional<RoadSetting> setting;
    ForEachRecord(content, [&](const std::string&, const engine::RecordAsset& record) {
        const auto* road = DataOf<RoadSetting>(record);
        if (road != nullptr && !setting) {
            setting = *road;
        }
    });
    const RoadSetting& road = setting ? *setting : RoadSetting();
    const float width = road.InnerRoadWidth();
    const int count = std::max(road.RoadLaneCount(), 0);
    const float laneWidth = count > 0 ? width / static_cast<float>(count) : 0.0f;
    std::vector<float> centres;
    for (int i = 0; i < count; ++i) {
        centres.push_back(laneWidth / 2.0f - width / 2.0f + laneWidth * static_cast<float>(i));
    }
    return centres;
}

// What stands on the road at the container's deploy point, in the container root's frame: a
// world-aligned box on the ground plane.
struct GroundBox {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
};

GroundBox ToGroundBox(const engine::Bounds& bounds, const engine::Vector3& origin) {
    const engine::Vector3 min = bounds.Min() - origin;
    const engine::Vector3 max = bounds.Max() - origin;
    return GroundBox{min.x, max.x, min.z, max.z};
}

// Whether object is active in the template, up to and including root.
bool ActiveInTemplate(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (!t->GetGameObject().ActiveSelf()) {
            return false;
        }
        if (&t->GetGameObject() == &root) {
            break;
        }
    }
    return true;
}

// The boxes that close a lane for the player: every enabled box collider on the static
// obstacle layer and every traffic car's body box, as the container's template places them.
// Dynamic obstacles are left out because a car drives through them.
std::vector<GroundBox> LaneClosingBoxes(engine::GameObject& root) {
    const engine::Vector3 origin = root.GetTransform().Position();
    std::vector<GroundBox> boxes;
    std::vector<engine::BoxCollider*> colliders;
    root.GetComponentsInChildren(colliders, true);
    for (const engine::BoxCollider* collider : colliders) {
        const engine::GameObject& object = collider->GetGameObject();
        if (collider->Enabled() && object.Layer() == GameLayer::StaticRoadObstacle &&
            ActiveInTemplate(object, root)) {
            boxes.push_back(ToGroundBox(collider->Bounds(), origin));
        }
    }
    std::vector<NpcCarEntity*> cars;
    root.GetComponentsInChildren(cars, true);
    for (const NpcCarEntity* car : cars) {
        const engine::Transform* volume = car->BodyVolumeTransform();
        if (volume == nullptr || !ActiveInTemplate(car->GetGameObject(), root)) {
            continue;
        }
        const engine::OrientedBox body = engine::OrientedBox::FromPose(
            volume->Position(), volume->Rotation(), volume->LossyScale() * 0.5f);
        boxes.push_back(
            ToGroundBox(engine::Bounds(body.center, body.AabbExtents() * 2.0f), origin));
    }
    return boxes;
}

// The first Z at which the boxes cover every lane centre; none when some lane stays open
// everywhere. The boxes covering any one Z all start at or before it, so it is enough to look
// at the Z where each box starts.
std::optional<float> FirstZClosingEveryLane(std::vector<GroundBox> boxes,
                                            const std::vector<float>& lanes) {
    if (lanes.empty()) {
        return std::nullopt;
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const GroundBox& a, const GroundBox& b) { return a.minZ < b.minZ; });
    for (const GroundBox& start : boxes) {
        const float z = start.minZ;
        const bool everyLane = std::all_of(lanes.begin(), lanes.end(), [&](float x) {
            return std::any_of(boxes.begin(), boxes.end(), [&](const GroundBox& b) {
                return b.minZ <= z && z <= b.maxZ && b.minX <= x && x <= b.maxX;
            });
        });
        if (everyLane) {
            return z;
        }
    }
    return std::nullopt;
}

// A road content container must leave the player a way through: at no Z may static obstacles
// and parked traffic together cover the centre line of every lane.
void CheckRoadContentLeavesALaneOpen(const engine::ContentRuleInput& content,
                                     std::vector<std::string>& problems) {
    const std::vector<float> lanes = LaneCentres(content);
    for (const std::string& file : content.files) {
        if (!file.starts_with(kRoadContentFolder) || !file.ends_with(".prefab")) {
            continue;
        }
        std::vector<std::string> ignored;
        const std::unique_ptr<engine::Asset> asset = engine::AssetDatabase::Instance().ReadAsset(
            file, engine::Template::StaticType(), engine::ReadMode::Strict, &ignored);
        const auto* prefab = dynamic_cast<const engine::Template*>(asset.get());
        if (prefab == nullptr) {
            continue;
        }
        std::optional<float> closed;
        engine::ContentChecker::BuildInactive(*prefab, [&](engine::GameObject& root) {
            if (root.GetComponent<RoadContentContainerEntity>() != nullptr) {
                closed = FirstZClosingEveryLane(LaneClosingBoxes(root), lanes);
            }
        });
        if (closed) {
            problems.push_back(file + ": at z " + Number(*closed) +
                               " static obstacles and traffic cars close all " +
                               std::to_string(lanes.size()) +
                               " lanes; at least one lane must stay open");
        }
    }
}

// A value that must be above 0, with its JSON path under /data/ and what it is.
struct Positive {
    std::string_view pointer;
    float value;
    std::string_view meaning;
};

// A value that must lie within 0..1.
struct Share {
    std::string_view pointer;
    float value;
    std::string_view meaning;
};

void CheckValues(const std::string& file, std::initializer_list<Positive> positives,
                 std::initializer_list<Share> shares, std::vector<std::string>& problems) {
    for (const Positive& p : positives) {
        if (!(p.value > 0.0f)) {
            problems.push_back(file + ": /data/" + std::string(p.pointer) + ": " + Number(p.value) +
                               " is not above 0 (" + std::string(p.meaning) + ")");
        }
    }
    for (const Share& s : shares) {
        if (!(s.value >= 0.0f && s.value <= 1.0f)) {
            problems.push_back(file + ": /data/" + std::string(s.pointer) + ": " + Number(s.value) +
                               " is outside 0..1 (" + std::string(s.meaning) + ")");
        }
    }
}

// Every car kind's speeds drive it forward, so none may be 0 or less, and an enemy's speed
// range must not be upside down; the shares of a speed or a duration stay within 0..1.
void CheckCarSpeeds(const engine::ContentRuleInput& content, std::vector<std::string>& problems) {
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        if (const auto* car = DataOf<PlayerCarSetting>(record)) {
            const CarSpeedProperty& speed = car->SpeedProperty();
            CheckValues(file,
                        {{"speedProperty/normalMaxForwardSpeed", speed.NormalMaxForwardSpeed(),
                          "the cruising speed, in units/s"},
                         {"speedProperty/chasePositionMaxForwardSpeed",
                          speed.ChasePositionMaxForwardSpeed(),
                          "the speed of the catch-up behind an enemy, in units/s"}},
                        {}, problems);
        } else if (const auto* car = DataOf<EnemyCarSetting>(record)) {
            const EnemyCarSpeedProperty& speed = car->SpeedProperty();
            CheckValues(
                file,
                {{"speedProperty/startForwardSpeed", speed.StartForwardSpeed(),
                  "the speed of the escape at the start, in units/s"},
                 {"speedProperty/minForwardSpeed", speed.MINForwardSpeed(),
                  "the speed with the player close behind, in units/s"},
                 {"speedProperty/maxForwardSpeed", speed.MAXForwardSpeed(),
                  "the speed with the player far behind, in units/s"},
                 {"speedProperty/catchUpPlayerForwardSpeed", speed.CatchUpPlayerForwardSpeed(),
                  "the speed of falling back to a player left behind, in units/s"}},
                {{"collideByPlayerProperty/toMaxSteerAngleDurationPercent",
                  car->CollideByPlayerProperty().ToMaxSteerAngleDurationPercent(),
                  "a share of the ram's effect duration"}},
                problems);
            if (speed.MINForwardSpeed() > speed.MAXForwardSpeed()) {
                problems.push_back(file + ": /data/speedProperty/minForwardSpeed: " +
                                   Number(speed.MINForwardSpeed()) + " is above maxForwardSpeed " +
                                   Number(speed.MAXForwardSpeed()));
            }
        } else if (const auto* car = DataOf<RacingNpcCarSetting>(record)) {
            const RacingNpcCarSpeedParameter& speed = car->SpeedParameter();
            CheckValues(
                file,
                {{"speedParameter/startLeadingForwardSpeed", speed.StartLeadingForwardSpeed(),
                  "the speed of the start's lead, in units/s"},
                 {"speedParameter/normalForwardSpeed", speed.NormalForwardSpeed(),
                  "the cruising speed, in units/s"}},
                {{"collideForwardSpeedDecreasePercent", car->CollideForwardSpeedDecreasePercent(),
                  "a share of the speed a ram takes"}},
                problems);
        }
    });
}

// The game setting that reads cleanly first; null without one.
std::optional<GameSetting> FirstGameSetting(const engine::ContentRuleInput& content,
                                            std::string& file) {
    std::optional<GameSetting> found;
    ForEachRecord(content, [&](const std::string& at, const engine::RecordAsset& record) {
        const auto* setting = DataOf<GameSetting>(record);
        if (setting != nullptr && !found) {
            found = *setting;
            file = at;
        }
    });
    return found;
}

// The level setting of a content level when it reads cleanly.
std::optional<LevelContentSetting> ReadLevelSetting(const engine::ContentRuleInput& content,
                                                    const std::string& file) {
    if (std::find(content.files.begin(), content.files.end(), file) == content.files.end()) {
        return std::nullopt;
    }
    std::vector<std::string> ignored;
    const std::unique_ptr<engine::Asset> asset = engine::AssetDatabase::Instance().ReadAsset(
        file, engine::RecordAsset::StaticType(), engine::ReadMode::Strict, &ignored);
    const auto* record = dynamic_cast<const engine::RecordAsset*>(asset.get());
    const LevelContentSetting* level =
        record != nullptr ? DataOf<LevelContentSetting>(*record) : nullptr;
    if (level == nullptr) {
        return std::nullopt;
    }
    return *level;
}

// The tutorial shows a pop-up on every level of the first pass: the first hint of the level's
// setting on each, and a second one on the obstacle level (after the obstacle pop-up) and on
// the time-stop level (when time stops before the first enemy car).
void CheckTutorialHints(const engine::ContentRuleInput& content,
                        std::vector<std::string>& problems) {
    std::string settingFile;
    const std::optional<GameSetting> setting = FirstGameSetting(content, settingFile);
    if (!setting) {
        return;
    }
    for (std::int32_t level = 1; level <= setting->MAXLevelCount(); ++level) {
        const std::string file =
            std::string(kLevelSettingsFolder) + std::to_string(level) + ".asset";
        // A missing or broken level setting is for the level count rule and the file pass.
        const std::optional<LevelContentSetting> levelSetting = ReadLevelSetting(content, file);
        if (!levelSetting) {
            continue;
        }
        std::size_t needed = 1;
        std::string why = "the tip pop-up";
        if (level == setting->BarriadesNormalLevel()) {
            needed = 2;
            why = "the obstacle pop-up and the tip pop-up (" + settingFile +
                  " /data/barriadesNormalLevel)";
        } else if (level == setting->TimeStopNormalLevel()) {
            needed = 2;
            why = "the tip pop-up and the time stop's pop-up (" + settingFile +
                  " /data/timeStopNormalLevel)";
        } else if (level == setting->RaceLevel()) {
            why = "the race tutorial pop-up";
        }
        const std::vector<LevelContentSetting::UIHint>& hints = levelSetting->UIHintList();
        if (hints.size() < needed) {
            problems.push_back(file + ": /data/uiHintList: holds " + std::to_string(hints.size()) +
                               (hints.size() == 1 ? " hint" : " hints") + ", but level " +
                               std::to_string(level) + "'s tutorial shows " +
                               std::to_string(needed) + ": " + why);
        }
        for (std::size_t i = 0; i < std::min(hints.size(), needed); ++i) {
            if (hints[i].HintContent().empty()) {
                problems.push_back(file + ": /data/uiHintList/" + std::to_string(i) +
                                   "/hintContent: is empty, but level " + std::to_string(level) +
                                   "'s tutorial shows it");
            }
        }
    }
}

// What a content container template holds that decides how a level ends.
struct ContainerGoal {
    bool enemyCars = false;
    bool finishLine = false;
};

std::optional<ContainerGoal> ReadContainerGoal(const engine::ContentRuleInput& content,
                                               std::int32_t id) {
    const std::string file = std::string(kRoadContentFolder) + std::to_string(id) + ".prefab";
    if (std::find(content.files.begin(), content.files.end(), file) == content.files.end()) {
        return std::nullopt;
    }
    std::vector<std::string> ignored;
    const std::unique_ptr<engine::Asset> asset = engine::AssetDatabase::Instance().ReadAsset(
        file, engine::Template::StaticType(), engine::ReadMode::Strict, &ignored);
    const auto* prefab = dynamic_cast<const engine::Template*>(asset.get());
    if (prefab == nullptr) {
        return std::nullopt;
    }
    ContainerGoal goal;
    engine::ContentChecker::BuildInactive(*prefab, [&](engine::GameObject& root) {
        goal.enemyCars = root.GetComponentInChildren<EnemyCarElement>(true) != nullptr;
        std::vector<engine::BoxCollider*> colliders;
        root.GetComponentsInChildren(colliders, true);
        // The player's finish detector looks for triggers on the finish line layer.
        goal.finishLine = std::any_of(
            colliders.begin(), colliders.end(), [&](const engine::BoxCollider* collider) {
                return collider->Enabled() && collider->IsTrigger() &&
                       collider->GetGameObject().Layer() == GameLayer::FinishLine &&
                       ActiveInTemplate(collider->GetGameObject(), root);
            });
    });
    return goal;
}

// A level ends when its enemy cars have all crashed (a chase, whose road content repeats) or
// when the player crosses the finish line (a race, whose road content is laid out once): a
// chase needs a target container with enemy cars, and a race's content must end with a
// finish line. Missing or broken containers are the reference rule's to report.
void CheckLevelGoals(const engine::ContentRuleInput& content, std::vector<std::string>& problems) {
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        const auto* level = DataOf<LevelContentSetting>(record);
        if (level == nullptr) {
            return;
        }
        const std::int32_t target = level->EnemyCarContentConfig().ContainerId();
        std::optional<ContainerGoal> targetGoal;
        if (target > 0) {
            targetGoal = ReadContainerGoal(content, target);
            if (!targetGoal) {
                return;
            }
            if (targetGoal->enemyCars) {
                return;
            }
        }
        if (level->InfinityLevel()) {
            problems.push_back(
                file + ": /data/enemyCarContentConfig/containerId: " + std::to_string(target) +
                (target > 0 ? " holds no enemy cars" : " names no target container") +
                ", but the level repeats its road content (/data/infinityLevel) and such a chase "
                "ends only when its enemy cars crash");
            return;
        }
        const auto& configs = level->SegmentContentConfigs();
        if (configs.empty()) {
            problems.push_back(file +
                               ": /data/segmentContentConfigs: is empty, but a race level's road "
                               "content must end with a finish line container");
            return;
        }
        const std::size_t last = configs.size() - 1;
        const std::optional<ContainerGoal> lastGoal =
            ReadContainerGoal(content, configs[last].ContainerId());
        if (lastGoal && !lastGoal->finishLine) {
            problems.push_back(file + ": /data/segmentContentConfigs/" + std::to_string(last) +
                               "/containerId: " + std::to_string(configs[last].ContainerId()) +
                               " holds no finish line (a trigger on the finish line layer), but "
                               "it is the last road content of a race level");
        }
    });
}

}  // namespace

void AddGameContentRules(engine::ContentChecker& checker) {
    checker.AddRule("road release distance", &CheckRoadReleaseDistance);
    checker.AddRule("player car collision", &CheckPlayerCarCollision);
    checker.AddRule("car steering", &CheckCarSteering);
    checker.AddRule("car speeds", &CheckCarSpeeds);
    checker.AddRule("road content lanes", &CheckRoadContentLeavesALaneOpen);
    checker.AddRule("tutorial hints", &CheckTutorialHints);
    checker.AddRule("level goals", &CheckLevelGoals);
}

}  // namespace game
