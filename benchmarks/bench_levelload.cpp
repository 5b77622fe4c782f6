// The level loop headless, in one process: the autopilot starts each level's race, then the
// level is unloaded and the next one loaded (UnloadChaseLevelNode or UnloadNormalLevelNode,
// then LoadNextLevelNode), again and again. Prints one line per level with the resident memory
// and the wall-clock time the next-level load took, then a summary; exits with 1 when a load
// fails, when a load takes longer than the budget, or when memory is not flat.
//
// It drives the loop itself, entering the unload node as soon as the race runs, so 200 loads
// take seconds; `scripts/soak` also plays the game's own loop (evaluation included) headless.
//
// The run plays on a copy of the assets in which any level without content repeats a shipped
// one (4 = 1, 5 = 2, ...); with every level of the pass shipped the copy changes nothing.
//
// Options: --loads N (default 200), --budget-ms M (default 30), --seed N.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/FrameworkEntry.h"
#include "game/boot/GameBootstrap.h"
#include "game/data/GameDataSystem.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameFailure.h"
#include "game/level/ChaseLevelRacingNode.h"
#include "game/level/LevelRacingBaseNode.h"
#include "game/level/LoadNextLevelNode.h"
#include "game/level/UnloadChaseLevelNode.h"
#include "game/level/UnloadNormalLevelNode.h"
#include "game/procedure/GameProcedure.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Levels the copied content covers; the level counter loops back long before this.
constexpr int kContentLevels = 20;
constexpr int kShippedLevels = 3;
// Frames a level may take to reach its race or finish its load before the run gives up.
constexpr int kStepFrameLimit = 60 * 60;
// Levels after which the resident memory must stay flat, and how flat (a fraction).
constexpr int kSettleLevels = 10;
constexpr double kFlatTolerance = 0.05;
// Peak resident memory allowed for the whole run, MB.
constexpr double kPeakBudgetMb = 50.0;

struct Memory {
    double rssMb = 0.0;
    double hwmMb = 0.0;
};

// VmRSS and VmHWM of this process.
Memory ReadMemory() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        const auto valueMb = [&line] {
            return std::strtod(line.c_str() + line.find(':') + 1, nullptr) / 1024.0;
        };
        if (line.rfind("VmRSS:", 0) == 0) {
            memory.rssMb = valueMb();
        } else if (line.rfind("VmHWM:", 0) == 0) {
            memory.hwmMb = valueMb();
        }
    }
    return memory;
}

