#pragma once

#include <glm/vec2.hpp>

#include "game/kernel/SystemBase.h"

namespace game {

// The quality system: it will measure the frame rate and step the render quality down on slow
// devices. For now it holds its place in the start-up order; frame-rate recording starts and
// stops without measuring.
class QualitySystem : public SpecificSystemBase<QualitySystem> {
public:
    void StartRecordAverageFrameRate() { recording_ = true; }
    bool IsRecordingAverageFrameRate() const { return recording_; }

    // The full-quality size of the game camera's picture, in pixels. Its width is what the
    // main camera treats as "draw straight to the screen".
    static constexpr glm::ivec2 kFullRenderingSize{1080, 1920};

    // The size the main camera should draw at. Until quality levels exist this is always the
    // full-quality size, so the camera draws straight to the screen.
    glm::ivec2 GameCameraPreferRenderingSize() const { return kFullRenderingSize; }

private:
    bool recording_ = false;
};

}  // namespace game
