#pragma once

#include "game/core/SystemBase.h"

namespace game {

// The quality system: it will measure the frame rate and step the render quality down on slow
// devices. For now it holds its place in the start-up order; frame-rate recording starts and
// stops without measuring.
class QualitySystem : public SpecificSystemBase<QualitySystem> {
public:
    void StartRecordAverageFrameRate() { recording_ = true; }
    bool IsRecordingAverageFrameRate() const { return recording_; }

private:
    bool recording_ = false;
};

}  // namespace game