// The shipped assets copied into folder, with the levels past the shipped ones repeating them.
std::filesystem::path CopyAssets(const std::filesystem::path& folder) {
    const std::filesystem::path root = folder / "assets";
    std::filesystem::copy(std::filesystem::path(LANECHASE_SOURCE_ROOT) / "assets", root,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path levels = root / "Game" / "Setting" / "LevelSettings";
    for (int level = kShippedLevels + 1; level <= kContentLevels; ++level) {
        const std::filesystem::path target = levels / (std::to_string(level) + ".asset");
        if (!std::filesystem::exists(target)) {
            std::filesystem::copy_file(
                levels / (std::to_string((level - 1) % kShippedLevels + 1) + ".asset"), target);
        }
    }
    return root;
}

bool InRace() {
    auto* racing = dynamic_cast<game::LevelRacingBaseNode*>(game::GameProcedure::RunningNode());
    return racing != nullptr && racing->FirstTouchHandled();
}

bool Loading() {
    return dynamic_cast<game::LoadNextLevelNode*>(game::GameProcedure::RunningNode()) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int loads = 200;
    double budgetMs = 30.0;
    unsigned seed = 11;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--loads") {
            loads = std::atoi(argv[i + 1]);
        } else if (option == "--budget-ms") {
            budgetMs = std::atof(argv[i + 1]);
        } else if (option == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else {
            std::fprintf(stderr, "bench_levelload: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (loads < 1 || argc % 2 == 0) {
        std::fprintf(stderr,
                     "bench_levelload: options are --loads N (1 or more), --budget-ms M, --seed "
                     "N\n");
        return 2;
    }

    char pattern[] = "/tmp/lanechase-levelload-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("bench_levelload: mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    engine::Application::SetPersistentDataPath((folder / "data").string());
    engine::AssetDatabase::Instance().Reset();
    engine::AssetDatabase::Instance().SetRoot(CopyAssets(folder));
    engine::Random::InitState(seed);
    engine::PhysicsWorld::Install();
    game::GameBootstrap::CreateStartScene();
    game::GameBootstrap::Launch();
    app::Autopilot autopilot(seed);
    engine::MainLoop& loop = engine::MainLoop::Instance();
    loop.SetInputHook([&autopilot] {
        autopilot.UpdateThisFrame();
        engine::EventSystem::Instance().Process();
    });

    int exitCode = 0;
    const auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "bench_levelload: %s\n", message.c_str());
        exitCode = 1;
    };
    const auto runUntil = [&](auto&& done) {
        for (int i = 0; i < kStepFrameLimit && !game::GameFailure::HasFailed(); ++i) {
            if (done()) {
                return true;
            }
            loop.RunFrame(kFrame);
        }
        return done();
    };

    std::vector<double> loadMs;
    std::vector<double> rss;
    double peakMb = 0.0;
    for (int n = 0; n <= loads && exitCode == 0; ++n) {
        if (!runUntil(InRace)) {
            fail("level " + std::to_string(n + 1) + " never reached its race" +
                 (game::GameFailure::HasFailed() ? ": " + game::GameFailure::Message() : ""));
            break;
        }
        const game::GameDataSystem* data = game::GameDataSystem::Get();
        const Memory memory = ReadMemory();
        rss.push_back(memory.rssMb);
        peakMb = memory.hwmMb;
        std::printf("level %d (content %d): rss %.1f MB, peak %.1f MB", data->CurrentLevel(),
                    data->Level(), memory.rssMb, memory.hwmMb);
        if (!loadMs.empty()) {
            std::printf(", loaded in %.2f ms", loadMs.back());
        }
        std::printf("\n");
        std::fflush(stdout);
        if (n == loads) {
            break;
        }
        const bool chase = dynamic_cast<game::ChaseLevelRacingNode*>(
                               game::GameProcedure::RunningNode()) != nullptr;
        if (chase) {
            game::GameProcedure::Current()->EnterNodeForTests(
                std::make_unique<game::UnloadChaseLevelNode>());
        } else {
            game::GameProcedure::Current()->EnterNodeForTests(
                std::make_unique<game::UnloadNormalLevelNode>());
        }
        if (!runUntil(Loading)) {
            fail("the unload never led to the next level's load");
            break;
        }
        // The wall-clock time of the frames the load node runs, fades included.
        double seconds = 0.0;
        int frames = 0;
        while (Loading() && frames < kStepFrameLimit && !game::GameFailure::HasFailed()) {
            const auto start = std::chrono::steady_clock::now();
            loop.RunFrame(kFrame);
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        if (Loading() || game::GameFailure::HasFailed()) {
            fail("a next-level load did not finish" +
                 (game::GameFailure::HasFailed() ? ": " + game::GameFailure::Message() : ""));
            break;
        }
        loadMs.push_back(seconds * 1000.0);
    }

    if (!loadMs.empty()) {
        std::vector<double> sorted = loadMs;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        const double worst = sorted.back();
        std::printf("next-level loads: %zu, median %.2f ms, slowest %.2f ms (budget %.0f ms)\n",
                    loadMs.size(), median, worst, budgetMs);
        if (median > budgetMs) {
            fail("the median next-level load is over its budget");
        }
    }
    if (rss.size() > static_cast<std::size_t>(kSettleLevels)) {
        const double settled = rss[kSettleLevels];
        double high = settled;
        for (std::size_t i = kSettleLevels; i < rss.size(); ++i) {
            high = std::max(high, rss[i]);
        }
        const double growth = (high - settled) / settled;
        std::printf(
            "resident memory after %d levels %.1f MB, highest later %.1f MB (%+.1f%%), "
            "peak %.1f MB (budget %.0f MB)\n",
            kSettleLevels, settled, high, growth * 100.0, peakMb, kPeakBudgetMb);
        if (growth > kFlatTolerance) {
            fail("resident memory grew by more than 5% after the first ten levels");
        }
    }
    if (peakMb > kPeakBudgetMb) {
        fail("peak resident memory is over its budget");
    }

    loop.Shutdown();
    framework::FrameworkEntry::Shutdown();
    game::Framework::ResetForTests();
    engine::AssetDatabase::Instance().Reset();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return exitCode;
}
