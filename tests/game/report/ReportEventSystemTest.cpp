/*
 * Checks that each call on ReportEventSystem becomes one named event, with the default parameters
 * first and the call's own keys after them, and that the attribution and social clients receive
 * the same. The clients of the fixture keep events in memory, so a test makes a call and then
 * compares what arrived. Order matters in the setup: a save or a ReportSetting is put in place
 * before StartData, and the report system is created after it. Further tests use the EventWriter
 * directly for its errors: missing save data, a missing name and a repeated key.
 */
#include "game/report/ReportEventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "game/data/ReportSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/report/ReportEnvironment.h"
#include "game/report/ReportEventName.h"
#include "tests/game/report/ReportTestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// One operation: how it is called, the event it must send with its own keys and texts, and
// how many calls its accessor has kept.
struct OperationCase {
    const char* operation;
    std::function<void(ReportEventSystem&)> call;
    std::string eventName;
    // Only the operation's own keys, in the order they must be sent; the test puts the default
    // keys in front.
    Pairs parameters;
    // Wraps accessors of two kinds, plain counters and lists of records, so that one check fits
    // them all.
    std::function<std::size_t(const ReportEventSystem&)> kept;
};

std::vector<OperationCase> OperationCases() {
    using R = ReportEventSystem;
    // The values are picked to expose mistakes. 5000000000 does not fit in 32 bits, 0.1f shows
    // whether a float is widened before it is printed, and neighbouring arguments of
    // ReportLevelComplete differ, so swapping two of them fails. The position of the level varies
    // between operations: ReportLevelOperation takes it last, ReportEnemyHit first.
    return {
        {"ReportLoginLoadingTime",
         [](R& r) { r.ReportLoginLoadingTime(5000000000LL, 3); },
         "qx_Pub_Progress_StartLoading",
         {{"LoadTime", "5000000000"}, {"Level", "3"}},
         [](const R& r) { return static_cast<std::size_t>(r.LoginLoadingTimeReports()); }},
        {"ReportLevelLoadingTime",
         [](R& r) { r.ReportLevelLoadingTime(812, 4); },
         "qx_Pub_Progress_LevelLoading",
         {{"LoadTime", "812"}, {"Level", "4"}},
         [](const R& r) { return r.LevelLoadingTimes().size(); }},
        {"ReportLevelStart",
         [](R& r) { r.ReportLevelStart(6); },
         "qx_Pub_Progress_Start",
         {{"Level", "6"}},
         [](const R& r) { return r.LevelStarts().size(); }},
        {"ReportLevelOperation",
         [](R& r) { r.ReportLevelOperation(1.5f, 0.1f, 2); },
         "qx_Pri_Progress_Operation",
         {{"Operation_Times", "1.5"}, {"Operation_Result", "0.1"}, {"Level", "2"}},
         [](const R& r) { return r.LevelOperations().size(); }},
        {"ReportLevelComplete",
         [](R& r) { r.ReportLevelComplete(7, 58, 73, 4, 2, 5, 9, 3, 4, 2); },
         "qx_Pub_Progress_Result",
         {{"Level", "7"},
          {"Level_fps", "58"},
          {"Level_GameLength", "73"},
          {"Acceleration_Times", "4"},
          {"Hit_StaticObstalces", "2"},
          {"Hit_NPC", "5"},
          {"Hit_AI", "9"},
          {"BoostLevel", "3"},
          {"DamageLevel", "4"},
          {"BonusLevel", "2"}},
         [](const R& r) { return r.LevelCompletes().size(); }},
        {"ReportEvaluationComplete",
         [](R& r) { r.ReportEvaluationComplete(7, 120, 450); },
         "qx_Pub_Progress_Finish",
         {{"Level", "7"}, {"Level_Coin", "120"}, {"Sum_Coin", "450"}},
         [](const R& r) { return r.EvaluationCompletes().size(); }},
        {"ReportChaseTime",
         [](R& r) { r.ReportChaseTime(2.25f, 1); },
         "qx_Pri_Progress_Chase",
         {{"ChaseTime", "2.25"}, {"Level", "1"}},
         [](const R& r) { return r.ChaseTimes().size(); }},
        {"ReportEnemyHit",
         [](R& r) { r.ReportEnemyHit(1, 3, 0.75f); },
         "qx_Pri_Progress_Hit",
         {{"Level", "1"}, {"Hits_times", "3"}, {"Hit_interval", "0.75"}},
         [](const R& r) { return r.EnemyHits().size(); }},
        {"ReportGuide",
         [](R& r) { r.ReportGuide(1, 2); },
         "qx_Pri_Progress_Guide",
         {{"Level", "1"}, {"Step", "2"}},
         [](const R& r) { return r.GuideReports().size(); }},
        {"ReportGuide3",
         [](R& r) { r.ReportGuide3(2); },
         "qx_Pri_Progress_Guide3",
         {{"Rank", "2"}},
         [](const R& r) { return r.Guide3Ranks().size(); }},
        {"ReportProgressTap",
         [](R& r) { r.ReportProgressTap(5); },
         "qx_pri_Progress_Tap",
         {{"Level", "5"}},
         [](const R& r) { return r.ProgressTaps().size(); }},
        {"ReportProgressStart",
         [](R& r) { r.ReportProgressStart(5); },
         "qx_pub_Progress_Start",
         {{"Level", "5"}},
         [](const R& r) { return static_cast<std::size_t>(r.ProgressStartReports()); }},
        {"ReportUpgrade",
         [](R& r) { r.ReportUpgrade(9, PlayerPropertyType::Bonus, 2, 0); },
         "qx_pri_Progress_Upgrade",
         {{"Level", "9"}, {"UpgradeType", "Bonus"}, {"UpgradLevel", "2"}, {"Last_Coin", "0"}},
         [](const R& r) { return r.Upgrades().size(); }},
    };
}

