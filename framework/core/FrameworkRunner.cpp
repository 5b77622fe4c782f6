/*
 * Passes each frame's scaled and unscaled time to the registered services and shuts them down when
 * destroyed.
 */
#include "framework/core/FrameworkRunner.h"

#include "engine/core/Time.h"
#include "framework/core/FrameworkEntry.h"

namespace framework {

void FrameworkRunner::Update() {
    FrameworkEntry::Update(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
}

void FrameworkRunner::OnDestroy() {
    FrameworkEntry::Shutdown();
}

}  // namespace framework
