// Level 1 (a chase) and level 2 (a race with opponents and traffic) driven by the autopilot,
// headless: simulated frames per second and heap allocations per steady frame of a whole game
// frame (input, physics, entities, systems, UI, tweens).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "game/data/GameDataSystem.h"
#include "game/kernel/Framework.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelRacingBaseNode.h"
#include "game/procedure/GameProcedure.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Boots the shipped game into a throw-away save folder and lets the autopilot play the given
// level until its race has had its first touch and runs at full speed.
class LevelSession {
public:
    explicit LevelSession(int level) : level_(level) {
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
        bool levelChosen = level_ <= 1;
        for (int i = 0; i < 60 * 60; ++i) {
            engine::MainLoop::Instance().RunFrame(kFrame);
            // A fresh save starts on level 1; the level is raised while the first load has only
            // just begun, before its settings are read.
            if (!levelChosen &&
                dynamic_cast<game::LevelFirstLoadNode*>(game::GameProcedure::RunningNode())) {
                if (game::GameDataSystem* data = game::GameDataSystem::Get()) {
                    while (data->CurrentLevel() < level_) {
                        data->IncreaseLevel();
                    }
                }
                levelChosen = true;
            }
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
    int level_;
    std::filesystem::path folder_;
    app::Autopilot autopilot_{11};
};

void RunLevel(benchmark::State& state, int level) {
    LevelSession session(level);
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
}  // namespace

// The game boots once per process, so a run measures one level: "--level N" (default 1, the
// first chase; 2 is the first race, with opponents and traffic), then the benchmark's own
// options. Each run is a fixed minute of play.
int main(int argc, char** argv) {
    int level = 1;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--level" && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else if (argument.rfind("--level=", 0) == 0) {
            level = std::atoi(argument.c_str() + 8);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (level < 1) {
        std::fprintf(stderr, "bench_level: --level needs a level number of 1 or more\n");
        return 2;
    }
    benchmark::RegisterBenchmark(("BM_LevelAutopilotFrame/level:" + std::to_string(level)).c_str(),
                                 [level](benchmark::State& state) { RunLevel(state, level); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(3600);
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