using ReportEventSystemTest = ReportFixture;

class ReportOperationTest : public ReportFixture,
                            public ::testing::WithParamInterface<OperationCase> {};

TEST_P(ReportOperationTest, SendsItsEventWithTheDefaultsThenItsKeysToBothServices) {
    const OperationCase& c = GetParam();
    StartFresh();
    c.call(*report);

    ASSERT_EQ(attribution->Events().size(), 1u);
    const MemoryReportClient::Event& sent = attribution->Events()[0];
    EXPECT_EQ(sent.name, c.eventName);
    std::vector<std::string> keys = DefaultKeys();
    for (const auto& [key, value] : c.parameters) {
        keys.push_back(key);
    }
    // ElementsAreArray compares in order, so a missing, extra or misplaced key fails here, before
    // the values are looked at.
    EXPECT_THAT(KeysOf(sent.parameters), ElementsAreArray(keys));
    for (const auto& [key, value] : c.parameters) {
        const std::string* text = sent.parameters.Find(key);
        // Stops the test before a null pointer is dereferenced below.
        ASSERT_NE(text, nullptr) << key;
        EXPECT_EQ(*text, value) << key;
    }
    // The social client must hold exactly one event, equal to the attribution one in name and
    // parameters.
    EXPECT_THAT(social->Events(), ElementsAre(sent));
    EXPECT_EQ(c.kept(*report), 1u);
    // Sending ends the event, so the writer must not keep its name for the next flush.
    EXPECT_FALSE(report->Writer().CurrentEventName().has_value());
}

// The operation names double as test names, which GoogleTest requires to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EveryOperation, ReportOperationTest, ::testing::ValuesIn(OperationCases()),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST(ReportEventNameTest, TheNamesOfTheConstantsHoldTheServicesTexts) {
    // Case is part of a name: LevelStart and ProgressStart differ only in "Pub" against "pub", so
    // making the spelling uniform would merge two events into one.
    const Pairs names = {
        {ReportEventName::Register, "qx_Pub_Progress_Res"},
        {ReportEventName::StartLoadingTime, "qx_Pub_Progress_StartLoading"},
        {ReportEventName::LevelLoadingTime, "qx_Pub_Progress_LevelLoading"},
        {ReportEventName::LevelStart, "qx_Pub_Progress_Start"},
        {ReportEventName::LevelOperation, "qx_Pri_Progress_Operation"},
        {ReportEventName::LevelComplete, "qx_Pub_Progress_Result"},
        {ReportEventName::EvaluationComplete, "qx_Pub_Progress_Finish"},
        {ReportEventName::ChaseProgress, "qx_Pri_Progress_Chase"},
        {ReportEventName::EnemyHit, "qx_Pri_Progress_Hit"},
        {ReportEventName::Tutorial, "qx_Pri_Progress_Guide"},
        {ReportEventName::Tutorial3, "qx_Pri_Progress_Guide3"},
        {ReportEventName::ProgressTap, "qx_pri_Progress_Tap"},
        {ReportEventName::ProgressStart, "qx_pub_Progress_Start"},
        {ReportEventName::ProgressUpgrade, "qx_pri_Progress_Upgrade"},
    };
    for (const auto& [constant, text] : names) {
        EXPECT_EQ(constant, text);
    }
}

