#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <stb/stb_image.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the real executable the way a person would, and reads what it prints. Unless a test
// names its own, the save goes to a scratch folder, never to the machine's real data folder.
// The game finds its assets above the folder it runs in first; workingFolder, when given,
// is where it runs, so a copy of the content there is the one it reads.
RunResult RunLanechase(const std::string& arguments, const std::string& workingFolder = "") {
    std::string options = arguments;
    if (options.find("--data-dir") == std::string::npos) {
        options += " --data-dir " + ::testing::TempDir() + "lanechase-e2e-data";
    }
    std::string command = std::string(LANECHASE_EXECUTABLE) + " " + options + " 2>&1";
    if (!workingFolder.empty()) {
        command = "cd '" + workingFolder + "' && " + command;
    }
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

TEST(LauncherTest, OptionsTheGameCannotRunWithExitWithTwoBeforeItStarts) {
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-options-" +
                               std::to_string(static_cast<long>(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/file") << "not a folder";
    struct Case {
        std::string arguments;
        std::string mentions;
    };
    const Case cases[] = {
        {"--headless --seconds inf", "'inf'"},
        {"--headless --seconds 40000000", "'40000000'"},
        {"--headless --seconds 0x10", "'0x10'"},
        {"--headless --data-dir ''", "--data-dir needs a folder, got ''"},
        {"--headless --data-dir " + folder + "/file", "'" + folder + "/file', which is a file"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunLanechase(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        // Refused before the game starts: not a frame ran.
        EXPECT_EQ(run.output.find("ran "), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(folder);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder of this process for one test: a data folder with a save, and room for a
// copy of the content.
class ScratchRun {
public:
    explicit ScratchRun(const std::string& name)
        : folder_(::testing::TempDir() + "lanechase-e2e-" + name + "-" +
                  std::to_string(static_cast<long>(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "/data");
    }
    ~ScratchRun() { std::filesystem::remove_all(folder_); }
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string DataDir() const { return folder_ + "/data"; }
    void WriteSave(const std::string& text) const {
        std::ofstream(DataDir() + "/save.dat", std::ios::binary) << text;
    }
    std::string Save() const { return ReadFile(DataDir() + "/save.dat"); }
    // A copy of the shipped content under Folder()/assets with one file replaced.
    void CopyContentWith(const std::string& file, const std::string& content) const {
        std::filesystem::create_directories(folder_ + "/assets");
        std::filesystem::copy(std::string(LANECHASE_SOURCE_ROOT) + "/assets/Game",
                              folder_ + "/assets/Game", std::filesystem::copy_options::recursive);
        std::ofstream(folder_ + "/assets/Game/" + file, std::ios::binary) << content;
    }

private:
    std::string folder_;
};

TEST(LauncherTest, AHeadlessRunThatCannotLoadItsLevelFailsNamingTheFileAndTheProblem) {
    struct Case {
        const char* name;
        const char* save;
        // A level setting replaced in a copy of the content; null plays the shipped content.
        const char* brokenLevel;
        std::string message;
    };
    const Case cases[] = {
        {"level21", R"({"level": 21, "coin": 120})", nullptr,
         "lanechase: the game stopped: 无法载入Assets/Game/Setting/LevelSettings/21.asset: no such "
         "file ("},
        {"brokenlevel", R"({"coin": 120})",
         R"({"type": "LevelContentSetting", "data": {"sceneName": "Level/Meadow",
             "mainRoadIds": [1, 2, "three"]}})",
         "lanechase: the game stopped: 无法载入Assets/Game/Setting/LevelSettings/1.asset: "
         "/data/mainRoadIds/2: expected an integer\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchRun scratch(c.name);
        scratch.WriteSave(c.save);
        std::string workingFolder;
        if (c.brokenLevel != nullptr) {
            scratch.CopyContentWith("Setting/LevelSettings/1.asset", c.brokenLevel);
            workingFolder = scratch.Folder();
        }
        const RunResult run = RunLanechase(
            "--headless --editor --frames 600 --data-dir " + scratch.DataDir(), workingFolder);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // It stops as soon as it fails, long before the frames are up.
        EXPECT_EQ(run.output.find("ran 600 frames"), std::string::npos) << run.output;
        EXPECT_EQ(scratch.Save(), c.save);
    }
}

TEST(LauncherTest, ASoundSetNamingAMissingClipStopsTheStartNamingFilePathAndClip) {
    const ScratchRun scratch("brokensound");
    const std::string save = R"({"coin": 120})";
    scratch.WriteSave(save);
    scratch.CopyContentWith("Setting/SoundResourceSet.asset",
                            R"({"type": "SoundResourceSet", "data": {"soundProperties": [
                                {"index": 0, "clip": "Assets/Game/Sound/EngineHum.wav",
                                 "isLoop": true},
                                {"index": 2, "clip": "Assets/Game/Sound/Gone.wav"}]}})");
    const RunResult run = RunLanechase(
        "--headless --editor --frames 600 --data-dir " + scratch.DataDir(), scratch.Folder());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("lanechase: the game stopped: "
                              "Assets/Game/Setting/SoundResourceSet.asset: "
                              "/data/soundProperties/1/clip: cannot load "
                              "Assets/Game/Sound/Gone.wav"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("ran 600 frames"), std::string::npos) << run.output;
    EXPECT_EQ(scratch.Save(), save);
}

TEST(LauncherTest, AWindowThatCannotLoadItsLevelShowsTheErrorScreenAndFails) {
    const ScratchRun scratch("window");
    const std::string save = R"({"level": 21})";
    scratch.WriteSave(save);
    const std::string shot = scratch.Folder() + "/error.png";
    const RunResult run = RunLanechase("--editor --frames 40 --screenshot " + shot +
                                       " --at-frame 30 --data-dir " + scratch.DataDir());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("lanechase: the game stopped: 无法载入Assets/Game/Setting/"
                              "LevelSettings/21.asset"),
              std::string::npos)
        << run.output;
    // The window kept running until its frames were up: the player could read the screen.
    EXPECT_NE(run.output.find("ran 40 frames"), std::string::npos) << run.output;
    EXPECT_EQ(scratch.Save(), save);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << run.output;
    const auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The dark background above the panel, the lighter panel in the middle.
    EXPECT_EQ(at(width / 2, height / 8), (std::array<int, 3>{0x0B, 0x0D, 0x12}));
    EXPECT_EQ(at(width / 2, height / 2 + height / 10), (std::array<int, 3>{0x1C, 0x21, 0x2C}));
    stbi_image_free(pixels);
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

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

double Distance(const Rgb& a, const Rgb& b) {
    const double dr = a.r - b.r;
    const double dg = a.g - b.g;
    const double db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

std::string Hex(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
    return text;
}

// "#RRGGBBAA" or "#RRGGBB" to its colour.
Rgb ParseColour(const std::string& text) {
    Rgb c;
    if (text.size() >= 7 && text[0] == '#') {
        c.r = std::stoi(text.substr(1, 2), nullptr, 16);
        c.g = std::stoi(text.substr(3, 2), nullptr, 16);
        c.b = std::stoi(text.substr(5, 2), nullptr, 16);
    }
    return c;
}

// The sky colour a shipped level scene sets, read from the scene file.
Rgb SceneSkyColour(const std::string& scene) {
    std::ifstream in(std::string(LANECHASE_SOURCE_ROOT) + "/assets/Game/Scene/Level/" + scene +
                     ".scene");
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    for (const nlohmann::json& object : json.value("objects", nlohmann::json::array())) {
        for (const nlohmann::json& component :
             object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "RenderEnvironment") {
                return ParseColour(component.value("skyColor", ""));
            }
        }
    }
    return {};
}

// What is not where it belongs in a composed frame of a race behind the player's car: the
// asphalt's dark grey filling the lower rows, the far field at the top fading into the
// scene's sky colour (the camera looks down, so the top rows are the fogged horizon), and the
// player's red car in the lower middle. Empty when the frame looks right.
std::vector<std::string> RaceFrameProblems(const unsigned char* pixels, int width, int height,
                                           const Rgb& sky) {
    const auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    };
    std::vector<std::string> problems;
    // Asphalt: nearly neutral and dark, but not black.
    long road = 0;
    long roadPixels = 0;
    Rgb roadSum;
    for (int y = height * 65 / 100; y < height * 95 / 100; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = at(x, y);
            ++roadPixels;
            const int high = std::max({c.r, c.g, c.b});
            const int low = std::min({c.r, c.g, c.b});
            const int mean = (c.r + c.g + c.b) / 3;
            if (high - low <= 24 && mean >= 15 && mean <= 110) {
                ++road;
                roadSum.r += c.r;
                roadSum.g += c.g;
                roadSum.b += c.b;
            }
        }
    }
    if (road * 10 < roadPixels * 6) {
        problems.push_back("the road's grey covers " + std::to_string(road * 100 / roadPixels) +
                           "% of the lower rows, not 60% or more");
    }
    const Rgb asphalt =
        road > 0 ? Rgb{static_cast<int>(roadSum.r / road), static_cast<int>(roadSum.g / road),
                       static_cast<int>(roadSum.b / road)}
                 : Rgb{0x2E, 0x30, 0x35};
    Rgb top;
    long topPixels = 0;
    for (int y = 0; y < std::max(height / 100, 1); ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = at(x, y);
            top.r += c.r;
            top.g += c.g;
            top.b += c.b;
            ++topPixels;
        }
    }
    top = Rgb{static_cast<int>(top.r / topPixels), static_cast<int>(top.g / topPixels),
              static_cast<int>(top.b / topPixels)};
    if (!(Distance(top, sky) < 120.0 && Distance(top, sky) < Distance(top, asphalt))) {
        problems.push_back("the top rows average " + Hex(top) + ", not near the sky " + Hex(sky) +
                           " (the road is " + Hex(asphalt) + ")");
    }
    // The player's body red, lit or in shade.
    long red = 0;
    for (int y = height * 40 / 100; y < height * 75 / 100; ++y) {
        for (int x = width / 4; x < width * 3 / 4; ++x) {
            const Rgb c = at(x, y);
            red += c.r > 150 && c.g < 90 && c.b < 100 ? 1 : 0;
        }
    }
    if (red < 1500) {
        problems.push_back("only " + std::to_string(red) +
                           " pixels of the player's red in the lower middle, not 1500 or more");
    }
    return problems;
}

TEST(LauncherTest, AFrameWithoutRoadSkyOrCarFailsThePictureCheck) {
    const std::vector<unsigned char> black(540 * 960 * 3, 0);
    EXPECT_EQ(RaceFrameProblems(black.data(), 540, 960, SceneSkyColour("Dusk")),
              (std::vector<std::string>{
                  "the road's grey covers 0% of the lower rows, not 60% or more",
                  "the top rows average #000000, not near the sky #F0875A (the road is #2E3035)",
                  "only 0 pixels of the player's red in the lower middle, not 1500 or more"}));
}

TEST(LauncherTest, AScreenshotOfTheComposedFrameShowsTheRoadTheSkyAndThePlayersCar) {
    // The race level in the dusk scene, well into the race: offscreen frames are 1/60 s long,
    // so the seed gives this very frame every run.
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-shot-" +
                               std::to_string(static_cast<long>(::getpid()));
    const std::string file = folder + ".png";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::remove(file.c_str());
    std::ofstream(folder + "/save.dat") << R"({"level": 2, "currentLevel": 2})";
    const RunResult run = RunLanechase(
        "--autoplay --seed 3 --editor --frames 401 --at-frame 400 "
        "--screenshot " +
        file + " --data-dir " + folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << run.output;
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    EXPECT_EQ(RaceFrameProblems(pixels, width, height, SceneSkyColour("Dusk")),
              std::vector<std::string>{})
        << file;
    stbi_image_free(pixels);
    std::filesystem::remove_all(folder);
    std::remove(file.c_str());
}

// The screenshots of two window runs with the same arguments, each from a fresh save so both
// start from the same state; checks each run's output with check.
std::array<std::string, 2> ScreenshotsOfTwoRuns(
    const std::string& name, const std::string& args, int atFrame,
    const std::function<void(const RunResult&)>& check) {
    const std::string base = ::testing::TempDir() + "lanechase-e2e-" + name + "-" +
                             std::to_string(static_cast<long>(::getpid()));
    std::array<std::string, 2> frames;
    for (int i = 0; i < 2; ++i) {
        const std::string folder = base + "-" + std::to_string(i);
        const std::string shot = folder + ".png";
        std::filesystem::remove_all(folder);
        std::remove(shot.c_str());
        const RunResult run = RunLanechase(args + " --frames " + std::to_string(atFrame + 1) +
                                           " --at-frame " + std::to_string(atFrame) +
                                           " --screenshot " + shot + " --data-dir " + folder);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        check(run);
        std::ifstream in(shot, std::ios::binary);
        frames[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove_all(folder);
        std::remove(shot.c_str());
    }
    return frames;
}

TEST(LauncherTest, AnOffscreenWindowStepsFixedFramesSoASeedRepeatsThePicture) {
    // Without --frame-time: the offscreen driver alone makes the frames 1/60 s long.
    const auto frames =
        ScreenshotsOfTwoRuns("offscreen", "--autoplay --seed 3", 400, [](const RunResult& run) {
            // 401 frames of 1/60 s, whatever the machine's speed.
            EXPECT_NE(run.output.find("ran 401 frames (6.68"), std::string::npos) << run.output;
        });
    EXPECT_FALSE(frames[0].empty());
    EXPECT_TRUE(frames[0] == frames[1]) << "the two frames differ";
}

TEST(LauncherTest, AScreenshotNeedsTheRenderer) {
    const RunResult run = RunLanechase("--headless --frames 5 --screenshot x.png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--screenshot needs the renderer"), std::string::npos) << run.output;
}

TEST(LauncherTest, AQualityLevelBeyondTheConfiguredOnesExitsWithTwo) {
    const RunResult run = RunLanechase("--headless --frames 5 --quality 4");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--quality 4 is not a configured quality level (0 to 3)"),
              std::string::npos)
        << run.output;
}

TEST(LauncherTest, AForcedQualityLevelIsSavedSoTheNextRunStartsThere) {
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-quality-" +
                               std::to_string(static_cast<long>(::getpid()));
    std::filesystem::remove_all(folder);
    const auto savedLevel = [&folder] {
        std::ifstream in(folder + "/save.dat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find("\"QualityLevel\"");
        int level = -1;
        if (at != std::string::npos) {
            std::sscanf(text.c_str() + text.find(':', at) + 1, "%d", &level);
        }
        return level;
    };

    const RunResult forced =
        RunLanechase("--headless --editor --frames 30 --quality 1 --data-dir " + folder);
    EXPECT_EQ(forced.exitCode, 0) << forced.output;
    EXPECT_EQ(savedLevel(), 1);
    const RunResult next = RunLanechase("--headless --editor --frames 30 --data-dir " + folder);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(savedLevel(), 1);
    std::filesystem::remove_all(folder);
}

TEST(LauncherTest, ASlowFrameClockDegradesTheQualityForGood) {
    struct Case {
        const char* frameTime;
        const char* seconds;
        int savedLevel;
    };
    // 60 frames a second holds the best level; 40 falls short of the 55 that every level but
    // the last asks for, so each 8 s stretch below it steps one level down, and the last level
    // (320 wide, asking for 1) is where it stays.
    const Case cases[] = {{"0.0166667", "40", 0}, {"0.025", "12", 1}, {"0.025", "40", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frameTime) + " s frames for " + c.seconds + " s");
        const std::string folder = ::testing::TempDir() + "lanechase-e2e-clock-" +
                                   std::to_string(static_cast<long>(::getpid()));
        std::filesystem::remove_all(folder);
        const RunResult run =
            RunLanechase(std::string("--headless --autoplay --editor --seed 2 --seconds ") +
                         c.seconds + " --frame-time " + c.frameTime + " --data-dir " + folder);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(folder + "/save.dat");
        const std::string save((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(save.find("\"QualityLevel\": " + std::to_string(c.savedLevel)), std::string::npos)
            << save;
        std::filesystem::remove_all(folder);
    }
}

TEST(LauncherTest, AWindowRunWithAFrameClockRepeatsFrameForFrame) {
    const auto frames = ScreenshotsOfTwoRuns(
        "clock-window", "--autoplay --seed 1 --frame-time 0.0166667", 120, [](const RunResult&) {});
    EXPECT_FALSE(frames[0].empty());
    EXPECT_TRUE(frames[0] == frames[1]) << "the two frames differ";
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

// The frame a start-up line names, or -1 when the line is missing.
int FrameOfStartLine(const std::string& output, const std::string& line) {
    const std::size_t at = output.find("lanechase: " + line + " after ");
    if (at == std::string::npos) {
        return -1;
    }
    const std::size_t frame = output.find("(frame ", at);
    int number = -1;
    if (frame != std::string::npos) {
        std::sscanf(output.c_str() + frame, "(frame %d)", &number);
    }
    return number;
}

TEST(LauncherTest, TheStartIsTimedToTheFirstPopUpThatTakesATapAndToTheWaitForTheStart) {
    const RunResult run = RunLanechase("--headless --autoplay --seconds 20 --seed 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const int loaded = FrameOfStartLine(run.output, "first level loaded");
    const int interactive = FrameOfStartLine(run.output, "first interactive frame");
    const int waiting = FrameOfStartLine(run.output, "first level waits for its start");
    ASSERT_GT(loaded, 0) << run.output;
    // Level 1's tip pop-up takes the tap as soon as the load's black mask is gone; the level
    // waits for its start only once the autopilot has tapped the pop-up away.
    EXPECT_GT(interactive, loaded) << run.output;
    EXPECT_LT(interactive, loaded + 30) << run.output;
    EXPECT_GT(waiting, interactive + 60) << run.output;
}

TEST(LauncherTest, AWindowRunSaysItsFrameRateAndQualityLevel) {
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-rate-" +
                               std::to_string(static_cast<long>(::getpid()));
    std::filesystem::remove_all(folder);
    const RunResult run =
        RunLanechase("--autoplay --seed 1 --frames 300 --quality 3 --data-dir " + folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("lanechase: drew 300 frames in "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" a second from the first interactive frame; "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(" a second over the last "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" frames, at quality level 3\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("from the first interactive frame on, at most "), std::string::npos)
        << run.output;
    std::filesystem::remove_all(folder);
}

TEST(LauncherTest, HeadlessAutoplayFinishesTheRaceLevelAndThePlaceDependsOnTheRace) {
    // A player on level 2, the race against three opponents, with the save kept as plain JSON.
    // Each seed is a different race: every one ends in time, and they do not all end in the
    // same place, since the opponents are matched to the player's pace.
    std::vector<int> places;
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string folder = ::testing::TempDir() + "lanechase-e2e-race-" +
                                   std::to_string(static_cast<long>(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        {
            std::ofstream save(folder + "/save.dat");
            save << R"({"level": 2, "currentLevel": 2})";
        }
        // Long enough for any race of up to 90 s after the start, and over before level 3, the
        // last level with content, has been played too: the loop after it goes to level 5.
        const RunResult run =
            RunLanechase("--headless --autoplay --editor --seed " + std::to_string(seed) +
                         " --seconds 100 --data-dir " + folder);
        std::filesystem::remove_all(folder);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        float seconds = 0.0f;
        int place = 0;
        const std::size_t at = run.output.find("level 2: the race finished after");
        ASSERT_NE(at, std::string::npos) << run.output;
        ASSERT_EQ(std::sscanf(run.output.c_str() + at,
                              "level 2: the race finished after %f s of race time, in place %d",
                              &seconds, &place),
                  2)
            << run.output;
        EXPECT_GT(seconds, 30.0f) << run.output;
        EXPECT_LT(seconds, 90.0f) << run.output;
        EXPECT_GE(place, 1) << run.output;
        EXPECT_LE(place, 4) << run.output;
        places.push_back(place);
    }
    ASSERT_EQ(places.size(), 5u);
    EXPECT_NE(std::count(places.begin(), places.end(), places.front()), 5)
        << "every seed finished in place " << places.front();
}

TEST(LauncherTest, HeadlessAutoplayWinsTheFirstChaseFromBootAndSaysInHowLong) {
    // A fresh save: the first level, the chase.
    const std::string folder = ::testing::TempDir() + "lanechase-e2e-chase-" +
                               std::to_string(static_cast<long>(::getpid()));
    std::filesystem::remove_all(folder);
    const RunResult run =
        // Long enough for level 1, short of the next chase (level 3) ending as well.
        RunLanechase("--headless --autoplay --seed 3 --seconds 70 --data-dir " + folder);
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

// The coins a save's upgrade levels cost from level 1 on, by the shipped price table: going
// from level L to L + 1 costs row L.
int CoinsSpentOnUpgrades(const nlohmann::json& save) {
    std::ifstream in(std::string(LANECHASE_SOURCE_ROOT) + "/assets/Game/Table/UpgradePrice.csv");
    std::string line;
    std::getline(in, line);
    std::vector<int> prices;
    int id = 0;
    int price = 0;
    while (std::getline(in, line) && std::sscanf(line.c_str(), "%d,%d", &id, &price) == 2) {
        prices.push_back(price);
    }
    int spent = 0;
    for (const char* property : {"boostLevel", "damageLevel", "bonusLevel"}) {
        for (int level = 1; level < save.value(property, 1); ++level) {
            spent += prices.at(static_cast<std::size_t>(level - 1));
        }
    }
    return spent;
}

TEST(LauncherTest, HeadlessAutoplayPlaysFromAFreshSaveThroughTwoEvaluationsIntoLevelThree) {
    const ScratchRun scratch("levels");
    const RunResult run = RunLanechase(
        "--headless --autoplay --editor --seed 3 --seconds 140 "
        "--data-dir " +
        scratch.DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    struct Paid {
        int level = 0;
        std::string kind;
        float seconds = 0.0f;
        int reward = 0;
        int coins = 0;
    };
    std::vector<Paid> paid;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        Paid p;
        char kind[8] = {};
        if (std::sscanf(line.c_str(),
                        "lanechase: level %d (%7[a-z], %f s): paid %d coins, %d in all", &p.level,
                        kind, &p.seconds, &p.reward, &p.coins) == 5) {
            p.kind = kind;
            paid.push_back(p);
        }
    }
    // Level 1 is the first chase, level 2 the race; level 3 is under way when the time is up.
    ASSERT_EQ(paid.size(), 2u) << run.output;
    EXPECT_EQ(paid[0].level, 1);
    EXPECT_EQ(paid[0].kind, "chase");
    EXPECT_EQ(paid[1].level, 2);
    EXPECT_EQ(paid[1].kind, "race");
    // The shipped table's 100 and 125 coins with the fresh save's Bonus level 1.
    EXPECT_EQ(paid[0].reward, 102) << run.output;
    EXPECT_EQ(paid[1].reward, 128) << run.output;
    EXPECT_EQ(paid[0].coins, 102) << run.output;
    EXPECT_EQ(paid[1].coins, 230) << run.output;
    EXPECT_NE(run.output.find("level 1: every enemy car crashed after"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("level 2: the race finished after"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the autopilot collected 2 rewards"), std::string::npos)
        << run.output;

    const nlohmann::json save = nlohmann::json::parse(scratch.Save(), nullptr, false);
    ASSERT_TRUE(save.is_object()) << scratch.Save();
    EXPECT_EQ(save.value("level", 0), 3) << scratch.Save();
    EXPECT_EQ(save.value("currentLevel", 0), 3) << scratch.Save();
    // Level 3 opens the upgrades: whatever the autopilot bought there came out of the rewards.
    EXPECT_EQ(save.value("coin", -1) + CoinsSpentOnUpgrades(save), paid[1].coins) << scratch.Save();
    const float best = save.value("bestGamePassTime", 0.0f);
    EXPECT_NEAR(best, std::min(paid[0].seconds, paid[1].seconds), 0.051f) << scratch.Save();
}

}  // namespace
