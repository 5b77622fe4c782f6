// Level 1 driven by the autopilot, headless: simulated frames per second and heap allocations
// per steady frame of a whole game frame (input, physics, entities, systems, UI, tweens).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "benchmarks/AllocationCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/FrameworkEntry.h"
#include "game/boot/GameBootstrap.h"
#include "game/kernel/Framework.h"
#include "game/level/LevelRacingBaseNode.h"
#include "game/procedure/GameProcedure.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Boots the shipped game into a throw-away save folder and lets the autopilot play until the
// race has had its first touch and runs at full speed.
class LevelSession {
public:
    LevelSession() {
        char pattern[] = "/tmp/lanechase-bench-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            folder_ = pattern;
        }
        engine::Application::SetPersistentDataPath(folder_.string());
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(std::filesystem::path(LANECHASE_SOURCE_ROOT) /
                                                  "assets");
        engine::PhysicsWorld::Install();
        game::GameBootstrap::CreateStartScene();
        game::GameBootstrap::Launch();
        app::Autopilot* pilot = &autopilot_;
        engine::MainLoop::Instance().SetInputHook([pilot] {
            pilot->UpdateThisFrame();
            engine::EventSystem::Instance().Process();
        });
    }
    ~LevelSession() {
        engine::MainLoop::Instance().Shutdown();
        framework::FrameworkEntry::Shutdown();
        game::Framework::ResetForTests();
        engine::AssetDatabase::Instance().Reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    // False when the race never started.
    bool DriveIntoTheRace() {
        for (int i = 0; i < 60 * 60; ++i) {
            engine::MainLoop::Instance().RunFrame(kFrame);
            auto* racing =
                dynamic_cast<game::LevelRacingBaseNode*>(game::GameProcedure::RunningNode());
            if (racing != nullptr && racing->FirstTouchHandled() &&
                engine::Time::TimeScale() >= 1.0f) {
                return true;
            }
        }
        return false;
    }

    const app::Autopilot& Pilot() const { return autopilot_; }

private:
    std::filesystem::path folder_;
    app::Autopilot autopilot_{11};
};

void BM_LevelOneAutopilotFrame(benchmark::State& state) {
    LevelSession session;
    if (!session.DriveIntoTheRace()) {
        state.SkipWithError("the autopilot never got the race going");
        return;
    }
    // Let streaming, pools and caches reach their steady size.
    for (int i = 0; i < 600; ++i) {
        engine::MainLoop::Instance().RunFrame(kFrame);
    }
    long long frames = 0;
    const long long before = bench::allocationCount.load();
    for (auto _ : state) {
        engine::MainLoop::Instance().RunFrame(kFrame);
        ++frames;
    }
    const long long allocations = bench::allocationCount.load() - before;
    state.counters["simulated_fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
    state.counters["drags"] = session.Pilot().Drags();
}
// One session per process: the game boots once, so the benchmark runs a fixed minute of play.
BENCHMARK(BM_LevelOneAutopilotFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