TEST_F(ReportEventSystemTest, TheDefaultsComeFromTheSaveTheBuildAndTheDevice) {
    // The save must be written before StartData, which is when it is read. It holds 3 launches,
    // and the report shows 4 because the present launch is counted as well.
    WriteSave(R"({"gameLaunchTimes": 3, "totalGameTime": 125, "variantName": "B"})");
    StartData();
    StartReports();
    report->ReportLevelStart(4);

    ASSERT_EQ(attribution->Events().size(), 1u);
    const ReportParameters& sent = attribution->Events()[0].parameters;
    EXPECT_EQ(*sent.Find("TotalLoginTimes"), "4");
    // The saved 125 seconds are sent with two decimals, although the save holds a whole number.
    EXPECT_EQ(*sent.Find("TotalGameLength"), "125.00");
    EXPECT_EQ(*sent.Find("Version"), ReportEnvironment::ApplicationVersion());
    EXPECT_TRUE(std::regex_match(*sent.Find("Version"), std::regex(R"(\d+\.\d+\.\d+)")))
        << *sent.Find("Version");
    EXPECT_EQ(*sent.Find("GameVariantName"), "B");
    EXPECT_EQ(*sent.Find("DeviceID"), kDeviceIdentifier);
}

TEST(ReportTextTest, TextsOfTheValues) {
    // The large values guard against a detour through floating point. 4294967295 is the largest
    // 32-bit unsigned number, which a float would round up to 4294967296; 9007199254740993 is 2^53
    // + 1, which a double cannot hold.
    EXPECT_EQ(ReportText::Seconds(0), "0.00");
    EXPECT_EQ(ReportText::Seconds(125), "125.00");
    EXPECT_EQ(ReportText::Seconds(4294967295u), "4294967295.00");
    EXPECT_EQ(ReportText::Integer(-30), "-30");
    EXPECT_EQ(ReportText::Integer(9007199254740993LL), "9007199254740993");
    // A float gets only the digits needed to tell it from its neighbours: 0.1f gives "0.1" and not
    // the 0.10000000149 of its value as a double, while a third needs eight digits. Whole numbers
    // have no decimal point.
    const std::vector<std::pair<float, std::string>> floats = {
        {0.0f, "0"},   {3.0f, "3"},       {0.5f, "0.5"},
        {0.1f, "0.1"}, {-2.75f, "-2.75"}, {1.0f / 3.0f, "0.33333334"}};
    for (const auto& [value, text] : floats) {
        EXPECT_EQ(ReportText::Float(value), text) << value;
    }
}

struct LaunchCase {
    const char* name;
    // The JSON of the save as it stands before this launch is counted.
    const char* save;
    bool computeShaders;
    // An empty list means that the launch must send no event at all.
    std::vector<std::string> registerTexts;  // ComputeShaderSupport of each register event
};

class ReportGameLaunchTest : public ReportFixture,
                             public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(ReportGameLaunchTest, RegistersOnTheFirstLaunchOnly) {
    const LaunchCase& c = GetParam();
    WriteSave(c.save);
    StartData();
    StartReports();
    const bool supports = c.computeShaders;
    // Set before ReportGameLaunch, which needs the answer while it builds the register event. The
    // lambda holds its own copy of the flag, so it does not depend on locals of the test.
    report->SetComputeShaderQuery([supports] { return supports; });

    report->ReportGameLaunch();

    std::vector<std::string> texts;
    for (const auto& event : attribution->EventsNamed("qx_Pub_Progress_Res")) {
        // ComputeShaderSupport must come after the five defaults, as the own keys of the other
        // events do.
        EXPECT_THAT(KeysOf(event.parameters),
                    ElementsAre("TotalLoginTimes", "TotalGameLength", "Version", "GameVariantName",
                                "DeviceID", "ComputeShaderSupport"));
        texts.push_back(*event.parameters.Find("ComputeShaderSupport"));
    }
    EXPECT_EQ(texts, c.registerTexts);
    EXPECT_EQ(attribution->Events(), social->Events());
    EXPECT_EQ(attribution->Events().size(), c.registerTexts.size()) << "no other event";
    // The call is counted even on later launches, where it sends nothing.
    EXPECT_EQ(report->GameLaunchReports(), 1);
}

