#include "app/Launcher.h"

#include "app/Autopilot.h"
#include "app/KeyboardPointer.h"
#include "app/RaceWatch.h"
#include "app/StartupClock.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/DebugConsole.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/HeadlessHost.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/GameBootstrap.h"
#include "game/kernel/GameFailure.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelWaitingStartNode.h"
#include "game/level/TutorialNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/quality/QualitySystem.h"
#include "game/ui/UIUtility.h"
#include "game/utility/CommonUtility.h"

namespace app {
namespace {

// How long a run lasts when neither --frames nor --seconds bounds it headless.
constexpr double kDefaultHeadlessSeconds = 5.0;
// 2026-01-01 00:00:00 UTC, in seconds since 1970: where a seeded headless run's clock starts.
constexpr long long kSeededRunEpochUnixSeconds = 1767225600;
// The frame length of an offscreen window without --frame-time (seconds), as headless.
constexpr float kOffscreenFrameTime = 1.0f / 60.0f;

// Console actions run as soon as the game has registered them (its start-up does).
struct PendingActions {
    std::vector<std::string> names;
    void RunRegistered() {
        auto& console = engine::DebugConsole::Instance();
        std::erase_if(names, [&](const std::string& name) { return console.RunAction(name); });
    }
};

// The developer console of the window host: the backquote key opens it and lists the actions
// on the terminal; while it is open, a digit runs that action and backquote closes it.
class ConsoleKeys {
public:
    explicit ConsoleKeys(std::ostream& out) : out_(out) {}

    // True when the key was the console's.
    bool KeyDown(int key) {
        if (key == SDLK_BACKQUOTE) {
            open_ = !open_;
            if (open_) {
                List();
            } else {
                out_ << "developer console closed\n";
            }
            return true;
        }
        if (!open_ || key < SDLK_1 || key > SDLK_9) {
            return false;
        }
        const std::vector<std::string> names = engine::DebugConsole::Instance().ActionNames();
        const auto index = static_cast<std::size_t>(key - SDLK_1);
        if (index < names.size()) {
            out_ << "developer console: running " << names[index] << "\n";
            engine::DebugConsole::Instance().RunAction(names[index]);
        }
        return true;
    }

private:
    void List() {
        const std::vector<std::string> names = engine::DebugConsole::Instance().ActionNames();
        out_ << "developer console (press a number to run, ` to close):\n";
        for (std::size_t i = 0; i < names.size() && i < 9; ++i) {
            out_ << "  " << (i + 1) << ") " << names[i] << "\n";
        }
        if (names.empty()) {
            out_ << "  no actions registered yet\n";
        }
        out_.flush();
    }

