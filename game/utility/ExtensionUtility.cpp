/*
 * Turns times into Unix seconds and changes a graphic's alpha. Both timestamp overloads floor to
 * whole seconds and return them as a double.
 */
#include "game/utility/ExtensionUtility.h"

#include <cmath>

#include "engine/ui/Graphic.h"
#include "game/kernel/GameLogicException.h"

namespace game {

void ExtensionUtility::SetAlpha(engine::Graphic* graphic, float a) {
    if (graphic == nullptr) {
        return;
    }
    // The colour is set as a whole, so the current one is read first to keep its red, green and
    // blue.
    engine::Color color = graphic->Color();
    color.a = a;
    graphic->SetColor(color);
}

double ExtensionUtility::ConvertToUnixTimestamp(std::chrono::system_clock::time_point time) {
    // The system clock counts from the Unix epoch.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch());
    return static_cast<double>(seconds.count());
}

double ExtensionUtility::ConvertToUnixTimestamp(std::chrono::year_month_day date,
                                                std::chrono::duration<double> timeOfDay,
                                                std::chrono::minutes utcOffset) {
    // This has to come before the conversion to sys_days, which would quietly turn 2021-02-29 into
    // 2021-03-01.
    if (!date.ok()) {
        throw GameLogicException("Invalid date.");
    }
    const std::chrono::sys_days day{date};
    const double local =
        static_cast<double>(day.time_since_epoch() / std::chrono::seconds{1}) + timeOfDay.count();
    const double offset = static_cast<double>(utcOffset / std::chrono::seconds{1});
    // Local time runs ahead by the offset, so it is subtracted: 08:00 on 1970-01-01 at +08:00 is
    // 28800 - 28800 = 0.
    return std::floor(local - offset);
}

}  // namespace game
