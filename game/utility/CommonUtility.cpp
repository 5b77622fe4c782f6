/*
 * Provides helpers for screen layout, time and routines. The layout helpers rest on IsWidthScreen,
 * which decides whether a scale below 1 applies, and CameraRectAdapte turns that scale into a
 * viewport rect. The time of day comes from one replaceable clock, which Now reads and UnixNow
 * converts. Routine calls are passed on to CoroutineSystem when there is one.
 */
#include "game/utility/CommonUtility.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/kernel/CoroutineSystem.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/ExtensionUtility.h"

namespace game {

bool CommonUtility::IsWidthScreen() {
    return IsWidthScreen(engine::Screen::Width(), engine::Screen::Height());
}

bool CommonUtility::IsWidthScreen(int width, int height) {
    // Empty or negative sizes count as not wide, which also keeps WidthScreenWidthScale from
    // dividing by a zero width.
    if (width <= 0 || height <= 0) {
        return false;
    }
    // width / height > 9 / 16, in integers so that exactly 9:16 never counts as wide.
    return std::int64_t{width} * 16 > std::int64_t{height} * 9;
}

float CommonUtility::WidthScreenWidthScale() {
    return WidthScreenWidthScale(engine::Screen::Width(), engine::Screen::Height());
}

float CommonUtility::WidthScreenWidthScale(int width, int height) {
    if (!IsWidthScreen(width, height)) {
        return 1.0f;
    }
    // A full-height 9:16 area is height * 0.5625 wide; on a 1000 by 1000 screen that is 562.5
    // pixels, a share of 0.5625.
    return static_cast<float>(height) * kDesignAspect / static_cast<float>(width);
}

void CommonUtility::CameraRectAdapte(engine::Camera* camera) {
    // A screen that is not wide leaves the rect as it was; only RestoreCameraRect resets it.
    if (camera == nullptr || !IsWidthScreen()) {
        return;
    }
    const float scale = WidthScreenWidthScale();
    // The unused width is split evenly: a scale of 0.5625 starts the view at 0.21875 and leaves
    // the same share on the right.
    camera->SetRect(engine::Rect((1.0f - scale) * 0.5f, 0.0f, scale, 1.0f));
}

void CommonUtility::RestoreCameraRect(engine::Camera* camera) {
    if (camera != nullptr) {
        camera->SetRect(engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
}

bool CommonUtility::ScreenHaveNotch() {
    // Hosts report whole pixels, so anything beyond rounding noise is a real inset.
    constexpr float kTolerance = 1e-3f;
    const engine::Rect safeArea = engine::Screen::SafeArea();
    // Only the sizes are compared; the safe area's offset plays no part.
    return std::fabs(safeArea.width - static_cast<float>(engine::Screen::Width())) > kTolerance ||
           std::fabs(safeArea.height - static_cast<float>(engine::Screen::Height())) > kTolerance;
}

namespace {
CommonUtility::WallClock& TheWallClock() {
    // A function-local static is built on first use, so the clock can be set or read during the
    // start-up of other static objects.
    static CommonUtility::WallClock clock;
    return clock;
}
}  // namespace

double CommonUtility::UnixNow() {
    return ExtensionUtility::ConvertToUnixTimestamp(Now());
}

std::chrono::system_clock::time_point CommonUtility::Now() {
    const WallClock& clock = TheWallClock();
    // An empty function stands for the system clock and has to be tested first, because calling it
    // would throw.
    return clock ? clock() : std::chrono::system_clock::now();
}

void CommonUtility::SetWallClock(WallClock clock) {
    TheWallClock() = std::move(clock);
}

std::string CommonUtility::FormatFloatSecondTime(float floatSeconds, bool needMilliSecond) {
    // Double keeps the fraction of long times exact enough for sixtieths.
    const double seconds = floatSeconds > 0.0f ? static_cast<double>(floatSeconds) : 0.0;
    // Each part is floored, so the text does not run ahead of the time: 125.5 s gives 2 minutes, 5
    // seconds and 0.5 * 60 = 30 sixtieths, "02:05:30".
    const double minutes = std::floor(seconds / 60.0);
    const double remaining = seconds - minutes * 60.0;
    const double wholeSeconds = std::floor(remaining);
    const double sixtieths = std::floor((remaining - wholeSeconds) * 60.0);

    std::string text = IntToTimeStringPart(static_cast<int>(minutes)) + ":" +
                       IntToTimeStringPart(static_cast<int>(wholeSeconds));
    if (needMilliSecond) {
        text += ":" + IntToTimeStringPart(static_cast<int>(sixtieths));
    }
    return text;
}

std::string CommonUtility::IntToTimeStringPart(int value) {
    if (value >= 0 && value <= 9) {
        return "0" + std::to_string(value);
    }
    return std::to_string(value);
}

bool CommonUtility::RandomBoolean() {
    return engine::Random::Value() > 0.5f;
}

engine::RoutineHandle CommonUtility::StartCoroutine(engine::Routine routine) {
    CoroutineSystem* system = CoroutineSystem::Get();
    return system != nullptr ? system->StartCoroutine(std::move(routine)) : engine::RoutineHandle{};
}

void CommonUtility::StopCoroutine(engine::RoutineHandle routine) {
    if (CoroutineSystem* system = CoroutineSystem::Get()) {
        system->StopCoroutine(routine);
    }
}

}  // namespace game