    std::ostream& out_;
    bool open_ = false;
};

// Turns the window's events into what the game hears: pointer events, focus, quit, F11 and
// the developer console.
void PumpWindowEvents(engine::Window& window, KeyboardPointer& keys, ConsoleKeys& console) {
    engine::MainLoop& loop = engine::MainLoop::Instance();
    engine::EventSystem& events = engine::EventSystem::Instance();
    for (const engine::WindowEvent& e : window.PollEvents()) {
        switch (e.type) {
            case engine::WindowEventType::PointerDown:
                if (e.button == 1) {
                    events.PointerDown(e.pointerId, {e.x, e.y});
                }
                break;
            case engine::WindowEventType::PointerMove:
                events.PointerMove(e.pointerId, {e.x, e.y});
                break;
            case engine::WindowEventType::PointerUp:
                if (e.button == 1) {
                    events.PointerUp(e.pointerId, {e.x, e.y});
                }
                break;
            case engine::WindowEventType::KeyDown:
                if (e.repeat) {
                    break;
                }
                if (e.key == SDLK_F11) {
                    window.ToggleFullscreen();
                } else if (!console.KeyDown(e.key)) {
                    keys.KeyDown(e.key);
                }
                break;
            case engine::WindowEventType::KeyUp:
                keys.KeyUp(e.key);
                break;
            case engine::WindowEventType::FocusLost:
                loop.NotifyFocusChanged(false);
                break;
            case engine::WindowEventType::FocusGained:
                loop.NotifyFocusChanged(true);
                break;
            case engine::WindowEventType::Quit:
                // Closing the window saves like a phone going to the background does.
                loop.NotifyFocusChanged(false);
                loop.NotifyQuit();
                break;
            default:
                break;
        }
    }
    keys.Update(engine::Time::UnscaledDeltaTime(), window.DrawableWidth(), window.DrawableHeight());
    events.Process();
}

// Ends a run the way closing the game ends it: a desktop has no backgrounding before the
// game ends, so leaving saves as a phone going to the background does (focus loss, then quit),
// and only then does everything shut down.
void EndRun() {
    engine::MainLoop& loop = engine::MainLoop::Instance();
    if (!loop.QuitRequested()) {
        loop.NotifyFocusChanged(false);
        loop.NotifyQuit();
    }
    loop.Shutdown();
}

// The autopilot plays through the same pointer path as a finger, right before the UI routes
// the frame's pointers.
std::unique_ptr<Autopilot> MakeAutopilot(const LaunchOptions& options) {
    if (!options.autoplay) {
        return nullptr;
    }
    return std::make_unique<Autopilot>(options.seed.value_or(0u));
}

// Says once how long the start took. The first level is loaded when its load node is left;
// the first interactive frame is the first after it whose screen takes the player's tap (a
// tutorial pop-up of the first pass, or the home screen) with the load's black mask gone, and
// the first level then waits for
// its start once its pop-ups are tapped away.
class FirstInteractiveFrame {
public:
    void Check(std::ostream& out) {
        const game::ProcedureNodeBase* node = game::GameProcedure::RunningNode();
        if (node == nullptr || waiting_) {
            return;
        }
        if (dynamic_cast<const game::LevelFirstLoadNode*>(node) != nullptr) {
            sawLoad_ = true;
        } else if (sawLoad_ && !loaded_) {
            loaded_ = true;
            Say(out, "first level loaded after ");
        }
        const bool waiting = dynamic_cast<const game::LevelWaitingStartNode*>(node) != nullptr;
        const auto* tutorial = dynamic_cast<const game::TutorialNode*>(node);
        // A pop-up takes taps once the load's black mask is gone; the home screen takes them
        // whatever the mask does (a pop-up tapped away while the mask still faded, on a slow
        // frame, leaves the home screen as the first such frame).
        const bool popUpTakesTaps =
            tutorial != nullptr && tutorial->WaitsForTap() && !game::UIUtility::IsBlackMaskShown();
        if (loaded_ && !interactive_ && (waiting || popUpTakesTaps)) {
            interactive_ = true;
            Say(out, "first interactive frame after ");
        }
        if (waiting) {
            waiting_ = true;
            Say(out, "first level waits for its start after ");
        }
    }
    bool Reached() const { return interactive_; }

private:
    static void Say(std::ostream& out, const char* what) {
        if (const std::optional<double> ms = MillisecondsSinceProcessStart()) {
            out << "lanechase: " << what << std::llround(*ms) << " ms (frame "
                << engine::Time::FrameCount() << ")\n";
        }
    }

    bool sawLoad_ = false;
    bool loaded_ = false;
    bool interactive_ = false;
    bool waiting_ = false;
};

// Counts a window run's frames on the wall clock: in all, from the first interactive frame
// on (past the start-up and the first load), and since the quality level last changed (what
// the level the run settled on holds).
class FrameRateWatch {
public:
    FrameRateWatch() : start_{SDL_GetPerformanceCounter(), 0} {}

    void Frame(bool interactive) {
        const Uint64 now = SDL_GetPerformanceCounter();
        ++frames_;
        last_ = now;
        if (interactive && !playing_) {
            playing_ = true;
            play_ = Mark{now, frames_};
        }
        const game::QualitySystem* quality = game::QualitySystem::Get();
        const int level = quality != nullptr ? quality->CurrentQualityLevel() : -1;
        if (level != level_) {
            level_ = level;
            levelFrom_ = Mark{now, frames_};
        }
    }
    bool Playing() const { return playing_; }

