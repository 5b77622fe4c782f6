#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"

namespace engine {
class BoxCollider;
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

// Small helpers shared across the game: the 9:16 layout, clock and time texts, coin flips,
// routines that belong to no screen.
class CommonUtility {
public:
    // The one-element result buffer shared by every overlap test that only needs to know
    // whether something overlaps and what the first hit is; shared so probes allocate nothing.
    static inline std::array<engine::BoxCollider*, 1> CacheOneColliderArray{};

    // Width over height of the portrait layout the game is designed for (9:16).
    static constexpr float kDesignAspect = 0.5625f;

    // True when the screen is wider than 9:16 in portrait, so the game area is pillar-boxed.
    static bool IsWidthScreen();
    static bool IsWidthScreen(int width, int height);
    // The share of the screen width a centred 9:16 area takes on a wide screen; 1 otherwise.
    static float WidthScreenWidthScale();
    static float WidthScreenWidthScale(int width, int height);
    // Gives the camera the centred 9:16 part of a wide screen; nothing for a null camera or a
    // screen that is not wider than 9:16.
    static void CameraRectAdapte(engine::Camera* camera);
    // The whole target again; nothing for a null camera.
    static void RestoreCameraRect(engine::Camera* camera);
    // True when the safe area is narrower or shorter than the screen.
    static bool ScreenHaveNotch();

    // Where a world point shows in the rect's own space: through the main camera to the
    // viewport, through the UI camera to the screen, then into the rect. False when the point
    // cannot be placed (no UI camera, or the rect is not on screen). Throws GameLogicException
    // without a main camera. Defined in camera/CommonUtilityCamera.cpp, beside the cameras.
    static bool WorldPointToLocalPointInRectangle(const engine::RectTransform& rectTransform,
                                                  const engine::Vector3& worldPosition,
                                                  engine::Vector2& localPoint);

    // Whole seconds since 1970-01-01 00:00:00 UTC, floored, on the game's wall clock.
    static double UnixNow();

    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    // The game's wall clock: the system's, unless a run asked for another (a seeded headless
    // run counts from a fixed date, so its save and analytics log repeat exactly).
    static std::chrono::system_clock::time_point Now();
    // Null for the system's clock again.
    static void SetWallClock(WallClock clock);

    // "mm:ss", or "mm:ss:ff" with ff in sixtieths of a second. Minutes do not wrap into hours
    // (3600 s is "60:00"); negative and NaN times read as 0.
    static std::string FormatFloatSecondTime(float floatSeconds, bool needMilliSecond);
    // Two digits at least: 0 -> "00", 7 -> "07", 123 -> "123". Negative values are written
    // as they are.
    static std::string IntToTimeStringPart(int value);

    // A fair coin from the engine's seeded random source.
    static bool RandomBoolean();

    // Runs a routine on the game's CoroutineSystem, apart from any screen. Without that system
    // the routine is dropped unrun and the handle is null.
    static engine::RoutineHandle StartCoroutine(engine::Routine routine);
    // Nothing without the CoroutineSystem.
    static void StopCoroutine(engine::RoutineHandle routine);

private:
    CommonUtility() = delete;
};

}  // namespace game
