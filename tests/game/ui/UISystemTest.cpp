/*
 * Tests the UI system together with the real form manager, on form templates written to a
 * temporary asset tree. Opening takes two stages: the call marks the type as opening, and a later
 * frame delivers the instance, runs the callback and reports the event. Closing takes effect
 * within the call and may start the next queued form. The tests therefore check the state between
 * the call and the frame as well as after it, and sorting orders and plane distances are read from
 * the opened forms.
 */
#include "game/ui/UISystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIGroup.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/GameUIForm.h"
#include "tests/game/ui/UITestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class UISystemTest : public UIFixture {};

// Catches GameLogicException and nothing else, so another kind of exception still fails the test.
// A call that returns normally gives a text that matches none of the expected messages.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const GameLogicException& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(UISystemTest, OpenDeliversTheFormToTheCallbackAndOpensItWithTheCallersData) {
    std::string data = "caller";
    int calls = 0;
    system->OpenForm(
        TestFormType::A(), [&calls](GameUIFormLogic*) { ++calls; }, &data);
    // No frame has run yet, so the type counts as opening but not as opened, and the callback has
    // not been called.
    EXPECT_TRUE(system->IsFormOpenedOrOpening(TestFormType::A()));
    EXPECT_FALSE(system->IsFormOpened(TestFormType::A()));

    RunFrame();
    EXPECT_EQ(calls, 1);
    auto* form = system->GetForm<TestForm>(TestFormType::A());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(system->IsFormOpened(TestFormType::A()));
    EXPECT_EQ(form->opens, 1);
    // The address is compared, not the text: the pointer is passed through as it is, so the
    // caller's object has to live until the frame that opens the form.
    EXPECT_EQ(form->lastOpenUserData, &data);
    EXPECT_TRUE(form->Available());
    EXPECT_TRUE(form->GetGameObject().ActiveSelf());
    // The manager keeps it in the group of its layer, under a GameUIForm.
    ASSERT_NE(dynamic_cast<GameUIForm*>(form->Form()), nullptr);
    EXPECT_EQ(form->Form()->GetUIGroup()->Name(), "3");
    EXPECT_EQ(system->InFlightCount(), 0);
    EXPECT_THAT(events, ElementsAre(Opened(TestFormType::A())));
}

TEST_F(UISystemTest, TypedGetFormIsNullForAnotherClassOrAClosedForm) {
    ASSERT_NE(OpenNow(TestFormType::A()), nullptr);
    EXPECT_NE(system->GetForm(TestFormType::A()), nullptr);
    // Asking for a base class of the form works too, so the typed lookup goes by what the form can
    // be cast to and not by its exact class.
    EXPECT_EQ(system->GetForm<framework::UIFormLogic>(TestFormType::A()),
              system->GetForm(TestFormType::A()));
    struct OtherForm : GameUIFormLogic {
        int FormType() const override { return 0; }
    };
    EXPECT_EQ(system->GetForm<OtherForm>(TestFormType::A()), nullptr);
    // FormB would be of the right class, but it was never opened.
    EXPECT_EQ(system->GetForm<TestForm>(TestFormType::B()), nullptr);
}

TEST_F(UISystemTest, OpeningHomeFormTwiceNamesItAndLeavesTheFirstOpenAlone) {
    system->OpenForm(UIFormType::HomeForm());
    // The duplicate is caught in the call itself, before a frame runs. The first request stays in
    // flight, so the count is still 1.
    EXPECT_EQ(ErrorOf([&] { system->OpenForm(UIFormType::HomeForm()); }),
              "重复打开UI界面： HomeForm");
    EXPECT_TRUE(system->IsFormOpenedOrOpening(UIFormType::HomeForm()));
    EXPECT_EQ(system->InFlightCount(), 1);
}

TEST_F(UISystemTest, OpeningAnOpenFormAgainFailsAndKeepsTheForm) {
    TestForm* form = OpenNow(TestFormType::A());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ErrorOf([&] { system->OpenForm(TestFormType::A()); }), "重复打开UI界面： FormA");
    // Running a frame after the refused call shows that it left nothing pending: the instance is
    // the same and was opened once.
    RunFrame();
    EXPECT_EQ(system->GetForm(TestFormType::A()), form);
    EXPECT_EQ(form->opens, 1);
}

TEST_F(UISystemTest, AnUnregisteredTypeFailsWithItsNumberAndStaysOpening) {
    // Drawn but never registered, so there is no asset name to report and the message carries the
    // number.
    const int unknown = UniqueIdGenerator::GetUniqueId();
    EXPECT_EQ(ErrorOf([&] { system->OpenForm(unknown); }),
              "无法打开UI: " + std::to_string(unknown));
    EXPECT_TRUE(system->IsFormOpenedOrOpening(unknown));
    EXPECT_EQ(system->InFlightCount(), 0);
    // A second try now reads as a duplicate of the unknown form.
    EXPECT_EQ(ErrorOf([&] { system->OpenForm(unknown); }), "重复打开UI界面： ErrorForm");
}

