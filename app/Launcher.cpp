#include "app/Launcher.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/DebugConsole.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameBootstrap.h"

namespace app {
namespace {

// How long a run lasts when neither --frames nor --seconds bounds it headless.
constexpr double kDefaultHeadlessSeconds = 5.0;

}  // namespace

int RunLauncher(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    engine::Application::SetEditor(options.editor);
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    }
    if (!options.headless) {
        // The window host comes with the renderer; until then every run is headless.
        out << "lanechase: no window host yet, running headless\n";
    }
    if (!options.screenshotFile.empty()) {
        err << "lanechase: --screenshot needs the window host, which is not built yet\n";
    }

    engine::PhysicsWorld::Install();
    // Headless runs make no sound; a person at the machine hears the mixer (or, without a
    // sound device, the null backend it falls back to).
    engine::AudioDevice::Instance().Open(options.headless ? engine::AudioBackend::Null
                                                          : engine::AudioBackend::Mixer);
    game::GameBootstrap::CreateStartScene();
    game::GameBootstrap::Launch();
    engine::HeadlessHost host;
    engine::MainLoop& loop = engine::MainLoop::Instance();
    const int maxFrames =
        options.frames
            ? *options.frames
            : static_cast<int>(
                  options.seconds.value_or(kDefaultHeadlessSeconds) / host.FrameTime() + 0.5);
    // Console actions run as soon as the game has registered them (its start-up does).
    std::vector<std::string> pendingActions = options.consoleActions;
    int frames = host.RunUntil(
        [&] {
            auto& console = engine::DebugConsole::Instance();
            std::erase_if(pendingActions,
                          [&](const std::string& name) { return console.RunAction(name); });
            return false;
        },
        maxFrames);
    int exitCode = 0;
    for (const std::string& name : pendingActions) {
        err << "lanechase: console action '" << name << "' was never registered\n";
        exitCode = 1;
    }
    // A desktop has no backgrounding before the window closes, so leaving saves as a phone
    // going to the background does: focus loss first, then quit.
    loop.NotifyFocusChanged(false);
    loop.NotifyQuit();
    loop.Shutdown();
    engine::AudioDevice::Instance().Close();
    out << "lanechase: ran " << frames << " frames (" << engine::Time::RealtimeSinceStartup()
        << " s)\n";
    return exitCode;
}

}  // namespace app
