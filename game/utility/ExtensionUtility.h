#pragma once

#include <chrono>

namespace engine {
class Graphic;
}

namespace game {

class GameEntityLogic;

// Conversions the game applies to engine and library types.
class ExtensionUtility {
public:
    // Whole seconds from 1970-01-01 00:00:00 UTC to the instant, floored (so instants before
    // 1970 round towards the past).
    static double ConvertToUnixTimestamp(std::chrono::system_clock::time_point time);

    // The same for a civil date and time of day read on a clock that runs utcOffset ahead of
    // UTC (+08:00 is minutes{480}). An invalid date (2021-02-29) is an error.
    static double ConvertToUnixTimestamp(std::chrono::year_month_day date,
                                         std::chrono::duration<double> timeOfDay,
                                         std::chrono::minutes utcOffset = std::chrono::minutes{0});

    // Hides the entity through the entity service; nothing for a missing entity. Defined in
    // entity/ExtensionUtilityEntity.cpp, beside the entity system.
    static void Hide(GameEntityLogic* entityLogic);

    // Replaces only the alpha of the graphic's colour; nothing for a missing graphic.
    static void SetAlpha(engine::Graphic* graphic, float a);

private:
    ExtensionUtility() = delete;
};

}  // namespace game