TEST_F(UISystemTest, AMissingFormAssetFailsQuietlyWithoutTheCallback) {
    engine::ScopedLogCapture log;
    bool called = false;
    // HomeForm is in the config table, but the fixture writes no template for it. The call is
    // accepted and the failure comes with the load.
    system->OpenForm(UIFormType::HomeForm(), [&called](GameUIFormLogic*) { called = true; });
    RunFrame();
    EXPECT_FALSE(called);
    EXPECT_FALSE(system->IsFormOpenedOrOpening(UIFormType::HomeForm()));
    EXPECT_EQ(system->InFlightCount(), 0);
    EXPECT_THAT(log.Text(), HasSubstr("Assets/Game/UI/Form/HomeForm.prefab"));
    EXPECT_THAT(events, IsEmpty());
    // Nothing is left behind: it can be asked for again.
    system->OpenForm(UIFormType::HomeForm());
    EXPECT_TRUE(system->IsFormOpenedOrOpening(UIFormType::HomeForm()));
}

TEST_F(UISystemTest, AFormWithoutGameLogicIsReportedByName) {
    engine::ScopedLogCapture log;
    // This template does load. It fails one step later, because its logic derives from the
    // framework's class and not from GameUIFormLogic, and the type is released again.
    system->OpenForm(TestFormType::Plain());
    RunFrame();
    EXPECT_THAT(log.Text(), HasSubstr("打开面板 PlainForm 无法获取到GameUIFormLogic类型"));
    EXPECT_FALSE(system->IsFormOpenedOrOpening(TestFormType::Plain()));
    EXPECT_EQ(system->InFlightCount(), 0);
}

TEST_F(UISystemTest, CloseWhileOpeningLeavesItOpeningAndItOpensNormally) {
    system->OpenForm(TestFormType::A());
    // A close acts on an open form and not on a pending one. It is not remembered either: the form
    // opens in the next frame and no closed event follows.
    system->CloseForm(TestFormType::A());
    EXPECT_TRUE(system->IsFormOpenedOrOpening(TestFormType::A()));
    RunFrame();
    EXPECT_TRUE(system->IsFormOpened(TestFormType::A()));
    EXPECT_THAT(events, ElementsAre(Opened(TestFormType::A())));
}

TEST_F(UISystemTest, CloseHandsTheFormBackAndReports) {
    TestForm* form = OpenNow(TestFormType::A());
    ASSERT_NE(form, nullptr);
    // Taken before the close, so that the manager can still be asked about this form afterwards.
    framework::UIForm* uiForm = form->Form();
    system->CloseForm(TestFormType::A());
    // No frame is needed for these checks: when CloseForm returns, the type is free and the
    // manager has let go of the form.
    EXPECT_FALSE(system->IsFormOpenedOrOpening(TestFormType::A()));
    EXPECT_FALSE(ui->IsValidUIForm(uiForm));
    EXPECT_FALSE(form->Available());
    RunFrame();
    EXPECT_THAT(events, ElementsAre(Opened(TestFormType::A()), Closed(TestFormType::A())));
    // Closing what is not open changes nothing.
    system->CloseForm(TestFormType::A());
    RunFrame();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(UISystemTest, ReopeningReusesTheClosedInstanceAndOpensItAgain) {
    TestForm* form = OpenNow(TestFormType::A());
    ASSERT_NE(form, nullptr);
    system->CloseForm(TestFormType::A());
    std::string data = "again";
    // The same pointer comes back, so the instance was reused and its counter goes on from 1 to 2.
    // The new user data has to replace what the first open left.
    EXPECT_EQ(OpenNow(TestFormType::A(), &data), form);
    EXPECT_EQ(form->opens, 2);
    EXPECT_EQ(form->lastOpenUserData, &data);
    EXPECT_TRUE(form->GetGameObject().ActiveSelf());
}

TEST_F(UISystemTest, QueuedABAOpenOneAfterAnotherAsEachCloses) {
    const int a = TestFormType::A();
    const int b = TestFormType::B();
    std::vector<std::string> order;
    // Makes a callback that records a label when its form is delivered. It holds order by
    // reference, so order has to outlive the queue.
    auto note = [&order](const char* what) {
        return [&order, what](GameUIFormLogic*) { order.push_back(what); };
    };
    system->OpenFormInQueue(a, note("A1"));
    system->OpenFormInQueue(b, note("B"));
    system->OpenFormInQueue(a, note("A2"));
    // An entry stays in the queue until its form is closed, so the open form counts as well. The
    // three closes below bring the count from 3 down to 0.
    EXPECT_EQ(system->WaitingFormCount(), 3);
    RunFrame();
    // The second frame shows that time alone does not move the queue on: B waits until A is
    // closed.
    RunFrame();
    EXPECT_THAT(order, ElementsAre("A1"));
    EXPECT_FALSE(system->IsFormOpenedOrOpening(b));

    system->CloseForm(a);
    // The next form is of another type, so it starts opening inside CloseForm, without waiting for
    // a frame.
    EXPECT_TRUE(system->IsFormOpenedOrOpening(b));
    RunFrame();
    EXPECT_THAT(order, ElementsAre("A1", "B"));

    system->CloseForm(b);
    EXPECT_TRUE(system->IsFormOpenedOrOpening(a));
    RunFrame();
    EXPECT_THAT(order, ElementsAre("A1", "B", "A2"));
    system->CloseForm(a);
    EXPECT_EQ(system->WaitingFormCount(), 0);
}

TEST_F(UISystemTest, QueuedAAOpensTheSecondOneFrameAfterTheFirstIsGone) {
    const int a = TestFormType::A();
    std::string first = "first";
    std::string second = "second";
    system->OpenFormInQueue(a, nullptr, &first);
    system->OpenFormInQueue(a, nullptr, &second);
    RunFrame();
    auto* form = system->GetForm<TestForm>(a);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lastOpenUserData, &first);

    system->CloseForm(a);
    // Not at once: the closed instance first goes back to the manager's pool.
    EXPECT_FALSE(system->IsFormOpenedOrOpening(a));
    RunFrame();
    // The first frame after the close starts the second open and the next one delivers it, so a
    // repeat of the same type takes two frames.
    EXPECT_TRUE(system->IsFormOpenedOrOpening(a));
    EXPECT_FALSE(system->IsFormOpened(a));
    RunFrame();
    EXPECT_TRUE(system->IsFormOpened(a));
    EXPECT_EQ(form->lastOpenUserData, &second);
    // The second entry is still counted while its form is open.
    EXPECT_EQ(system->WaitingFormCount(), 1);
}

