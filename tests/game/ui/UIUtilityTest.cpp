/*
 * Exercises the static UI helpers against a live UI fixture: opening, waiting for and closing
 * forms, pointer listeners on scene objects, grey materials and the black mask. Asynchronous
 * helpers are driven in two ways. Run takes a task and hands back an outcome with a done flag, a
 * value and an error message, while CaptureOutcome with Forget leaves the task pending so that the
 * test can step frames itself and look in between. Either way, done is asserted before the value
 * is dereferenced. Tests that need shipped assets switch the asset root first.
 */
#include "game/ui/UIUtility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/MaterialAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/ui/forms/BlackForm.h"
#include "tests/game/ui/UITestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class UIUtilityTest : public UIFixture {};

TEST_F(UIUtilityTest, WithoutTheSystemEveryOperationDoesNothing) {
    // The removal is given a frame to take effect. The assertion on Get() stops the test if the
    // system is still there, since the checks below would then prove nothing.
    system->RemoveSelf();
    RunFrame();
    ASSERT_EQ(UISystem::Get(), nullptr);
    bool called = false;
    UIUtility::OpenForm(TestFormType::A(), [&called](GameUIFormLogic*) { called = true; });
    UIUtility::OpenFormInQueue(TestFormType::A());
    UIUtility::CloseForm(TestFormType::A());
    UIUtility::ShowBlackMask(0.0f);
    UIUtility::EnableFullScreenUIBlock(true);
    auto opened = Run(UIUtility::OpenFormAsync(TestFormType::A()), 1);
    auto waited = Run(UIUtility::OpenFormOrWaitingFormOpen(TestFormType::A()), 1);
    RunFrame();
    EXPECT_FALSE(called);
    EXPECT_FALSE(UIUtility::IsFormOpened(TestFormType::A()));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(TestFormType::A()));
    EXPECT_EQ(UIUtility::GetForm(TestFormType::A()), nullptr);
    EXPECT_EQ(UIUtility::GetForm<TestForm>(TestFormType::A()), nullptr);
    // Both tasks must finish with null rather than stay pending, or a caller awaiting a form would
    // hang once the system is gone.
    ASSERT_TRUE(opened->done && waited->done);
    EXPECT_EQ(*opened->value, nullptr);
    EXPECT_EQ(*waited->value, nullptr);
    // The component below the system is checked too, so an open that reached it without the system
    // would show up here.
    EXPECT_TRUE(ui->GetAllLoadedUIForms().empty());
}

TEST_F(UIUtilityTest, OpenFormAsyncCompletesWithTheOpenedForm) {
    // The form is expected to receive this very address, not a copy of the text, so the string has
    // to outlive the open.
    std::string data = "data";
    auto outcome = Run(UIUtility::OpenFormAsync<TestForm>(TestFormType::A(), &data));
    ASSERT_TRUE(outcome->done) << outcome->ErrorMessage();
    TestForm* form = *outcome->value;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form, UIUtility::GetForm(TestFormType::A()));
    EXPECT_EQ(form->lastOpenUserData, &data);
}

TEST_F(UIUtilityTest, OpenFormAsyncFailsOnADuplicateAndGivesNullForAMissingAsset) {
    UIUtility::OpenForm(TestFormType::A());
    // No frame is run between the two requests, so this one meets form A open or still opening.
    // The failure travels in the outcome: done is true and the message names the form.
    auto duplicate = Run(UIUtility::OpenFormAsync(TestFormType::A()));
    ASSERT_TRUE(duplicate->done);
    EXPECT_THAT(duplicate->ErrorMessage(), HasSubstr("重复打开UI界面： FormA"));

    // A form that cannot be loaded is a different case from a duplicate: the task completes with a
    // null value, so a caller has to check the pointer even when no error came.
    auto missing = Run(UIUtility::OpenFormAsync(UIFormType::HomeForm()));
    ASSERT_TRUE(missing->done) << missing->ErrorMessage();
    EXPECT_EQ(*missing->value, nullptr);
}

TEST_F(UIUtilityTest, OpenFormOrWaitingFormOpenJoinsAnOpenInFlight) {
    GameUIFormLogic* fromCallback = nullptr;
    UIUtility::OpenForm(TestFormType::A(),
                        [&fromCallback](GameUIFormLogic* form) { fromCallback = form; });
    // A second open would throw the duplicate error; this one waits instead.
    auto joined = Run(UIUtility::OpenFormOrWaitingFormOpen(TestFormType::A()));
    ASSERT_TRUE(joined->done) << joined->ErrorMessage();
    ASSERT_NE(fromCallback, nullptr);
    EXPECT_EQ(*joined->value, fromCallback);

    auto again = Run(UIUtility::OpenFormOrWaitingFormOpen(TestFormType::A()), 1);
    ASSERT_TRUE(again->done);
    EXPECT_EQ(*again->value, fromCallback);

    // Form B is neither open nor opening, so here the helper has to start the open itself instead
    // of waiting for someone else's.
    auto fresh = Run(UIUtility::OpenFormOrWaitingFormOpen(TestFormType::B()));
    ASSERT_TRUE(fresh->done) << fresh->ErrorMessage();
    EXPECT_EQ(*fresh->value, UIUtility::GetForm(TestFormType::B()));
    EXPECT_NE(*fresh->value, nullptr);
}

