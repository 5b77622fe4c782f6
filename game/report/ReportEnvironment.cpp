/*
 * Supplies the version and identifier compiled into the build and asks the current renderer about
 * compute shaders.
 */
#include "game/report/ReportEnvironment.h"

#include "engine/render/Renderer.h"

#ifndef LANECHASE_VERSION
#error "the build passes LANECHASE_VERSION (game/CMakeLists.txt)"
#endif
#ifndef LANECHASE_APPLICATION_ID
#error "the build passes LANECHASE_APPLICATION_ID (game/CMakeLists.txt)"
#endif

namespace game {

const std::string& ReportEnvironment::ApplicationVersion() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::string version = LANECHASE_VERSION;
    return version;
}

const std::string& ReportEnvironment::ApplicationIdentifier() {
    static const std::string identifier = LANECHASE_APPLICATION_ID;
    return identifier;
}

bool ReportEnvironment::DeviceSupportsComputeShaders() {
    const engine::Renderer* renderer = engine::Renderer::Current();
    return renderer != nullptr && renderer->SupportsComputeShaders();
}

}  // namespace game