TEST_F(UISystemTest, PlaneDistancesSpreadTheFormsBySortingOrder) {
    // With the far plane at 1001 the lowest form is placed at 1000, and n forms are spaced 1000 /
    // n apart. Three forms get 1000, 666.67 and 333.33; after one closes, the remaining two get
    // 1000 and 500.
    system->SetUiCameraFarClipPlane(1001.0f);
    // Opened top layer first, so the map order is not the sorting order.
    TestForm* top = OpenNow(TestFormType::D());
    TestForm* bottom = OpenNow(TestFormType::A());
    TestForm* middle = OpenNow(TestFormType::C());
    ASSERT_TRUE(top && bottom && middle);
    // Each form is the first in its group, so the orders are the group's thousand plus 100: 3100,
    // 4100 and 7100.
    EXPECT_EQ(bottom->SortingOrder(), 3100);
    EXPECT_EQ(middle->SortingOrder(), 4100);
    EXPECT_EQ(top->SortingOrder(), 7100);
    EXPECT_FLOAT_EQ(bottom->Canvas()->PlaneDistance(), 1000.0f);
    EXPECT_NEAR(middle->Canvas()->PlaneDistance(), 666.67f, 0.01f);
    EXPECT_NEAR(top->Canvas()->PlaneDistance(), 333.33f, 0.01f);

    // A close re-sorts what is left.
    system->CloseForm(TestFormType::C());
    EXPECT_FLOAT_EQ(bottom->Canvas()->PlaneDistance(), 1000.0f);
    EXPECT_FLOAT_EQ(top->Canvas()->PlaneDistance(), 500.0f);
}

TEST_F(UISystemTest, TheSecondFormOfAGroupSortsAtPositionTwo) {
    TestForm* first = OpenNow(TestFormType::A());
    TestForm* second = OpenNow(TestFormType::B());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->SortingOrder(), 3100);
    // Both forms are in group 3, and the one opened later takes position 2: 3000 + 200.
    EXPECT_EQ(second->SortingOrder(), 3200);
}

TEST_F(UISystemTest, AnOpenAfterTheSystemIsRemovedIsDropped) {
    const int a = TestFormType::A();
    system->OpenFormInQueue(a);
    system->OpenFormInQueue(a);
    RunFrame();
    // The second entry is of the same type, so its open is put off to the next frame. The system
    // is removed before that frame runs.
    system->CloseForm(a);
    system->RemoveSelf();
    // Three frames are one more than a put-off open needs to start and be delivered, so a request
    // that survived the removal would show up as a loaded form.
    RunFrame();
    RunFrame();
    RunFrame();
    EXPECT_EQ(UISystem::Get(), nullptr);
    EXPECT_EQ(ui->GetAllLoadedUIForms().size(), 0u);
}

}  // namespace
}  // namespace game::testing