    void Say(std::ostream& out) const {
        const double all = Seconds(start_);
        if (frames_ <= 0 || all <= 0.0) {
            return;
        }
        const std::ios_base::fmtflags flags = out.flags();
        const std::streamsize precision = out.precision();
        out << "lanechase: drew " << frames_ << " frames in " << std::fixed << std::setprecision(1)
            << all << " s of wall time, " << frames_ / all << " a second";
        if (playing_ && frames_ > play_.frames && Seconds(play_) > 0.0) {
            out << "; " << (frames_ - play_.frames) / Seconds(play_)
                << " a second from the first interactive frame";
        }
        if (level_ >= 0 && frames_ > levelFrom_.frames && Seconds(levelFrom_) > 0.0) {
            out << "; " << (frames_ - levelFrom_.frames) / Seconds(levelFrom_)
                << " a second over the last " << frames_ - levelFrom_.frames
                << " frames, at quality level " << level_;
        }
        out << "\n";
        out.flags(flags);
        out.precision(precision);
    }

private:
    struct Mark {
        Uint64 at = 0;
        int frames = 0;
    };
    double Seconds(const Mark& from) const {
        return static_cast<double>(last_ - from.at) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    Mark start_;
    bool playing_ = false;
    Mark play_;
    Mark levelFrom_;
    int level_ = -1;
    int frames_ = 0;
    Uint64 last_ = 0;
};

int RunHeadless(const LaunchOptions& options, PendingActions& actions, Autopilot* pilot,
                std::ostream& out) {
    engine::HeadlessHost host(options.frameTime.value_or(engine::HeadlessHost::kDefaultFrameTime));
    engine::MainLoop::Instance().SetInputHook([pilot] {
        if (pilot != nullptr) {
            pilot->UpdateThisFrame();
        }
        engine::EventSystem::Instance().Process();
    });
    const int maxFrames =
        options.frames
            ? *options.frames
            : static_cast<int>(
                  options.seconds.value_or(kDefaultHeadlessSeconds) / host.FrameTime() + 0.5);
    // A game that stopped on an error has nothing more to show without a screen.
    FirstInteractiveFrame interactive;
    const int frames = host.RunUntil(
        [&] {
            interactive.Check(out);
            actions.RunRegistered();
            return game::GameFailure::HasFailed();
        },
        maxFrames);
    EndRun();
    return frames;
}

int RunWindowed(const LaunchOptions& options, PendingActions& actions, Autopilot* pilot,
                std::ostream& out, std::ostream& err, bool& failed) {
    engine::Window::PrepareVideoDriver();
    std::unique_ptr<engine::Window> window = engine::Window::Open();
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateGl();
    // Particles first: overlay draws run in the order they were added, and the UI covers them.
    std::unique_ptr<engine::ParticleRenderer> particleRenderer =
        engine::ParticleRenderer::Install(*renderer);
    std::unique_ptr<engine::UiRenderer> uiRenderer = engine::UiRenderer::Install(*renderer);
    engine::MainLoop& loop = engine::MainLoop::Instance();
    engine::Window* windowPtr = window.get();
    engine::Renderer* rendererPtr = renderer.get();
    KeyboardPointer keys;
    ConsoleKeys console(out);
    loop.SetInputHook([windowPtr, &keys, &console, pilot] {
        if (pilot != nullptr) {
            pilot->UpdateThisFrame();
        }
        PumpWindowEvents(*windowPtr, keys, console);
    });
    loop.SetRenderHook([&, rendererPtr] {
        rendererPtr->Render();
        if (!options.screenshotFile.empty() &&
            engine::Time::FrameCount() == options.screenshotFrame) {
            try {
                rendererPtr->SaveScreenshot(options.screenshotFile);
                out << "lanechase: wrote " << options.screenshotFile << "\n";
            } catch (const std::exception& e) {
                err << "lanechase: " << e.what() << "\n";
                failed = true;
            }
        }
    });
    // Nobody can close an offscreen window, so without a bound such a run stops like a
    // headless one would; and nobody watches it, so like a headless run it steps a fixed
    // 1/60 s a frame, and a seed gives the same frames every run.
    const bool offscreen = window->VideoDriver() == "offscreen";
    std::optional<float> fixedFrameTime = options.frameTime;
    if (!fixedFrameTime && offscreen && !options.realTime) {
        fixedFrameTime = kOffscreenFrameTime;
    }
    const double maxSeconds =
        options.seconds.value_or(offscreen && !options.frames ? kDefaultHeadlessSeconds : -1.0);
    int frames = 0;
    FirstInteractiveFrame interactive;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    FrameRateWatch rate;
    // The busiest frame from then on: its number and its scene, particle and UI draw calls.
    struct Busiest {
        long frame = 0;
        int scene = 0;
        int particles = 0;
        int ui = 0;
        int Total() const { return scene + particles + ui; }
    } busiest;
    // The renderer's count holds the particles' and the UI's draws too.
    const auto SceneDrawCalls = [&] {
        return renderer->Stats().drawCalls - particleRenderer->DrawCalls() -
               uiRenderer->DrawCalls();
    };
    while (!loop.QuitRequested()) {
        if (options.frames && frames >= *options.frames) {
            break;
        }
        if (maxSeconds >= 0.0 && engine::Time::RealtimeSinceStartup() >= maxSeconds) {
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const auto frameTime = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        if (fixedFrameTime) {
            loop.RunFrame(*fixedFrameTime);
        } else {
            loop.RunFrame(frames == 0 ? 1.0f / 60.0f : frameTime);
        }
        window->SwapBuffers();
        interactive.Check(out);
        actions.RunRegistered();
        ++frames;
        rate.Frame(interactive.Reached());
        if (rate.Playing()) {
            const Busiest now{static_cast<long>(engine::Time::FrameCount()), SceneDrawCalls(),
                              particleRenderer->DrawCalls(), uiRenderer->DrawCalls()};
            if (now.Total() > busiest.Total()) {
                busiest = now;
            }
        }
    }
    rate.Say(out);
    if (frames > 0) {
        // What the frame budget is held to: all of the frame's draws, the scene's (shadow map
        // and the stretch of a smaller picture included), the particles' and the UI's.
        const engine::RenderStats& stats = renderer->Stats();
        out << "lanechase: the last frame made " << stats.drawCalls << " draw calls (scene "
            << SceneDrawCalls() << ", of them shadow " << stats.shadowDrawCalls << "; particles "
            << particleRenderer->DrawCalls() << "; UI " << uiRenderer->DrawCalls() << ")";
        if (rate.Playing()) {
            out << "; from the first interactive frame on, at most " << busiest.Total()
                << " in a frame (frame " << busiest.frame << ": scene " << busiest.scene
                << ", particles " << busiest.particles << ", UI " << busiest.ui << ")";
        }
        out << "\n";
    }
    EndRun();
    // GL objects go before the context they live in, the UI's before the renderer's.
    uiRenderer.reset();
    particleRenderer.reset();
    renderer.reset();
    window.reset();
    return frames;
}

}  // namespace

int RunLauncher(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
    if (options.headless && !options.screenshotFile.empty()) {
        err << "lanechase: --screenshot needs the renderer; leave out --headless (without a "
               "display the offscreen driver is used)\n";
        return 2;
    }
    if (options.quality) {
        int count = 0;
        try {
            count = game::GameBootstrap::QualityLevelCount();
        } catch (const std::exception& e) {
            err << "lanechase: " << e.what() << "\n";
            return 1;
        }
        if (*options.quality >= count) {
            err << "lanechase: --quality " << *options.quality
                << " is not a configured quality level (";
            if (count > 0) {
                err << "0 to " << count - 1 << ")\n";
            } else {
                err << "the quality settings configure none)\n";
            }
            return 2;
        }
    }
    if (!options.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    engine::Application::SetEditor(options.editor);
    if (options.seed) {
        engine::Random::InitState(*options.seed);
        if (options.headless) {
            // The simulated seconds from a fixed date, so the save's and the analytics log's
            // times repeat with the seed, as everything else in the run does.
            game::CommonUtility::SetWallClock([] {
                return std::chrono::system_clock::time_point(
                           std::chrono::seconds(kSeededRunEpochUnixSeconds)) +
                       std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(engine::Time::UnscaledTime()));
            });
        }
    }
    engine::PhysicsWorld::Install();
    // Headless runs make no sound; a person at the machine hears the mixer (or, without a
    // sound device, the null backend it falls back to).
    engine::AudioDevice::Instance().Open(options.headless ? engine::AudioBackend::Null
                                                          : engine::AudioBackend::Mixer);
    game::GameBootstrap::SetForcedQualityLevel(options.quality);
    game::GameBootstrap::CreateStartScene();
    game::GameBootstrap::Launch();

    PendingActions actions{options.consoleActions};
    std::unique_ptr<Autopilot> autopilot = MakeAutopilot(options);
    const RaceWatch races;
    bool failed = false;
    int frames = 0;
    engine::MainLoop& loop = engine::MainLoop::Instance();
    try {
        frames = options.headless
                     ? RunHeadless(options, actions, autopilot.get(), out)
                     : RunWindowed(options, actions, autopilot.get(), out, err, failed);
    } catch (const std::exception& e) {
        err << "lanechase: " << e.what() << "\n";
        loop.Shutdown();
        engine::AudioDevice::Instance().Close();
        return 1;
    }
    engine::AudioDevice::Instance().Close();
    out << "lanechase: ran " << frames << " frames (" << engine::Time::RealtimeSinceStartup()
        << " s)\n";
    if (autopilot != nullptr) {
        out << "lanechase: the autopilot tapped " << autopilot->Taps() << " times and steered "
            << autopilot->Drags() << " times\n";
        if (autopilot->RewardTaps() > 0) {
            out << "lanechase: the autopilot collected " << autopilot->RewardTaps() << " rewards\n";
        }
    }
    for (const RaceWatch::Ending& finish : races.Finishes()) {
        out << "lanechase: level " << finish.level << ": the race finished after " << std::fixed
            << std::setprecision(1) << finish.raceSeconds << " s of race time";
        if (finish.place > 0) {
            out << ", in place " << finish.place;
        }
        out << "\n" << std::defaultfloat;
    }
    for (const RaceWatch::Ending& chase : races.ChaseEnds()) {
        out << "lanechase: level " << chase.level << ": every enemy car crashed after "
            << std::fixed << std::setprecision(1) << chase.raceSeconds << " s of race time\n"
            << std::defaultfloat;
    }
    if (races.EnemyCrashes() > 0) {
        out << "lanechase: " << races.EnemyCrashes() << " enemy cars crashed\n";
    }
    for (const RaceWatch::Payment& paid : races.Payments()) {
        out << "lanechase: level " << paid.level << " (" << (paid.chase ? "chase" : "race") << ", "
            << std::fixed << std::setprecision(1) << paid.raceSeconds << " s): paid " << paid.reward
            << " coins, " << paid.coins << " in all\n"
            << std::defaultfloat;
    }
    int exitCode = failed ? 1 : 0;
    // A window kept the error screen up until it was closed; either way the run failed.
    if (game::GameFailure::HasFailed()) {
        err << "lanechase: the game stopped: " << game::GameFailure::Message() << "\n";
        exitCode = 1;
    }
    for (const std::string& name : actions.names) {
        err << "lanechase: console action '" << name << "' was never registered\n";
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace app
