/*
 * Boots the real game on a temporary copy of the shipped content, with one fault in the content or
 * the save, and checks that it stops on the fatal error screen. SetUp builds the copy, plants the
 * fault and launches; the test body then drives frames by hand until GameFailure reports, and
 * compares the message, the log, the running procedure node, the open form and the save file with
 * the case. The engine and framework state is global to the process, so TearDown resets it before
 * the next case starts.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "framework/core/FrameworkEntry.h"
#include "game/boot/GameBootstrap.h"
#include "game/boot/GameStartUpInitNode.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameFailure.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/FatalErrorForm.h"
#include "game/utility/ResourceUtility.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One row of kCases. The pointers refer to string literals, so a row owns nothing and can be
// copied freely by the test framework.
struct FailureCase {
    const char* name;
    // The save file's text (plain JSON, as the editor keeps it).
    const char* save;
    // A file of the copied content, relative to its Game folder, and what it is made to hold;
    // no file keeps the content as shipped, an empty text removes the file.
    const char* brokenFile;
    // May be null only when brokenFile is null too: SetUp builds a std::string from it as soon as
    // there is a file to break, and that is undefined for a null pointer.
    const char* brokenContent;
    // The message: starts with this.
    const char* message;
    // Where the flow stays.
    bool stopsAtStartUp;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// The real game on a copy of the shipped content with one fault planted, headless.
class StartUpFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/lanechase-failure-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // The recursive copy below creates assets/Game itself but not its parent, so the parent
        // has to exist first.
        fs::create_directories(folder / "assets");
        // The fault is planted in this copy, which leaves the source tree as shipped for the other
        // tests.
        fs::copy(fs::path(LANECHASE_SOURCE_ROOT) / "assets/Game", folder / "assets/Game",
                 fs::copy_options::recursive);
        const FailureCase& c = GetParam();
        if (c.brokenFile != nullptr) {
            const fs::path file = folder / "assets/Game" / c.brokenFile;
            if (std::string(c.brokenContent).empty()) {
                fs::remove(file);
            } else {
                std::ofstream(file) << c.brokenContent;
            }
        }
        fs::create_directories(folder / "data");
        // The temporary stream closes at the end of the statement, so the whole save is on disk
        // before the launch below.
        std::ofstream(folder / "data/save.dat") << c.save;
        engine::Application::SetPersistentDataPath((folder / "data").string());
        engine::Application::SetEditor(true);
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(folder / "assets");
        engine::PhysicsWorld::Instance().Reset();
        engine::PhysicsWorld::Install();
        GameBootstrap::CreateStartScene();
        GameBootstrap::Launch();
    }
    void TearDown() override {
        // The loop and the framework go first, while the assets and the folder they may still use
        // exist; the folder is deleted last.
        engine::MainLoop::Instance().Shutdown();
        framework::FrameworkEntry::Shutdown();
        Framework::ResetForTests();
        ResourceUtility::ResetForTests();
        engine::AssetDatabase::Instance().Reset();
        engine::PhysicsWorld::Instance().Reset();
        engine::Application::Reset();
        engine::Time::Reset();
        fs::remove_all(folder);
    }

    // Gives an empty text when the save cannot be opened, so a deleted save also fails the
    // comparison with the case's text.
    std::string SaveText() const {
        std::ifstream in(folder / "data/save.dat");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_P(StartUpFailureTest, TheGameStopsOnTheErrorScreenNamingTheFileAndTheProblem) {
    const FailureCase& c = GetParam();
    // SetUp has launched the game already, so this captures only what is logged from the first
    // frame on.
    engine::ScopedLogCapture log;
    // At most 300 frames of 1/60 s, which is 5 seconds of game time; the loop ends as soon as the
    // failure is reported.
    for (int i = 0; i < 300 && !GameFailure::HasFailed(); ++i) {
        engine::MainLoop::Instance().RunFrame(1.0f / 60.0f);
    }
    ASSERT_TRUE(GameFailure::HasFailed()) << log.Text();
    // rfind with position 0 can only match at the start, so this is a prefix test. It lets a case
    // leave the end of its message open, as those ending in "no such file (" do.
    EXPECT_EQ(GameFailure::Message().rfind(c.message, 0), 0u) << GameFailure::Message();
    EXPECT_NE(log.Text().find(std::string("error: the game cannot go on: ") + c.message),
              std::string::npos)
        << log.Text();
    // Nothing went to the unobserved-error handler: the failure was taken care of.
    EXPECT_EQ(log.Text().find("unobserved exception"), std::string::npos) << log.Text();

    // The flow does not go on, and the error screen shows the message.
    for (int i = 0; i < 30; ++i) {
        // Half a second more of game time, enough for a flow that wrongly went on to show itself
        // in the node check below.
        engine::MainLoop::Instance().RunFrame(1.0f / 60.0f);
    }
    const ProcedureNodeBase* node = GameProcedure::RunningNode();
    ASSERT_NE(node, nullptr);
    if (c.stopsAtStartUp) {
        // typeid of the dereferenced pointer gives the node's dynamic type, so a class derived
        // from the expected node would not pass.
        EXPECT_EQ(typeid(*node), typeid(GameStartUpInitNode));
    } else {
        EXPECT_EQ(typeid(*node), typeid(LevelFirstLoadNode));
    }
    auto* screen = UIUtility::GetForm<FatalErrorForm>(UIFormType::FatalErrorForm());
    ASSERT_NE(screen, nullptr) << log.Text();
    ASSERT_NE(screen->MessageText(), nullptr);
    // The form shows the message with line breaks put in, so the expected text goes through the
    // same wrapping.
    EXPECT_EQ(screen->MessageText()->GetText(),
              FatalErrorForm::WrapLines(GameFailure::Message(), FatalErrorForm::kMessageColumns));

    // The way out writes nothing: the save is as it was.
    engine::MainLoop::Instance().NotifyFocusChanged(false);
    engine::MainLoop::Instance().NotifyQuit();
    // Compared character by character: a save written again with one more key or other spacing
    // would fail.
    EXPECT_EQ(SaveText(), c.save);
}

// The first case breaks no file: its save asks for level 21, whose settings asset is not in the
// shipped content. The other saves name no level, and the second case relies on the game then
// loading level 1, since it is 1.asset that it damages. Faults in level settings surface in the
// level load node, the other two already in the start-up node.
const FailureCase kCases[] = {
    {"a level without settings", R"({"level": 21, "coin": 120})", nullptr, nullptr,
     "无法载入Assets/Game/Setting/LevelSettings/21.asset: no such file (", false},
    {"a broken level setting", R"({"coin": 120})", "Setting/LevelSettings/1.asset",
     R"({"type": "LevelContentSetting", "data": {"mainRoadIds": "1, 2"}})",
     "无法载入Assets/Game/Setting/LevelSettings/1.asset: /data/mainRoadIds: expected an array",
     false},
    {"a broken setting", R"({"coin": 120})", "Setting/RoadSetting.asset",
     R"({"type": "RoadSetting", "data": {"roadLaneCount": "five"}})",
     "无法载入Assets/Game/Setting/RoadSetting.asset: /data/roadLaneCount: expected an integer",
     true},
    // Before the UI groups and the UI system exist: the screen makes them.
    {"no variant setting", R"({"coin": 120})", "Variants/GameVariantSetting.asset", "",
     "无法载入Assets/Game/Variants/GameVariantSetting.asset: no such file (", true},
};

INSTANTIATE_TEST_SUITE_P(Faults, StartUpFailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces are dropped: "a broken setting" becomes
                             // "abrokensetting". Two cases must not end up with the same name
                             // after that.
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace game