// The saved count is one less than the launch being tested: "{}" has no count and gives the first
// launch, 1 gives the second and 9 the tenth. The last two cases use different shader answers, to
// show that support does not decide whether the event is sent.
INSTANTIATE_TEST_SUITE_P(
    Launches, ReportGameLaunchTest,
    ::testing::Values(LaunchCase{"FirstWithComputeShaders", "{}", true, {"1"}},
                      LaunchCase{"FirstWithout", "{}", false, {"0"}},
                      LaunchCase{"Second", R"({"gameLaunchTimes": 1})", true, {}},
                      LaunchCase{"Tenth", R"({"gameLaunchTimes": 9})", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportEventSystemTest, WithoutARendererTheDeviceReportsNoComputeShaders) {
    StartFresh();
    // No query is set here, so this covers the answer the system gives by itself.
    report->ReportGameLaunch();
    ASSERT_EQ(attribution->Events().size(), 1u);
    EXPECT_EQ(*attribution->Events()[0].parameters.Find("ComputeShaderSupport"), "0");
}

TEST_F(ReportEventSystemTest, AnUpgradeOfDamageToFourLeavingThirtyCoinsInLevelTwelve) {
    StartFresh();
    report->ReportUpgrade(12, PlayerPropertyType::Damage, 4, 30);

    ASSERT_EQ(social->Events().size(), 1u);
    const ReportParameters& sent = social->Events()[0].parameters;
    EXPECT_EQ(*sent.Find("Level"), "12");
    EXPECT_EQ(*sent.Find("UpgradeType"), "Damage");
    EXPECT_EQ(*sent.Find("UpgradLevel"), "4");
    EXPECT_EQ(*sent.Find("Last_Coin"), "30");
    // The record keeps the enum value, while the event carries its text.
    EXPECT_EQ(report->Upgrades(),
              (std::vector<ReportEventSystem::Upgrade>{{12, PlayerPropertyType::Damage, 4, 30}}));
    // 7 is cast in as a property type that has no text. The count below stays at 1, so the error
    // comes before anything reaches a client.
    EXPECT_THROW(report->ReportUpgrade(12, static_cast<PlayerPropertyType>(7), 1, 0),
                 std::out_of_range);
    EXPECT_EQ(social->Events().size(), 1u);
}

// The text of what the call throws, or "" when it throws nothing.
template <typename Exception>
std::string MessageOf(const std::function<void()>& call) {
    // Catches only Exception and types derived from it. Another type passes through and fails the
    // test, so an expected text also proves the type.
    try {
        call();
    } catch (const Exception& e) {
        // The text is copied into the returned string before the exception object is destroyed.
        return e.what();
    }
    return "";
}

TEST_F(ReportEventSystemTest, ReportingWithoutTheSaveDataIsAGameLogicError) {
    // StartData is left out on purpose. Creating the report system without it works; the error
    // comes with the first event, whether begun through the writer or through an operation.
    StartReports();
    const std::string needsData = "ReportEventSystem 需要 GameDataSystem";
    EXPECT_EQ(MessageOf<GameLogicException>([&] { report->Writer().StartWrite("x"); }), needsData);
    EXPECT_EQ(MessageOf<GameLogicException>([&] { report->ReportLevelStart(1); }), needsData);
    EXPECT_EQ(MessageOf<GameLogicException>([&] { report->ReportGameLaunch(); }), needsData);
    EXPECT_TRUE(attribution->Events().empty());
}

TEST_F(ReportEventSystemTest, AnEventWithoutANameIsNotSent) {
    StartFresh();
    const std::string noName = "无法发送事件,没有设置事件名称";
    EventWriter& writer = report->Writer();
    EXPECT_EQ(MessageOf<GameLogicException>([&] { writer.FlushEvent(); }), noName);
    // StartWrite takes the name without complaint, and the check is made in FlushEvent.
    writer.StartWrite("");
    EXPECT_EQ(MessageOf<GameLogicException>([&] { writer.FlushEvent(); }), noName);
    // A sent event is forgotten: flushing again has no name either.
    writer.StartWrite("qx_test");
    writer.FlushEvent();
    EXPECT_EQ(MessageOf<GameLogicException>([&] { writer.FlushEvent(); }), noName);
    // Of the four flushes only the one with a name got through, so the refused ones sent nothing.
    ASSERT_EQ(attribution->Events().size(), 1u);
    EXPECT_EQ(attribution->Events()[0].name, "qx_test");
}

TEST_F(ReportEventSystemTest, AKeyTwiceInOneEventIsAnError) {
    StartFresh();
    EventWriter& writer = report->Writer();
    writer.StartWrite("qx_test");
    writer.AddParameter("Level", "1");
    EXPECT_THROW(writer.AddParameter("Level", "2"), std::invalid_argument);
    // DeviceID was never added by this test: StartWrite has already put the defaults in, so their
    // keys are taken too.
    EXPECT_THROW(writer.AddParameter("DeviceID", "x"), std::invalid_argument);
    // StartWrite begins both dictionaries again.
    writer.StartWrite("qx_test");
    EXPECT_NO_THROW(writer.AddParameter("Level", "2"));
    // Each parameter goes into both dictionaries, so they stay equal even after the refused
    // additions and the restart.
    EXPECT_EQ(writer.AppsflyerValues(), writer.FacebookValues());
}

TEST_F(ReportEventSystemTest, TheAttributionClientStartsFirstWithTheAndroidKeyAndTheApplication) {
    ReportSetting setting;
    engine::ReadContext ctx("test", engine::ReadMode::Strict);
    // The two keys differ, so the test can tell which one was handed on.
    engine::ReadRecord(engine::Json{{"appsFlyerDevKeyIOS", "ios-key"},
                                    {"appsFlyerDevKeyAndroid", "android-key"},
                                    {"appsFlyerIosAppId", "ios-app"}},
                       setting, ctx);
    // Registered before the report system is created, because the clients passed to its
    // constructor are initialized during creation.
    SettingUtility::SetReportSetting(&setting);
    StartData();
    // Listed social first: the attribution service still starts first.
    std::vector<std::string> order;
    // Notes its service when it is initialized and ignores events, so the vector shows the order
    // of starting and nothing else.
    class OrderClient final : public IReportClient {
    public:
        OrderClient(ReportService service, std::vector<std::string>& order)
            : service_(service), order_(order) {}
        ReportService Service() const override { return service_; }
        void Initialize(const ReportClientSetup&) override {
            order_.emplace_back(ReportServiceName(service_));
        }
        void SendEvent(const std::string&, const ReportParameters&) override {}

    private:
        ReportService service_;
        std::vector<std::string>& order_;
    };
    ReportEventSystem::Clients clients;
    clients.push_back(std::make_unique<OrderClient>(ReportService::Social, order));
    clients.push_back(std::make_unique<OrderClient>(ReportService::Attribution, order));
    report = SystemBase::New<ReportEventSystem>(std::move(clients));
    // A client added to a running system is initialized at once, as its one recorded setup shows.
    // The system takes ownership, and the returned pointer is only for looking at the client.
    auto* lateAttribution =
        report->AddClient(std::make_unique<MemoryReportClient>(ReportService::Attribution));
    auto* lateSocial =
        report->AddClient(std::make_unique<MemoryReportClient>(ReportService::Social));
    // Cleared before the checks, because a failing ASSERT leaves the test early and would keep the
    // address of a local registered.
    SettingUtility::SetReportSetting(nullptr);

    // Only the two OrderClients write to this list; the late clients are of another type and do
    // not appear in it.
    EXPECT_THAT(order, ElementsAre("attribution", "social"));
    ASSERT_EQ(lateAttribution->Setups().size(), 1u);
    EXPECT_EQ(lateAttribution->Setups()[0].developerKey, "android-key");
    // The identifier comes from the environment of the application, not from the iOS one in the
    // setting.
    EXPECT_EQ(lateAttribution->Setups()[0].applicationId,
              ReportEnvironment::ApplicationIdentifier());
    EXPECT_FALSE(ReportEnvironment::ApplicationIdentifier().empty());
    ASSERT_EQ(lateSocial->Setups().size(), 1u);
    EXPECT_EQ(lateSocial->Setups()[0].developerKey, "");
    EXPECT_EQ(lateSocial->Setups()[0].applicationId, "");
}

}  // namespace
}  // namespace game::testing
