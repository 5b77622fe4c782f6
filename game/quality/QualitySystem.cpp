#include "game/quality/QualitySystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "framework/event/EventComponent.h"
#include "game/data/GameDataSystem.h"
#include "game/data/SettingUtility.h"
#include "game/events/OnQualityLevelChangedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/quality/GameMainCameraLink.h"
#include "game/utility/CommonUtility.h"

namespace game {
namespace {

// Shortest frame the average is taken to be, in seconds, so a run of empty frames cannot
// divide by zero.
constexpr float kMinAverageFrameSeconds = 0.0001f;

}  // namespace

int QualitySystem::NineBySixteenWidth(int width, int height) {
    if (!CommonUtility::IsWidthScreen(width, height)) {
        return width;
    }
    return static_cast<int>(
        std::lround(static_cast<double>(height) * CommonUtility::kDesignAspect));
}

void QualitySystem::OnEnable() {
    SpecificSystemBase::OnEnable();
    // Without loaded settings (tests, tools) the built-in levels apply.
    const QualitySetting defaults;
    const QualitySetting* setting = SettingUtility::QualitySetting();
    if (setting == nullptr) {
        setting = &defaults;
    }
    configs_ = setting->Configs();
    qualityDegradeCheckTimeThreshold_ = setting->QualityDegradeCheckTimeThreshold();
    std::stable_sort(configs_.begin(), configs_.end(),
                     [](const QualityConfig& a, const QualityConfig& b) {
                         return a.TargetFrameRate() > b.TargetFrameRate();
                     });

    int level = 0;
    if (const GameDataSystem* data = GameDataSystem::Get()) {
        level = data->QualityLevel();
    }
    // A save from a build with more levels, or a damaged one, still starts at a real level.
    currentQualityLevel_ = std::clamp(level, 0, std::max(0, static_cast<int>(configs_.size()) - 1));

    urpAssetModifier_ = UrpAssetModifier();
    const float cap = RenderScaleCap();
    if (cap < 1.0f) {
        urpAssetModifier_.SetRenderScale(cap);
    }
    if (!configs_.empty()) {
        ApplyQualityLevel(currentQualityLevel_);
    }
}

float QualitySystem::RenderScaleCap() {
    screenWidth_ = engine::Screen::Width();
    screenHeight_ = engine::Screen::Height();
    const int width = NineBySixteenWidth(screenWidth_, screenHeight_);
    return width > MaxResolution ? static_cast<float>(MaxResolution) / static_cast<float>(width)
                                 : 1.0f;
}

void QualitySystem::OnDisable() {
    SpecificSystemBase::OnDisable();
    urpAssetModifier_.SetRenderScale(1.0f);
}

void QualitySystem::ApplyQualityLevel(int level) {
    if (level < 0 || level >= static_cast<int>(configs_.size())) {
        throw GameLogicException("quality level " + std::to_string(level) +
                                 " is not configured: there are " +
                                 std::to_string(configs_.size()) + " levels");
    }
    currentQualityLevel_ = level;
    ApplyConfig(configs_[static_cast<std::size_t>(level)]);
    if (GameDataSystem* data = GameDataSystem::Get()) {
        if (data->QualityLevel() != level) {
            data->SetQualityLevel(level);
            data->SaveData();
        }
    }
    if (framework::EventComponent* events = Framework::EventComponent()) {
        events->Fire(this, OnQualityLevelChangedEventArgs::Create(
                               level, &configs_[static_cast<std::size_t>(level)]));
    }
}

void QualitySystem::ForceQualityLevel(int level) {
    ApplyQualityLevel(level);
    forced_ = true;
    degradeTimer_ = 0.0f;
}

void QualitySystem::ApplyConfig(const QualityConfig& config) {
    currentConfig_ = config;
    hasConfig_ = true;
    urpAssetModifier_.SetHDR(config.EnableHDR());
    urpAssetModifier_.SetShadow(config.EnableShadow());
    urpAssetModifier_.SetSoftShadow(config.EnableSoftShadow());

    const int width = NineBySixteenWidth(engine::Screen::Width(), engine::Screen::Height());
    const int height = engine::Screen::Height();
    // A minimised window has no proportions; the portrait 9:16 layout stands in.
    const double aspect = width > 0 && height > 0
                              ? static_cast<double>(height) / static_cast<double>(width)
                              : 1.0 / CommonUtility::kDesignAspect;
    // Drawn straight to the screen the 3D scene is this wide (the render scale caps it); a
    // level at least as wide would only make a texture bigger than what it is stretched onto.
    const int directWidth = std::min(width, MaxResolution);
    const int renderWidth = config.Resolution() < directWidth ? config.Resolution() : MaxResolution;
    gameCameraPreferRenderingSize_ = glm::ivec2(
        renderWidth, static_cast<int>(std::lround(aspect * static_cast<double>(renderWidth))));
    if (IGameMainCameraLink* camera = GameMainCameraLink::Current()) {
        camera->ApplyRenderSize(gameCameraPreferRenderingSize_);
    }
}

void QualitySystem::MeasureFrame(float realElapseSeconds) {
    frameElapseSeconds_[nextFrame_] = realElapseSeconds;
    nextFrame_ = (nextFrame_ + 1) % frameElapseSeconds_.size();
    frameCount_ = std::min(frameCount_ + 1, frameElapseSeconds_.size());
    // Summed afresh every frame, so no rounding drift builds up over a long run.
    double sum = 0.0;
    for (std::size_t i = 0; i < frameCount_; ++i) {
        sum += frameElapseSeconds_[i];
    }
    const double mean = sum / static_cast<double>(frameCount_);
    frameRate_ = static_cast<int>(
        std::lround(1.0 / std::max(mean, static_cast<double>(kMinAverageFrameSeconds))));
}

void QualitySystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    // A minimised window (no size) keeps what it had until it comes back.
    if ((engine::Screen::Width() != screenWidth_ || engine::Screen::Height() != screenHeight_) &&
        engine::Screen::Width() > 0 && engine::Screen::Height() > 0) {
        urpAssetModifier_.SetRenderScale(RenderScaleCap());
        if (hasConfig_) {
            ApplyConfig(currentConfig_);
        }
    }
    MeasureFrame(realElapseSeconds);

    const bool lastLevel = currentQualityLevel_ >= static_cast<int>(configs_.size()) - 1;
    if (hasConfig_ && !forced_ && !lastLevel) {
        if (frameRate_ < currentConfig_.TargetFrameRate()) {
            degradeTimer_ += elapseSeconds;
            if (degradeTimer_ >= qualityDegradeCheckTimeThreshold_) {
                ApplyQualityLevel(currentQualityLevel_ + 1);
                degradeTimer_ = 0.0f;
            }
        } else {
            // Only an uninterrupted stretch below target degrades.
            degradeTimer_ = 0.0f;
        }
    }

    if (recordingRaceFrameRate_) {
        averageRaceFrameRate_ = (averageRaceFrameRate_ + static_cast<float>(frameRate_)) * 0.5f;
    }
}

void QualitySystem::StartRecordAverageFrameRate() {
    recordingRaceFrameRate_ = true;
    averageRaceFrameRate_ = kRaceAverageStartFrameRate;
}

int QualitySystem::StopRecordAverageFrameRate() {
    recordingRaceFrameRate_ = false;
    return static_cast<int>(std::floor(averageRaceFrameRate_));
}

}  // namespace game
