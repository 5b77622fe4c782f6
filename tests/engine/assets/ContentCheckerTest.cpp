/*
 * Checks the content checker, which reads a whole assets/Game folder strictly, builds its
 * templates without waking them and reports problems as lines of text. The tests go either through
 * Run, which covers arguments, printed lines and exit code, or through Check, which returns the
 * report directly. Small record and component types registered in SetUp give the JSON files
 * something to name. Several tests also compare the world's object count and a static awake
 * counter, to show that checking leaves no trace.
 */
#include "engine/assets/ContentChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace engine {
namespace {

// The record behind the settings files; a field missing from the JSON keeps the default given
// here.
struct CheckedSetting {
    int laneCount = 5;
    float laneWidth = 2.5f;
};

class CheckedVolume : public Component {};

class CheckedMover : public Behaviour {
public:
    CheckedVolume* volume = nullptr;
    AssetRef<SpriteAsset> icon;
    // Shared by all instances, so a test can tell whether anything woke even after the objects are
    // gone.
    static int awakeCount;

    // Ties JSON keys to members. In the JSON, volume is an "@" reference to an object that carries
    // the component, while icon is an asset path.
    static constexpr auto Fields() {
        return std::make_tuple(Field("volume", &CheckedMover::volume),
                               Field("icon", &CheckedMover::icon));
    }

protected:
    void Awake() override { ++awakeCount; }
};
int CheckedMover::awakeCount = 0;

}  // namespace

// A specialization must stand in a namespace that encloses the primary template, so the unnamed
// namespace is closed above and reopened below.
template <>
struct RecordFields<CheckedSetting> {
    static constexpr auto fields = std::make_tuple(Field("laneCount", &CheckedSetting::laneCount),
                                                   Field("laneWidth", &CheckedSetting::laneWidth));
};

namespace {

using testing::AssetTest;
using ::testing::ElementsAre;
using testing::TempAssetTree;

struct RunResult {
    // 0 means no problems, 1 means problems were found and 2 means the arguments were wrong.
    int exitCode;
    std::vector<std::string> lines;
    std::string err;
};

class ContentCheckerTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        RecordRegistry::Instance().Register<CheckedSetting>("CheckedSetting");
        ComponentRegistry::Instance().Register<CheckedMover>("CheckedMover");
        ComponentRegistry::Instance().Register<CheckedVolume>("CheckedVolume");
        // The counter is static and would otherwise carry over from an earlier test in the same
        // process.
        CheckedMover::awakeCount = 0;
    }

    // Calls the checker as a command line would, with the program name as argv[0], and splits its
    // output into lines.
    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "lanechase-content-check");
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            // These pointers lead into the strings of args, which must not change until the run is
            // over.
            argv.push_back(arg.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        // Braced initializers are evaluated from left to right, so the checker has finished before
        // err is read.
        RunResult result{
            checker.Run(static_cast<int>(argv.size()), argv.data(), out, err), {}, err.str()};
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            result.lines.push_back(line);
        }
        return result;
    }

    ContentChecker checker;
};

