// A chase level (level 1: three enemy cars and traffic) and a race level (level 2: three
// opponents and traffic) driven by the autopilot, headless: simulated frames per second, heap
// allocations and physics queries per steady frame of a whole game frame (input, physics,
// entities, systems, UI, tweens). A steady frame that allocates fails the run: it exits with 1
// and prints the call stacks of the first allocations.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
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
#include "game/level/ChaseLevelRacingNode.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelRacingBaseNode.h"
#include "game/level/NormalLevelRacingNode.h"
#include "game/procedure/GameProcedure.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames played after the race is under way before measuring: streaming, pools and caches
// reach their steady size.
constexpr int kWarmFrames = 300;
// Frames measured (25 s of play: the autopilot's chase of level 1 lasts about 33 s), then
// frames replayed with allocation tracing on.
constexpr int kMeasuredFrames = 1500;
constexpr int kTracedFrames = 300;

enum class LevelKind { Chase, Race };

const char* KindName(LevelKind kind) {
    return kind == LevelKind::Chase ? "chase" : "race";
}

// Set by a measurement whose steady frames allocated; main then fails the run.
bool steadyFrameAllocated = false;
// "--trace": the measured frames themselves are traced (their timing then means nothing), so
// every allocation of the measurement is named, not only those of the frames after it.
bool traceMeasuredFrames = false;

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

bool IsKind(LevelKind kind) {
    auto* running = game::GameProcedure::RunningNode();
    return kind == LevelKind::Chase
               ? dynamic_cast<game::ChaseLevelRacingNode*>(running) != nullptr
               : dynamic_cast<game::NormalLevelRacingNode*>(running) != nullptr;
}

void RunLevel(benchmark::State& state, LevelKind kind, int level) {
    LevelSession session(level);
    if (!session.DriveIntoTheRace()) {
        state.SkipWithError("the autopilot never got the race going");
        steadyFrameAllocated = true;
        return;
    }
    if (!IsKind(kind)) {
        state.SkipWithError(
            ("level " + std::to_string(level) + " is not a " + KindName(kind) + " level").c_str());
        steadyFrameAllocated = true;
        return;
    }
    if (auto* chase =
            dynamic_cast<game::ChaseLevelRacingNode*>(game::GameProcedure::RunningNode())) {
        state.counters["enemies"] = static_cast<double>(chase->EnemyCars().size());
    }
    engine::MainLoop& loop = engine::MainLoop::Instance();
    for (int i = 0; i < kWarmFrames; ++i) {
        loop.RunFrame(kFrame);
    }
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Instance();
    physics.ResetQueryCounts();
    long long frames = 0;
    if (traceMeasuredFrames) {
        bench::StartTracing();
    }
    const long long before = bench::allocationCount.load();
    for (auto _ : state) {
        loop.RunFrame(kFrame);
        ++frames;
    }
    const long long allocations = bench::allocationCount.load() - before;
    const engine::PhysicsWorld::QueryCounts queries = physics.Queries();
    const bool stillRacing = IsKind(kind);
    const double perFrame = 1.0 / static_cast<double>(frames > 0 ? frames : 1);
    state.counters["simulated_fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) * perFrame;
    state.counters["rays_per_frame"] = static_cast<double>(queries.rays) * perFrame;
    state.counters["overlaps_per_frame"] = static_cast<double>(queries.overlaps) * perFrame;
    state.counters["casts_per_frame"] = static_cast<double>(queries.boxCasts) * perFrame;
    state.counters["drags"] = session.Pilot().Drags();
    if (!stillRacing) {
        state.SkipWithError("the level ended while it was measured, so not every frame was play");
        steadyFrameAllocated = true;
        return;
    }
    if (allocations == 0) {
        return;
    }
    // Played on with tracing on, outside the timing, to name the code that allocated.
    if (!traceMeasuredFrames) {
        bench::StartTracing();
        for (int i = 0; i < kTracedFrames; ++i) {
            loop.RunFrame(kFrame);
        }
    }
    bench::StopTracing();
    std::fprintf(stderr, "bench_level: level %d (%s): %lld allocations in %lld steady frames\n",
                 level, KindName(kind), allocations, frames);
    bench::PrintTraces();
    // The figures above still print; the run fails at its end.
    steadyFrameAllocated = true;
}

// Measures one level in this process; the exit code for the child that runs it.
int RunOneLevel(LevelKind kind, int level, std::vector<char*> arguments) {
    const std::string name =
        std::string(kind == LevelKind::Chase ? "BM_ChaseLevelFrame" : "BM_RaceLevelFrame") +
        "/level:" + std::to_string(level);
    benchmark::RegisterBenchmark(
        name.c_str(), [kind, level](benchmark::State& state) { RunLevel(state, kind, level); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kMeasuredFrames);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::fflush(stderr);
    return steadyFrameAllocated ? 1 : 0;
}

int ParseLevel(const char* text) {
    const int level = std::atoi(text);
    return level >= 1 ? level : -1;
}
}  // namespace

// "--chase-level N" (default 1) and "--race-level N" (default 2) pick the levels measured, one
// benchmark each; "--level N" measures only level N, as a chase or a race by what it is;
// "--trace" names every allocation of the measured frames (and spoils their timing). The
// other options go to the benchmark library. Each run is a fixed 25 s of play.
int main(int argc, char** argv) {
    int chaseLevel = 1;
    int raceLevel = 2;
    int onlyLevel = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        int* target = nullptr;
        const char* value = nullptr;
        for (auto [name, slot] :
             {std::pair{"--level", &onlyLevel}, std::pair{"--chase-level", &chaseLevel},
              std::pair{"--race-level", &raceLevel}}) {
            const std::string option = name;
            if (argument == option && i + 1 < argc) {
                target = slot;
                value = argv[++i];
            } else if (argument.rfind(option + "=", 0) == 0) {
                target = slot;
                value = argv[i] + option.size() + 1;
            }
        }
        if (argument == "--trace") {
            traceMeasuredFrames = true;
            continue;
        }
        if (target == nullptr) {
            rest.push_back(argv[i]);
            continue;
        }
        *target = ParseLevel(value);
        if (*target < 1) {
            std::fprintf(stderr, "bench_level: %s needs a level number of 1 or more\n",
                         argument.c_str());
            return 2;
        }
    }
    std::vector<std::pair<LevelKind, int>> runs;
    if (onlyLevel > 0) {
        runs.emplace_back(onlyLevel == raceLevel ? LevelKind::Race : LevelKind::Chase, onlyLevel);
    } else {
        runs.emplace_back(LevelKind::Chase, chaseLevel);
        runs.emplace_back(LevelKind::Race, raceLevel);
    }
    // The game boots once per process, so each level plays in a child process of its own.
    int exitCode = 0;
    for (const auto& [kind, level] : runs) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("bench_level: fork");
            return 1;
        }
        if (child == 0) {
            std::_Exit(RunOneLevel(kind, level, rest));
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            exitCode = 1;
        }
    }
    if (exitCode != 0) {
        std::fprintf(stderr,
                     "bench_level: FAILED: a steady frame allocated or a level did not "
                     "play (see above)\n");
    }
    return exitCode;
}