TEST_F(UIUtilityTest, WaitingFormOpenCompletesOnceSomeoneOpensTheForm) {
    // The outcome is shared because the forgotten task writes into it some frames later, while the
    // test keeps reading it.
    auto outcome = std::make_shared<TaskOutcome<TestForm*>>();
    CaptureOutcome(UIUtility::WaitingFormOpen<TestForm>(TestFormType::B()), outcome).Forget();
    // Waiting must not open the form by itself: five frames pass and the task is still pending
    // until the explicit OpenForm below.
    for (int i = 0; i < 5; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(outcome->done);
    UIUtility::OpenForm(TestFormType::B());
    RunFrame();
    RunFrame();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(*outcome->value, UIUtility::GetForm(TestFormType::B()));
}

// Stands in for the propagating trigger in these tests.
class OtherTrigger : public engine::EventTrigger {};

TEST_F(UIUtilityTest, EventListenersGoOnOneTriggerAndAreRemovedTogether) {
    engine::GameObject* object = engine::GameObject::Create("Button");
    std::vector<std::string> calls;
    UIUtility::AddEventListener(*object, engine::EventTriggerType::PointerDown,
                                [&calls](engine::PointerEventData&) { calls.push_back("down"); });
    UIUtility::AddEventListener(*object, engine::EventTriggerType::PointerClick,
                                [&calls](engine::PointerEventData&) { calls.push_back("click"); });
    std::vector<engine::EventTrigger*> triggers;
    object->GetComponents(triggers);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0]->Triggers().size(), 2u);
    engine::PointerEventData data;
    // The click is delivered straight to the trigger, without a raycast. Two entries exist, and
    // only the one registered for the click type may run.
    triggers[0]->OnPointerClick(data);
    EXPECT_THAT(calls, ElementsAre("click"));

    UIUtility::RemoveAllEventListener(*object);
    // The trigger component stays on the object with an empty entry list, which is why the pointer
    // collected earlier can still be read.
    EXPECT_TRUE(triggers[0]->Triggers().empty());
    // An object without a trigger is left alone.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    UIUtility::RemoveAllEventListener(*bare);
    EXPECT_EQ(bare->GetComponent<engine::EventTrigger>(), nullptr);
}

TEST_F(UIUtilityTest, PropagateListenersUseTheirOwnTriggerClass) {
    engine::GameObject* object = engine::GameObject::Create("Row");
    UIUtility::AddPropagateEventListener<OtherTrigger>(*object, engine::EventTriggerType::Drag,
                                                       [](engine::PointerEventData&) {});
    UIUtility::AddPropagateEventListener<OtherTrigger>(*object, engine::EventTriggerType::Drop,
                                                       [](engine::PointerEventData&) {});
    auto* trigger = object->GetComponent<OtherTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->HasEntry(engine::EventTriggerType::Drag));
    EXPECT_TRUE(trigger->HasEntry(engine::EventTriggerType::Drop));
    // Collecting by the base class also finds derived triggers, so a size of 1 rules out both a
    // second OtherTrigger and a plain EventTrigger beside it.
    std::vector<engine::EventTrigger*> triggers;
    object->GetComponents(triggers);
    EXPECT_EQ(triggers.size(), 1u);
}

TEST_F(UIUtilityTest, TheGreyMaterialIsLoadedFromItsAssetAndSwappedOnGraphics) {
    UseAssetRoot(SourceAssetRoot());
    auto loaded = Run(UIUtility::LoadGrayMaterialAsync());
    ASSERT_TRUE(loaded->done) << loaded->ErrorMessage();
    engine::MaterialAsset* material = *loaded->value;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(UIUtility::GrayMaterial(), material);
    EXPECT_FALSE(material->Data().lit);

    engine::GameObject* object = engine::GameObject::Create("Icons");
    auto* first = object->AddComponent<engine::Image>();
    auto* second = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
    UIUtility::SetGray(first, true);
    EXPECT_EQ(first->Material(), material);
    // The null in the list must be skipped without ending the loop: second comes after it and
    // still gets the material. As first is already grey, setting it twice is covered as well.
    UIUtility::SetGray({first, nullptr, second}, true);
    EXPECT_EQ(second->Material(), material);
    UIUtility::SetGray({first, second}, false);
    EXPECT_EQ(first->Material(), nullptr);
    EXPECT_EQ(second->Material(), nullptr);
}

TEST_F(UIUtilityTest, BlackMaskCallsReachTheOpenBlackForm) {
    UseAssetRoot(SourceAssetRoot());
    auto opened = Run(UIUtility::OpenFormAsync<BlackForm>(UIFormType::BlackForm()));
    ASSERT_TRUE(opened->done) << opened->ErrorMessage();
    BlackForm* form = *opened->value;
    ASSERT_NE(form, nullptr);

    UIUtility::EnableFullScreenUIBlock(true);
    EXPECT_TRUE(form->BlockGameObject()->ActiveSelf());
    UIUtility::EnableFullScreenUIBlock(false);
    EXPECT_FALSE(form->BlockGameObject()->ActiveSelf());

    // Half a second of real time at 60 frames a second.
    auto outcome = std::make_shared<TaskOutcome<void>>();
    CaptureOutcome(UIUtility::ShowBlackMaskAsync(0.5f), outcome).Forget();
    EXPECT_TRUE(form->BlackImage()->Enabled());
    // 25 frames are 25/60 = 0.42 s, short of the 0.5 s fade. The 10 after them make 35/60 = 0.58
    // s, past its end.
    for (int i = 0; i < 25; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(outcome->done);
    for (int i = 0; i < 10; ++i) {
        RunFrame();
    }
    EXPECT_TRUE(outcome->done);
    EXPECT_FLOAT_EQ(form->BlackImage()->Color().a, 1.0f);

    // A zero duration takes effect inside the call, so no frame is run before the check.
    UIUtility::HideBlackMask(0.0f);
    EXPECT_FALSE(form->BlackImage()->Enabled());
}

}  // namespace
}  // namespace game::testing