// The report names the file by its asset path and the field by its place in the JSON, not by the
// folder on disk.
TEST_F(ContentCheckerTest, NamesTheBrokenFieldAndFailsTheRun) {
    const RunResult result =
        Run({std::string(LANECHASE_SOURCE_ROOT) + "/tests/engine/assets/fixtures/checker/Game"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(
        result.lines,
        ElementsAre("Assets/Game/Setting/Broken.asset: /data/laneCount: expected an integer",
                    "content check: 1 problem in 2 files"));
}

TEST_F(ContentCheckerTest, AnEmptyTreePasses) {
    // The placeholder is neither counted as a file nor reported as an unknown kind.
    tree.Write(".gitkeep", "");
    const RunResult result = Run({tree.GameFolder().string()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.lines, ElementsAre("content check: 0 files, no problems"));
}

TEST_F(ContentCheckerTest, ReadsEveryKindStrictly) {
    struct Case {
        const char* file;
        const char* content;
        const char* problem;
    };
    // The part after the file name is a path into the JSON: /components/0/volume is the volume
    // field of the first component. "@Body" looks for a child named Body, while "@" alone means
    // the object itself.
    const Case cases[] = {
        {"Notes.md", "# notes", "Assets/Game/Notes.md: unknown kind of file \".md\""},
        {"Setting/Road.asset", R"({"type": "RoadSetting"})",
         "Assets/Game/Setting/Road.asset: /type: unknown record type \"RoadSetting\""},
        {"Car/A.prefab", R"({"components": [{"type": "BoxCollider"}]})",
         "Assets/Game/Car/A.prefab: /components/0/type: unknown component type \"BoxCollider\""},
        {"Car/B.prefab", R"({"components": [{"type": "CheckedMover", "volume": "@Body"}]})",
         "Assets/Game/Car/B.prefab: /components/0/volume: no object at \"@Body\""},
        // Only building the tree shows that the object has no such component.
        {"Car/C.prefab", R"({"components": [{"type": "CheckedMover", "volume": "@"}]})",
         "Assets/Game/Car/C.prefab: /components/0/volume: \"@\" has no CheckedVolume"},
        {"Car/D.prefab",
         R"({"components": [{"type": "CheckedMover", "icon": "Assets/Game/UI/Car.png"}]})",
         "Assets/Game/Car/D.prefab: /components/0/icon: missing asset Assets/Game/UI/Car.png"},
        {"Level/A.scene", R"({"objects": [], "lights": []})",
         "Assets/Game/Level/A.scene: /lights: unknown field"},
        {"UI/Car.png", "not a png", "Assets/Game/UI/Car.png: not a PNG file"},
        {"Material/Road.mat", R"({"lit": "yes"})",
         "Assets/Game/Material/Road.mat: /lit: expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh tree for each case keeps the count at one file and the report at one problem. It
        // is not the tree the database was rooted at in SetUp, so Check has to work from the
        // folder it is given.
        TempAssetTree single;
        single.Write(c.file, c.content);
        const ContentCheckReport report = checker.Check(single.GameFolder());
        EXPECT_EQ(report.fileCount, 1);
        EXPECT_THAT(report.problems, ElementsAre(c.problem));
    }
}

TEST_F(ContentCheckerTest, BuildingTemplatesWakesNothingAndLeavesNothing) {
    // An empty file is the single bad one here; the prefab, scene and table beside it must still
    // be read without complaint.
    tree.Write("UI/Car.png", "");
    // The child Body carries a CheckedVolume, so the reference resolves once the tree has been
    // built.
    tree.Write("Car/Player.prefab",
               R"({"components": [{"type": "CheckedMover", "volume": "@Body"}],
                   "children": [{"name": "Body", "components": [{"type": "CheckedVolume"}]}]})");
    tree.Write("Level/Road.scene",
               R"({"objects": [{"name": "Car", "components": [{"type": "CheckedMover"}]}]})");
    tree.Write("Table/Level.csv", "Id\n1\n");
    // Taken before the check, so that objects left behind by building would show as a difference.
    const std::size_t objects = World::Instance().ObjectCount();
    const ContentCheckReport report = checker.Check(tree.GameFolder());
    EXPECT_THAT(report.problems, ElementsAre("Assets/Game/UI/Car.png: not a PNG file"));
    EXPECT_EQ(report.fileCount, 4);
    EXPECT_EQ(CheckedMover::awakeCount, 0);
    EXPECT_EQ(World::Instance().ObjectCount(), objects);
}

TEST_F(ContentCheckerTest, RulesRunAfterTheFilesOnWhatReadCleanlyAndFailTheRun) {
    const std::string good =
        tree.Write("Setting/Good.asset", R"({"type": "CheckedSetting", "data": {"laneCount": 7}})");
    // The quoted "7" is a string, so this file fails the strict read and is kept from the rules.
    tree.Write("Setting/Broken.asset", R"({"type": "CheckedSetting", "data": {"laneCount": "7"}})");
    std::vector<std::string> seen;
    std::size_t problemsBefore = 0;
    checker.AddRule(
        "lanes", [&](const ContentRuleInput& content, std::vector<std::string>& problems) {
            seen = content.files;
            // Rules append to the list that already holds the file problems, so one entry is
            // present when this rule starts.
            problemsBefore = problems.size();
            for (const std::string& file : content.files) {
                std::vector<std::string> ignored;
                // Reads a separate copy owned by this unique_ptr, without a reference in the
                // database to give back.
                const std::unique_ptr<Asset> asset = AssetDatabase::Instance().ReadAsset(
                    file, SettingsAsset<CheckedSetting>::StaticType(), ReadMode::Strict, &ignored);
                // The cast holds because ReadAsset was asked for exactly this type.
                const auto& setting = static_cast<const SettingsAsset<CheckedSetting>&>(*asset);
                if (setting.Data().laneCount > 5) {
                    problems.push_back(file + ": /data/laneCount: " +
                                       std::to_string(setting.Data().laneCount) + " is above 5");
                }
            }
        });
    // A rule that adds nothing must not change the count or the output.
    checker.AddRule("quiet", [](const ContentRuleInput&, std::vector<std::string>&) {});

    const RunResult result = Run({tree.GameFolder().string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(
        result.lines,
        ElementsAre("Assets/Game/Setting/Broken.asset: /data/laneCount: expected an integer",
                    "Assets/Game/Setting/Good.asset: /data/laneCount: 7 is above 5",
                    "content check: 2 problems in 2 files"));
    EXPECT_THAT(seen, ElementsAre(good));
    EXPECT_EQ(problemsBefore, 1u);
}

TEST_F(ContentCheckerTest, ARuleThatThrowsIsReportedAndTheNextStillRuns) {
    tree.Write(".gitkeep", "");
    // The exception becomes a problem line of its own, carrying the rule's name and the message,
    // and the next rule still gets its turn.
    checker.AddRule("lanes", [](const ContentRuleInput&, std::vector<std::string>&) {
        throw std::runtime_error("no lanes");
    });
    checker.AddRule("width",
                    [](const ContentRuleInput& content, std::vector<std::string>& problems) {
                        problems.push_back("Assets/Game: width checked in " +
                                           content.gameFolder.filename().string());
                    });
    EXPECT_THAT(checker.Check(tree.GameFolder()).problems,
                ElementsAre("Assets/Game: rule lanes stopped: no lanes",
                            "Assets/Game: width checked in Game"));
}

TEST_F(ContentCheckerTest, BuildInactiveWakesNothingAndLeavesNothing) {
    const std::string path = tree.Write(
        "Car/Player.prefab", R"({"name": "Player", "components": [{"type": "CheckedMover"}],
                                 "children": [{"name": "Body", "position": [0, 0, 4]}]})");
    const auto* prefab = AssetDatabase::Instance().LoadAssetNow<Template>(path);
    const std::size_t objects = World::Instance().ObjectCount();
    std::string rootName;
    float bodyZ = 0.0f;
    // The built objects are gone when the call returns, so the visitor copies out what the checks
    // need.
    ContentChecker::BuildInactive(*prefab, [&](GameObject& root) {
        rootName = root.Name();
        bodyZ = root.GetTransform().GetChild(0)->Position().z;
    });
    EXPECT_EQ(rootName, "Player");
    EXPECT_FLOAT_EQ(bodyZ, 4.0f);
    // A visitor's exception reaches the caller, but the objects must be removed all the same; the
    // count below covers both calls.
    EXPECT_THROW(ContentChecker::BuildInactive(
                     *prefab, [](GameObject&) { throw std::runtime_error("visit failed"); }),
                 std::runtime_error);
    EXPECT_EQ(CheckedMover::awakeCount, 0);
    EXPECT_EQ(World::Instance().ObjectCount(), objects);
}

TEST_F(ContentCheckerTest, UsageErrorsExitWithTwo) {
    // Exists but is not named Game, so it gets past the folder check and fails the next one.
    std::filesystem::create_directories(tree.Root() / "Other");
    const std::string missing = (tree.Root() / "Nope").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{missing}, "is not a folder"},
        {{(tree.Root() / "Other").string()}, "is not an assets/Game folder"},
        {{"a", "b"}, "usage: lanechase-content-check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_THAT(result.err, ::testing::HasSubstr(c.message));
    }
    // Asking for help is not a usage error.
    EXPECT_EQ(Run({"--help"}).exitCode, 0);
}

}  // namespace
}  // namespace engine
