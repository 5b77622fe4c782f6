#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "game/data/QualitySetting.h"
#include "game/kernel/SystemBase.h"
#include "game/quality/UrpAssetModifier.h"

namespace game {

// Measures the frame rate and, when the device cannot hold what the current quality level
// expects for an uninterrupted stretch of play, steps down to the next cheaper level for good:
// a smaller 3D picture, no HDR, no shadows. The level is saved with the player data, so a slow
// device starts at its reduced level next time. It also caps the render scale so that the 3D
// scene is never drawn wider than MaxResolution, and keeps the race's average frame rate for
// the reports.
//
// The levels are the quality settings' configs, best first. The frame rate is measured on the
// unscaled (real) frame time, the time below target on scaled time, so a paused game never
// degrades.
class QualitySystem : public SpecificSystemBase<QualitySystem> {
public:
    // Frames the measured frame rate is averaged over.
    static constexpr int SmoothFrameCount = 60;
    // Width in pixels the 3D scene is never drawn wider than.
    static constexpr int MaxResolution = 1080;
    // The full-quality size of the game camera's picture, in pixels. Its width is what the
    // main camera treats as "draw straight to the screen".
    static constexpr glm::ivec2 kFullRenderingSize{1080, 1920};
    // Frames per second the race average starts from.
    static constexpr float kRaceAverageStartFrameRate = 30.0f;

    // Sorts the levels, takes the saved level (kept within the configured ones), caps the
    // render scale on screens whose 9:16 area is wider than MaxResolution and applies the level.
    void OnEnable() override;
    // Gives the renderer its full render scale back.
    void OnDisable() override;
    // elapseSeconds is scaled, realElapseSeconds the real frame time, both in seconds. A window
    // that changed size gets the render scale cap and the level's size again first.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Applies the config at index level, stores level as the saved quality level (a change is
    // written with the next save) and fires OnQualityLevelChangedEventArgs. Throws
    // GameLogicException for a level that is not configured.
    void ApplyQualityLevel(int level);
    // ApplyQualityLevel, and the level then holds for the rest of the run whatever the frame
    // rate: for screenshots and measurements at a chosen level.
    void ForceQualityLevel(int level);
    bool IsQualityLevelForced() const { return forced_; }

    // A race started: the average starts again from kRaceAverageStartFrameRate.
    void StartRecordAverageFrameRate();
    // The race ended: stops recording and returns the average, rounded down. It is a fast
    // exponential average (each frame weighs one half), not an arithmetic mean.
    int StopRecordAverageFrameRate();
    bool IsRecordingAverageFrameRate() const { return recordingRaceFrameRate_; }

    // Frames per second over the last SmoothFrameCount frames, to the nearest integer.
    int FrameRate() const { return frameRate_; }
    int CurrentQualityLevel() const { return currentQualityLevel_; }
    // The levels after sorting, best (highest target frame rate) first.
    const std::vector<QualityConfig>& Configs() const { return configs_; }
    // The config last applied; null before the first.
    const QualityConfig* CurrentConfig() const { return hasConfig_ ? &currentConfig_ : nullptr; }
    // Seconds of scaled time the frame rate has stayed below the current level's target.
    float DegradeTimer() const { return degradeTimer_; }

    // The size the main camera should draw at: the current level's width and a height that
    // keeps the 9:16 area's proportions. A level at least as wide as the 3D scene drawn
    // straight to the screen (the 9:16 area, at most MaxResolution) asks for MaxResolution,
    // which the camera takes as "straight to the screen". The full-quality size until a level
    // is applied.
    glm::ivec2 GameCameraPreferRenderingSize() const { return gameCameraPreferRenderingSize_; }

    // The width of the screen's 9:16 area in pixels: the screen's width, or on a screen wider
    // than 9:16 the nearest integer to height x 9/16.
    static int NineBySixteenWidth(int width, int height);

private:
    void ApplyConfig(const QualityConfig& config);
    // The render scale that keeps the 9:16 area of the screen at most MaxResolution wide; 1
    // when it is no wider. Remembers the screen size it was worked out for.
    float RenderScaleCap();
    void MeasureFrame(float realElapseSeconds);

    std::array<float, SmoothFrameCount> frameElapseSeconds_{};
    std::size_t frameCount_ = 0;
    std::size_t nextFrame_ = 0;
    int frameRate_ = 60;
    bool recordingRaceFrameRate_ = false;
    float averageRaceFrameRate_ = kRaceAverageStartFrameRate;
    int currentQualityLevel_ = 0;
    QualityConfig currentConfig_;
    bool hasConfig_ = false;
    float degradeTimer_ = 0.0f;
    float qualityDegradeCheckTimeThreshold_ = 8.0f;
    glm::ivec2 gameCameraPreferRenderingSize_ = kFullRenderingSize;
    UrpAssetModifier urpAssetModifier_;
    std::vector<QualityConfig> configs_;
    bool forced_ = false;
    // The screen size, in pixels, the render scale and the rendering size were worked out for.
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace game
