#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the launcher was asked to do. Options belong to the host; game code reads none of them.
struct LaunchOptions {
    // The longest --seconds (in seconds): as many 1/60 s frames as --frames can count.
    static constexpr double kMaxSeconds = std::numeric_limits<int>::max() / 60;

    bool headless = false;
    bool autoplay = false;
    bool editor = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    // Seconds every frame lasts, window or not; empty: the headless 1/60 s, or the window's
    // real frame time.
    std::optional<float> frameTime;
    // An offscreen window steps the wall clock's frame time, as a window on a display does, so
    // the quality levels see the machine's real frame rate (such a run does not repeat).
    bool realTime = false;
    std::optional<unsigned> seed;
    std::string dataDir;
    std::string screenshotFile;
    int screenshotFrame = 1;
    std::vector<std::string> consoleActions;
    // A quality level to play the run at; the launcher checks it against the configured ones.
    std::optional<int> quality;
    bool showHelp = false;
};

struct ParseResult {
    LaunchOptions options;
    // Empty on success; otherwise a message naming the offending argument.
    std::string error;
};

ParseResult ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchOptionsHelp();

}  // namespace app
