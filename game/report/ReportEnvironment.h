#pragma once

#include <string>

namespace game {

// What the reports say about the build and the device.
class ReportEnvironment {
public:
    // The game's version, from the build (the project version in CMake).
    static const std::string& ApplicationVersion();
    // The game's store identifier, from the build; the attribution service is started with it.
    static const std::string& ApplicationIdentifier();
    // Whether the renderer's device could run compute shaders; false without a renderer or
    // with the null one (headless runs).
    static bool DeviceSupportsComputeShaders();

private:
    ReportEnvironment() = delete;
};

}  // namespace game
