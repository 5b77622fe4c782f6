#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <stb/stb_image.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the real executable the way a person would, and reads what it prints. Unless a test
// names its own, the save goes to a scratch folder, never to the machine's real data folder.
RunResult RunLanechase(const std::string& arguments) {
    std::string options = arguments;
    if (options.find("--data-dir") == std::string::npos) {
        options += " --data-dir " + ::testing::TempDir() + "lanechase-e2e-data";
    }
    const std::string command = std::string(LANECHASE_EXECUTABLE) + " " + options + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(LauncherTest, HeadlessRunEndsAfterTheAskedFramesWithExitCodeZero) {
    const RunResult run = RunLanechase("--headless --frames 90 --seed 3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ran 90 frames (1.5 s)"), std::string::npos) << run.output;
}

TEST(LauncherTest, HeadlessSecondsAreSimulatedTime) {
    const RunResult run = RunLanechase("--headless --seconds 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ran 120 frames"), std::string::npos) << run.output;
}

TEST(LauncherTest, BadOptionsExitWithTwoAndNameTheOption) {
    const RunResult run = RunLanechase("--frames lots");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("'lots'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("usage: lanechase"), std::string::npos) << run.output;
}

TEST(LauncherTest, TheClearSaveActionRunsOnceTheGameHasStartedAndQuits) {
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-console";
    const RunResult run =
        RunLanechase("--headless --frames 600 --data-dir " + folder + " --console-action 清空存档");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The action quits the game long before the 600 frames are up.
    EXPECT_EQ(run.output.find("ran 600 frames"), std::string::npos) << run.output;
    EXPECT_EQ(std::system(("test -f " + folder + "/save.dat").c_str()), 0);
    std::system(("rm -rf " + folder).c_str());
}

TEST(LauncherTest, AConsoleActionThatNeverAppearsIsReported) {
    const RunResult run = RunLanechase("--headless --frames 5 --console-action Nothing");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("console action 'Nothing' was never registered"), std::string::npos)
        << run.output;
}

TEST(LauncherTest, AScreenshotOfTheComposedFrameIsWrittenAsAPortraitPng) {
    const std::string file = ::testing::TempDir() + "lanechase-e2e-shot.png";
    std::remove(file.c_str());
    const RunResult run = RunLanechase("--frames 5 --screenshot " + file + " --at-frame 3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0, channels = 0;
    ASSERT_NE(stbi_info(file.c_str(), &width, &height, &channels), 0) << run.output;
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    std::remove(file.c_str());
}

TEST(LauncherTest, AScreenshotNeedsTheRenderer) {
    const RunResult run = RunLanechase("--headless --frames 5 --screenshot x.png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--screenshot needs the renderer"), std::string::npos) << run.output;
}

TEST(LauncherTest, HeadlessAutoplayTapsThroughToTheRaceAndSteers) {
    const RunResult run = RunLanechase("--headless --autoplay --seconds 20 --seed 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The tip pop-up and the race's first touch are two taps; the drive needs steering.
    int taps = 0;
    int drags = 0;
    const std::size_t at = run.output.find("the autopilot tapped");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "the autopilot tapped %d times and steered %d",
                          &taps, &drags),
              2)
        << run.output;
    EXPECT_GE(taps, 2) << run.output;
    EXPECT_GE(drags, 1) << run.output;
}

TEST(LauncherTest, HeadlessAutoplayFinishesTheRaceLevelAndSaysInHowLong) {
    // A player on level 2, the race, with the save kept as plain JSON.
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-race-" +
                               std::to_string(static_cast<long>(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        std::ofstream save(folder + "/save.dat");
        save << R"({"level": 2, "currentLevel": 2})";
    }
    const RunResult run =
        RunLanechase("--headless --autoplay --editor --seed 3 --seconds 150 --data-dir " + folder);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    float seconds = 0.0f;
    const std::size_t at = run.output.find("level 2: the race finished after");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(
        std::sscanf(run.output.c_str() + at, "level 2: the race finished after %f s", &seconds), 1)
        << run.output;
    EXPECT_GT(seconds, 30.0f) << run.output;
    EXPECT_LT(seconds, 90.0f) << run.output;
}

TEST(LauncherTest, HeadlessAutoplayWinsTheFirstChaseFromBootAndSaysInHowLong) {
    // A fresh save: the first level, the chase.
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-chase-" +
                               std::to_string(static_cast<long>(::getpid()));
    std::filesystem::remove_all(folder);
    const RunResult run =
        RunLanechase("--headless --autoplay --seed 3 --seconds 150 --data-dir " + folder);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    float seconds = 0.0f;
    const std::size_t at = run.output.find("level 1: every enemy car crashed after");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "level 1: every enemy car crashed after %f s",
                          &seconds),
              1)
        << run.output;
    EXPECT_GT(seconds, 20.0f) << run.output;
    EXPECT_LT(seconds, 120.0f) << run.output;
    EXPECT_NE(run.output.find("lanechase: 3 enemy cars crashed"), std::string::npos) << run.output;
}

TEST(LauncherTest, HeadlessAutoplayOnTheUpgradeLevelSpendsTheCoinsAndTheSaveKeepsIt) {
    // A player arriving at the upgrade level with 330 coins, the save kept as plain JSON.
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-upgrade-" +
                               std::to_string(static_cast<long>(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        std::ofstream save(folder + "/save.dat");
        save << R"({"level": 3, "currentLevel": 3, "coin": 330})";
    }
    const RunResult run =
        RunLanechase("--headless --autoplay --editor --seed 4 --seconds 25 --data-dir " + folder);
    std::ifstream saved(folder + "/save.dat");
    std::stringstream text;
    text << saved.rdbuf();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json save = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(save.is_object()) << text.str();
    // The guide's Boost, then Damage and Bonus, the cheapest; 30 coins are not enough for more.
    EXPECT_EQ(save.value("boostLevel", 0), 2) << text.str();
    EXPECT_EQ(save.value("damageLevel", 0), 2) << text.str();
    EXPECT_EQ(save.value("bonusLevel", 0), 2) << text.str();
    EXPECT_EQ(save.value("coin", -1), 30) << text.str();
    EXPECT_TRUE(save.value("clickedForceGuideUpgrade", false)) << text.str();
    // The race started after the home screen: the autopilot steered in it.
    int taps = 0;
    int drags = 0;
    const std::size_t at = run.output.find("the autopilot tapped");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "the autopilot tapped %d times and steered %d",
                          &taps, &drags),
              2);
    EXPECT_GE(drags, 1) << run.output;
}

}  // namespace
