#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/Color.h"

namespace game {

// What one content level is made of: its scene, its road, its content containers and the
// hints its pop-ups show. One asset per content level, "Setting/LevelSettings/<n>.asset".
class LevelContentSetting {
public:
    // One content container and where it goes along the road.
    class RoadSegmentContentConfig {
    public:
        RoadSegmentContentConfig() = default;
        RoadSegmentContentConfig(float distance, std::int32_t containerId)
            : distanceToLastRoadElement_(distance), containerId_(containerId) {}

        // From the previously placed container; for the target car container, its Z.
        float DistanceToLastRoadElement() const { return distanceToLastRoadElement_; }
        // Template "RoadContent/<id>"; 0 or less means none.
        std::int32_t ContainerId() const { return containerId_; }

        static constexpr auto Fields() {
            return std::make_tuple(
                engine::Field("distanceToLastRoadElement",
                              &RoadSegmentContentConfig::distanceToLastRoadElement_),
                engine::Field("containerId", &RoadSegmentContentConfig::containerId_));
        }

    private:
        float distanceToLastRoadElement_ = 300.0f;
        std::int32_t containerId_ = 0;
    };

    // A text a pop-up shows; changeColorContent is the part of hintContent drawn in changeColor.
    class UIHint {
    public:
        const std::string& HintTitle() const { return hintTitle_; }
        const std::string& HintContent() const { return hintContent_; }
        const std::string& ChangeColorContent() const { return changeColorContent_; }
        const engine::Color& ChangeColor() const { return changeColor_; }

        static constexpr auto Fields() {
            return std::make_tuple(
                engine::Field("hintTitle", &UIHint::hintTitle_),
                engine::Field("hintContent", &UIHint::hintContent_),
                engine::Field("changeColorContent", &UIHint::changeColorContent_),
                engine::Field("changeColor", &UIHint::changeColor_));
        }

    private:
        std::string hintTitle_;
        std::string hintContent_;
        std::string changeColorContent_;
        engine::Color changeColor_{0.0f, 0.0f, 1.0f, 1.0f};
    };

    const std::string& SceneName() const { return sceneName_; }
    const std::vector<std::int32_t>& MainRoadIds() const { return mainRoadIds_; }
    const RoadSegmentContentConfig& EnemyCarContentConfig() const { return enemyCarContentConfig_; }
    const std::vector<RoadSegmentContentConfig>& SegmentContentConfigs() const {
        return segmentContentConfigs_;
    }
    bool InfinityLevel() const { return infinityLevel_; }
    const std::vector<UIHint>& UIHintList() const { return uiHintList_; }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("sceneName", &LevelContentSetting::sceneName_),
            engine::Field("mainRoadIds", &LevelContentSetting::mainRoadIds_),
            engine::Field("enemyCarContentConfig", &LevelContentSetting::enemyCarContentConfig_),
            engine::Field("segmentContentConfigs", &LevelContentSetting::segmentContentConfigs_),
            engine::Field("infinityLevel", &LevelContentSetting::infinityLevel_),
            engine::Field("uiHintList", &LevelContentSetting::uiHintList_));
    }

    // Tests build levels in code.
    void SetSceneName(std::string name) { sceneName_ = std::move(name); }
    void SetMainRoadIds(std::vector<std::int32_t> ids) { mainRoadIds_ = std::move(ids); }
    void SetEnemyCarContentConfig(RoadSegmentContentConfig config) {
        enemyCarContentConfig_ = config;
    }
    void SetSegmentContentConfigs(std::vector<RoadSegmentContentConfig> configs) {
        segmentContentConfigs_ = std::move(configs);
    }
    void SetInfinityLevel(bool value) { infinityLevel_ = value; }

private:
    std::string sceneName_;
    std::vector<std::int32_t> mainRoadIds_;
    // A container id of 0 (the default) means the level has no target cars.
    RoadSegmentContentConfig enemyCarContentConfig_{300.0f, 0};
    std::vector<RoadSegmentContentConfig> segmentContentConfigs_;
    bool infinityLevel_ = true;
    std::vector<UIHint> uiHintList_;
};

}  // namespace game
