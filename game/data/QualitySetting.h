#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"

namespace game {

// One quality level: the frame rate it must hold and what the renderer may spend.
class QualityConfig {
public:
    // A new entry in the content is the best level.
    QualityConfig() = default;
    // Soft shadows stay on: a level without shadows switches them off through enableShadow.
    QualityConfig(std::int32_t targetFrameRate, std::int32_t resolution, bool enableHDR,
                  bool enableShadow)
        : targetFrameRate_(targetFrameRate),
          resolution_(resolution),
          enableHDR_(enableHDR),
          enableShadow_(enableShadow) {}

    // Below this frame rate the game steps down to the next level.
    std::int32_t TargetFrameRate() const { return targetFrameRate_; }
    // Width in pixels the 3D scene is rendered at.
    std::int32_t Resolution() const { return resolution_; }
    bool EnableHDR() const { return enableHDR_; }
    bool EnableSoftShadow() const { return enableSoftShadow_; }
    bool EnableShadow() const { return enableShadow_; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("targetFrameRate", &QualityConfig::targetFrameRate_),
                               engine::Field("resolution", &QualityConfig::resolution_),
                               engine::Field("enableHDR", &QualityConfig::enableHDR_),
                               engine::Field("enableSoftShadow", &QualityConfig::enableSoftShadow_),
                               engine::Field("enableShadow", &QualityConfig::enableShadow_));
    }

private:
    std::int32_t targetFrameRate_ = 45;
    std::int32_t resolution_ = 1080;
    bool enableHDR_ = true;
    bool enableSoftShadow_ = true;
    bool enableShadow_ = true;
};

// The quality levels from best (index 0) to cheapest, and how long the frame rate must stay
// below a level's target before the game degrades. Read-only for the game.
class QualitySetting {
public:
    const std::vector<QualityConfig>& Configs() const { return configs_; }
    float QualityDegradeCheckTimeThreshold() const { return qualityDegradeCheckTimeThreshold_; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("configs", &QualitySetting::configs_),
                               engine::Field("qualityDegradeCheckTimeThreshold",
                                             &QualitySetting::qualityDegradeCheckTimeThreshold_));
    }

private:
    std::vector<QualityConfig> configs_ = {
        QualityConfig(45, 1080, true, true),
        QualityConfig(35, 720, false, true),
        QualityConfig(1, 480, false, false),
    };
    float qualityDegradeCheckTimeThreshold_ = 8.0f;
};

}  // namespace game
