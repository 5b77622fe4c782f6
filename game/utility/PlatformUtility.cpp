/*
 * Reports the platform fixed at compile time unless an override is set. Platform reads the
 * override on each call, so a change made by SetPlatformOverride shows at once.
 */
#include "game/utility/PlatformUtility.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace game {
namespace {

std::optional<RuntimePlatform>& Override() {
    static std::optional<RuntimePlatform> platform;
    return platform;
}

constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    // TARGET_OS_IPHONE comes from TargetConditionals.h; without that include it would count as 0
    // and the build would report Desktop.
    return RuntimePlatform::IPhone;
#else
    return RuntimePlatform::Desktop;
#endif
}

}  // namespace

RuntimePlatform PlatformUtility::Platform() {
    return Override().value_or(BuildPlatform());
}

void PlatformUtility::SetPlatformOverride(std::optional<RuntimePlatform> platform) {
    Override() = platform;
}

}  // namespace game
