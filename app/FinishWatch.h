#pragma once

#include <vector>

#include "framework/event/GameEventArgs.h"

namespace app {

// Notes each time the player's car crosses a finish line, with the level and the race time
// then on the race clock, for the launcher's summary.
class FinishWatch {
public:
    struct Finish {
        int level = 0;
        // Game seconds since the race's first touch (slow motion counts slower).
        float raceSeconds = 0.0f;
    };

    // Listens on the game's event hub, which must exist by now.
    FinishWatch();
    ~FinishWatch();
    FinishWatch(const FinishWatch&) = delete;
    FinishWatch& operator=(const FinishWatch&) = delete;

    const std::vector<Finish>& Finishes() const { return finishes_; }

    // The hub's handler.
    void OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e);

private:
    std::vector<Finish> finishes_;
};

}  // namespace app
