/*
 * Plays the game frame by frame on a scratch copy of its content and checks the way from one level
 * to the next: what the unload takes down, which record the next load reads, what the player sees
 * meanwhile and how a failed load ends. Most tests bring level one up with StartLevelOne, enter an
 * unload node directly and then run frames until the wanted node is the running one. Callbacks
 * installed in SetUp fill the errors and closedForms lists, which the tests compare at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/ui/Image.h"
#include "framework/event/EventComponent.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelContentSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/events/FormEvents.h"
#include "game/kernel/GameFailure.h"
#include "game/level/LevelRoadContentLoadSystem.h"
#include "game/level/LevelSceneLoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/level/LoadNextLevelNode.h"
#include "game/level/UnloadChaseLevelNode.h"
#include "game/level/UnloadNormalLevelNode.h"
#include "game/report/ReportEventSystem.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadEntity.h"
#include "game/road/RoadSystem.h"
#include "game/ui/forms/BlackForm.h"
#include "tests/game/ShippedGameFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The shipped game on a copy of its content that also has a level 5, the first level the
// content loops back to; it is level 3's roads in level 2's scene, so its record is told apart
// from every other.
class LevelLoopTest : public testing::ShippedGameFixture {
protected:
    // The base set-up runs first, since the copy goes into folder. The whole tree is copied
    // because the tests add and delete content files, which must not touch the source assets.
    void SetUp() override {
        ShippedGameFixture::SetUp();
        contentRoot = folder / "content";
        fs::copy(fs::path(LANECHASE_SOURCE_ROOT) / "assets", contentRoot,
                 fs::copy_options::recursive);
        const fs::path levels = contentRoot / "Game/Setting/LevelSettings";
        engine::Json loopLevel = ReadJson(levels / "3.asset");
        loopLevel["data"]["sceneName"] = "Level/Dusk";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the record is complete before a load can read it.
        std::ofstream(levels / "5.asset") << loopLevel.dump(2);
        // Nothing has loaded yet: the first frame runs after this.
        engine::AssetDatabase::Instance().SetRoot(contentRoot);
        // Both this handler and the failure listener capture the fixture and append to the same
        // errors list, so one check on that list covers both routes. TearDown has to drop them
        // before the fixture is destroyed.
        engine::AsyncScheduler::SetUnobservedExceptionHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        });
        // A failed load stops the game through GameFailure; anything else that escapes a
        // routine lands in the unobserved handler above.
        GameFailure::ResetForTests();
        GameFailure::SetListener([this](const std::string& message) { errors.push_back(message); });
        Framework::EventComponent()->Subscribe(
            OnFormClosedEventArgs::UniqueId(),
            framework::EventComponent::Handler::Create<&LevelLoopTest::OnFormClosed>(this));
    }
    void TearDown() override {
        engine::AsyncScheduler::SetUnobservedExceptionHandler(nullptr);
        GameFailure::ResetForTests();
        ShippedGameFixture::TearDown();
    }

    static engine::Json ReadJson(const fs::path& file) {
        std::ifstream in(file);
        return engine::Json::parse(in);
    }

    // Looks at the running node after each frame, so at least one frame runs even if the node is
    // already there, and it stops on the first frame that shows it. The typeid comparison wants
    // the exact class; a node derived from Node does not count. False means that maxFrames frames
    // passed without it.
    template <typename Node>
    bool RunUntilNode(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            RunFrame();
            const ProcedureNodeBase* node = GameProcedure::RunningNode();
            if (node != nullptr && typeid(*node) == typeid(Node)) {
                return true;
            }
        }
        return false;
    }

    // Level 1 loaded and its race under way: the control screen open and the clock running.
    void StartLevelOne() {
        ASSERT_TRUE(RunUntilTutorial(1200));
        UIUtility::OpenForm(UIFormType::ControlForm());
        // The form may need some frames to open, so this waits for up to 30 of them and leaves the
        // verdict to the assertions below.
        for (int i = 0; i < 30 && !UIUtility::IsFormOpened(UIFormType::ControlForm()); ++i) {
            RunFrame();
        }
        ASSERT_TRUE(UIUtility::IsFormOpened(UIFormType::ControlForm()));
        ASSERT_TRUE(UIUtility::IsFormOpened(UIFormType::CarIndicatorForm()));
        // No racing node is entered here, so the clock is created by hand. Without it, the later
        // check that the unload removed the timer system would hold for the wrong reason.
        SystemBase::New<LevelTimerSystem>()->StartWatch();
        // Drops whatever closed while the level was loading, so that the list holds only what
        // closes from here on.
        closedForms.clear();
    }

    // Keeps only the four level screens, in the order they closed; the loading screen and the
    // black mask also close during a level change and would blur the comparison. The cast relies
    // on the handler being subscribed under the id of OnFormClosedEventArgs alone.
    void OnFormClosed(void*, framework::GameEventArgs& e) {
        const int type = static_cast<OnFormClosedEventArgs&>(e).ClosedFormType();
        for (const int level : {UIFormType::ControlForm(), UIFormType::CoinForm(),
                                UIFormType::EvaluationForm(), UIFormType::CarIndicatorForm()}) {
            if (type == level) {
                closedForms.push_back(type);
            }
        }
    }

    // Gives 0 when the form is missing, has no image or has its image disabled, so 0 means that
    // nothing covers the screen, however that came about.
    static float MaskAlpha() {
        const auto* mask = UIUtility::GetForm<BlackForm>(UIFormType::BlackForm());
        const engine::Image* image = mask != nullptr ? mask->BlackImage() : nullptr;
        return image != nullptr && image->Enabled() ? image->Color().a : 0.0f;
    }

    // What a player sees of the load in this frame: the mask (black, or lifted at least a
    // little), the loading screen, and what the game has counted and reported by then. How far
    // a fade gets depends on how long the load takes, so a fading mask counts as lifted.
    static std::string Frame() {
        // An alpha of 0.995 reads as black, while 0.6 and 0 both read as lifted.
        std::string state = MaskAlpha() >= 0.99f ? "black" : "lifted";
        if (UIUtility::IsFormOpened(UIFormType::LoadingForm())) {
            state += "+loading";
        }
        state += " level " + std::to_string(GameDataSystem::Get()->CurrentLevel());
        if (!ReportEventSystem::Get()->LevelLoadingTimes().empty()) {
            state += " reported";
        }
        return state;
    }

    fs::path contentRoot;
    std::vector<std::string> errors;
    // Closed level screens in closing order, duplicates included.
    std::vector<int> closedForms;
};

TEST_F(LevelLoopTest, AnUnloadLeavesOnlyTheLongLivedLevelSystemsBehindTheBlackMask) {
    StartLevelOne();
    // The car, roads and container are fetched now because their systems are gone after the unload
    // and could no longer be asked. The road list is a copy for the same reason; the entities
    // themselves are still read at the end.
    const PlayerCarEntity* car = LevelCarSystem::Get()->PlayerCar();
    const std::list<RoadEntity*> roads = RoadSystem::Get()->AllRoadEntities();
    const RoadContentContainerEntity* targets =
        LevelRoadContentLoadSystem::Get()->TargetCarContainer();
    ASSERT_NE(targets, nullptr);

    GameProcedure::Current()->EnterNodeForTests(std::make_unique<UnloadChaseLevelNode>());
    // Ten frames stop in the middle of the fade-in, where the mask is partly opaque and the level
    // must still be whole.
    for (int i = 0; i < 10; ++i) {
        RunFrame();
    }
    EXPECT_GT(MaskAlpha(), 0.0f);
    EXPECT_LT(MaskAlpha(), 1.0f);
    EXPECT_NE(LevelCarSystem::Get(), nullptr) << "nothing goes before the screen is black";
    EXPECT_THAT(closedForms, IsEmpty());

    ASSERT_TRUE(RunUntilNode<LoadNextLevelNode>(60));
    // The fade is over; the mask's tween may have a last sliver to go.
    EXPECT_GT(MaskAlpha(), 0.99f);
    // The node changes before all effects of the unload are necessarily visible, so one more frame
    // runs before the closed screens and systems are checked.
    RunFrame();
    EXPECT_THAT(closedForms, ElementsAre(UIFormType::ControlForm(), UIFormType::CoinForm(),
                                         UIFormType::CarIndicatorForm()))
        << "the evaluation screen is not open, so it is skipped";
    EXPECT_EQ(LevelRoadContentLoadSystem::Get(), nullptr);
    EXPECT_EQ(RoadSystem::Get(), nullptr);
    EXPECT_EQ(LevelCarSystem::Get(), nullptr);
    EXPECT_EQ(LevelCameraSystem::Get(), nullptr);
    EXPECT_EQ(LevelTimerSystem::Get(), nullptr);
    EXPECT_NE(LevelContentSettingSystem::Get(), nullptr);
    EXPECT_NE(LevelSceneLoadSystem::Get(), nullptr);
    // Each removal hid what its system showed.
    EXPECT_FALSE(car->Available());
    EXPECT_FALSE(targets->Available());
    for (const RoadEntity* road : roads) {
        EXPECT_FALSE(road->Available());
    }
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(LevelLoopTest, UnloadingANormalLevelWithoutItsIndicatorScreenRunsThrough) {
    StartLevelOne();
    UIUtility::CloseForm(UIFormType::CarIndicatorForm());
    RunFrame();
    // The indicator screen was closed by the test itself; its event is dropped so that the list
    // shows only what the unload closes.
    closedForms.clear();
    GameProcedure::Current()->EnterNodeForTests(std::make_unique<UnloadNormalLevelNode>());
    ASSERT_TRUE(RunUntilNode<LoadNextLevelNode>(60));
    RunFrame();
    EXPECT_THAT(closedForms, ElementsAre(UIFormType::ControlForm(), UIFormType::CoinForm()));
    EXPECT_EQ(LevelCarSystem::Get(), nullptr);
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(LevelLoopTest, AFailedNextLevelLoadReachesTheErrorHandlerAndStopsThere) {
    StartLevelOne();
    // Level one is already loaded, so only the coming load misses its record: the counter goes
    // from 1 to 2, and 2.asset is the file it asks for.
    fs::remove(contentRoot / "Game/Setting/LevelSettings/2.asset");
    GameProcedure::Current()->EnterNodeForTests(std::make_unique<UnloadChaseLevelNode>());
    ASSERT_TRUE(RunUntilNode<LoadNextLevelNode>(60));
    // Many frames pass after the failure on purpose. The matcher below accepts exactly one error,
    // so a load that was retried or reported again in a later frame would fail the test.
    for (int i = 0; i < 120; ++i) {
        RunFrame();
    }
    EXPECT_THAT(errors, ElementsAre(HasSubstr("Assets/Game/Setting/LevelSettings/2.asset")));
    ASSERT_NE(GameProcedure::RunningNode(), nullptr);
    // The node neither moves on nor falls back: it keeps running with the loading screen open, and
    // no loading time is recorded for a load that did not finish.
    EXPECT_EQ(typeid(*GameProcedure::RunningNode()), typeid(LoadNextLevelNode));
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::LoadingForm()));
    EXPECT_TRUE(ReportEventSystem::Get()->LevelLoadingTimes().empty());
}

TEST_F(LevelLoopTest, ALevelWithOpponentsCannotLoadWithoutTheIndicatorForm) {
    // No frame has run yet, so the very first load already lacks the prefab and the tutorial is
    // never reached.
    fs::remove(contentRoot / "Game/UI/Form/CarIndicatorForm.prefab");
    EXPECT_FALSE(RunUntilTutorial(600));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("Assets/Game/UI/Form/CarIndicatorForm.prefab")));
    EXPECT_NE(LevelCameraSystem::Get(), nullptr) << "the screens open after the level itself";
}

// One row of the table: the number of levels the game is told it has, and the level and record
// file expected after advancing from level 1.
struct CounterCase {
    const char* name;
    int maxLevelCount;
    // The looping content level after the load.
    int level;
    const char* record;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CounterCase; otherwise failures print the raw bytes of the struct.
void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.name;
}

// LevelLoopTest is already a test class, so only the parameter interface is added; TestWithParam
// would bring in the Test base a second time.
class LevelLoopCounterTest : public LevelLoopTest,
                             public ::testing::WithParamInterface<CounterCase> {};

TEST_P(LevelLoopCounterTest, TheNextLevelLoadsTheRecordOfTheAdvancedContentLevel) {
    const CounterCase& c = GetParam();
    StartLevelOne();
    GameDataSystem* data = GameDataSystem::Get();
    ASSERT_EQ(data->CurrentLevel(), 1);
    const int maxLevelCount = c.maxLevelCount;
    // Set before the unload starts, because the level advances during the load that follows and is
    // measured against this limit. The lambda holds its own copy of the number.
    data->SetMaxLevelCountSource([maxLevelCount] { return maxLevelCount; });

    GameProcedure::Current()->EnterNodeForTests(std::make_unique<UnloadChaseLevelNode>());
    ASSERT_TRUE(RunUntilNode<LoadNextLevelNode>(60));
    ASSERT_TRUE(RunUntilTutorial(1200));

    EXPECT_EQ(data->Level(), c.level);
    EXPECT_EQ(data->CurrentLevel(), 2) << "advanced once";
    // Both the scene and the roads are compared because 5.asset shares its scene with level 2 and
    // its roads with level 3; either one alone could not tell the records apart.
    const engine::Json expected =
        ReadJson(contentRoot / "Game/Setting/LevelSettings" / c.record)["data"];
    const LevelContentSetting* loaded = LevelContentSettingSystem::Get()->LevelContentSetting();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->SceneName(), expected["sceneName"].get<std::string>());
    EXPECT_EQ(loaded->MainRoadIds(), expected["mainRoadIds"].get<std::vector<std::int32_t>>());
    EXPECT_EQ(LevelSceneLoadSystem::Get()->LoadedSceneName(),
              std::optional<std::string>(loaded->SceneName()));

    const ReportEventSystem* report = ReportEventSystem::Get();
    // The first load was counted as a login report, so this list holds the second load alone.
    ASSERT_EQ(report->LevelLoadingTimes().size(), 1u);
    EXPECT_EQ(report->LevelLoadingTimes()[0].level, 2) << "the ever-growing counter, advanced";
    EXPECT_GT(report->LevelLoadingTimes()[0].loadMilliSeconds, 0);
    EXPECT_EQ(report->LoginLoadingTimeReports(), 1) << "the first load's report only";

    // The whole sequence is pinned: a step that is skipped, repeated or out of order fails here.
    EXPECT_THAT(loadingProgress, ElementsAre(0, 10, 20, 44, 68, 76, 84, 100));
    ASSERT_NE(LevelCarSystem::Get(), nullptr);
    EXPECT_NE(LevelCarSystem::Get()->PlayerCar(), nullptr);
    EXPECT_NE(RoadSystem::Get(), nullptr);
    EXPECT_NE(LevelCameraSystem::Get(), nullptr);
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::CarIndicatorForm()))
        << "both levels have opponents";
    EXPECT_THAT(errors, IsEmpty());
}

// Advancing from 1 gives 2. With a limit of 20 that is a level of its own and loads 2.asset; with
// a limit of 1 it is past the end, so the content level becomes kLoopStartLevel and 5.asset is
// loaded, while the counter still says 2.
INSTANTIATE_TEST_SUITE_P(Counters, LevelLoopCounterTest,
                         ::testing::Values(CounterCase{"NextLevel", 20, 2, "2.asset"},
                                           CounterCase{"PastTheLastLevelTheContentLoops", 1,
                                                       GameDataSystem::kLoopStartLevel, "5.asset"}),
                         [](const ::testing::TestParamInfo<CounterCase>& info) {
                             return info.param.name;
                         });

TEST_F(LevelLoopTest, TheNextLevelLoadsBehindTheLoadingScreenAndReportsBeforeTheLastFade) {
    StartLevelOne();
    GameProcedure::Current()->EnterNodeForTests(std::make_unique<UnloadChaseLevelNode>());
    ASSERT_TRUE(RunUntilNode<LoadNextLevelNode>(60));
    // The first state is taken before another frame runs, so the black screen at level 1 is not
    // missed. After that a state is added only when it differs from the last one, which makes the
    // list independent of how many frames each stage takes.
    std::vector<std::string> frames{Frame()};
    for (int i = 0; i < 1200 && MaskAlpha() > 0.0f; ++i) {
        RunFrame();
        if (Frame() != frames.back()) {
            frames.push_back(Frame());
        }
    }
    EXPECT_THAT(frames, ElementsAre("black level 1",                    // the fade-in, awaited
                                    "lifted+loading level 2",           // advanced once shown
                                    "lifted+loading level 2 reported",  // loaded and reported
                                    "black+loading level 2 reported",   // the last fade-in
                                    "lifted level 2 reported"));        // screen closed
    // The loop also ends after 1200 frames; a mask still visible here would mean that it ran out
    // of frames instead of seeing the last fade finish.
    EXPECT_EQ(MaskAlpha(), 0.0f);
    ASSERT_NE(GameProcedure::RunningNode(), nullptr);
    EXPECT_EQ(typeid(*GameProcedure::RunningNode()), typeid(TutorialNode));
    EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
}  // namespace game
