/*
 * Checks the life of UI forms: opening, depth order, updates, pausing, closing, pooling and
 * shutdown. The fixture writes three prefabs, A, B and C, whose logic component is
 * RecordingFormLogic, and adds one group, "Common". Two records are kept side by side: Journal
 * holds the callbacks made on the forms, Listener holds the events the hub delivered. Tests open
 * forms, run frames for the loads and compare either record, clearing the journal whenever only
 * the next step matters. Callbacks caused by a close or a refocus are expected within the call
 * itself, without a frame.
 */
#include "framework/ui/UIComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/FrameworkRunner.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/ui/UIFormEvents.h"
#include "framework/ui/UIFormLogic.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One journal for all forms. The form objects are created from prefabs, so a test cannot hand them
// a place to write to. It lives as long as the process, which is why SetUp has to clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The cast is unchecked: pass null or a std::string that is still alive when the callback or event
// arrives. The fixture's first and second serve that purpose.
std::string Text(void* userData) {
    return userData == nullptr ? "-" : *static_cast<std::string*>(userData);
}

// Writes every callback to the journal as "<form>:<callback>(<arguments>)"; updates are only
// counted, they would drown everything else.
class RecordingFormLogic : public UIFormLogic {
public:
    // Counts even while logUpdates is off, so a test can compare two readings to see whether a
    // form was updated in between.
    int updates = 0;

protected:
    void OnInit(void* userData) override {
        // The base runs first here, in OnOpen and in OnClose. Tests also read Available() and
        // Visible(), which this class does not track itself, so leaving the base calls out could
        // upset those checks.
        UIFormLogic::OnInit(userData);
        Log("Init(" + Text(userData) + ")");
    }
    void OnOpen(void* userData) override {
        UIFormLogic::OnOpen(userData);
        Log("Open(" + Text(userData) + ")");
    }
    void OnClose(bool isShutdown, void* userData) override {
        UIFormLogic::OnClose(isShutdown, userData);
        Log(std::string("Close(") + (isShutdown ? "shutdown" : "normal") + "," + Text(userData) +
            ")");
    }
    void OnRecycle() override { Log("Recycle"); }
    void OnUpdate(float, float) override {
        ++updates;
        if (logUpdates) {
            Log("Update");
        }
    }
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override {
        // Group depth first, then the place within the group: "Depth(3,1)" is the bottom form of a
        // group at depth 3.
        Log("Depth(" + std::to_string(uiGroupDepth) + "," + std::to_string(depthInUIGroup) + ")");
    }

public:
    // Static, so it switches logging for every form at once. SetUp turns it off again, otherwise
    // one test would fill the journal of the next.
    static inline bool logUpdates = false;

private:
    // The prefix is the object's name, which is the prefab's file name without its ending:
    // A.prefab logs as "A:".
    void Log(const std::string& what) { Journal().push_back(Name() + ":" + what); }
};

// What the hub delivered, copied out of the pooled records.
struct Listener {
    std::vector<std::string> events;
    // These are the forms themselves, not copies, so a pointer is good only as long as its form
    // exists.
    std::vector<UIForm*> opened;
    std::vector<std::string> failures;

    void OnSuccess(void*, GameEventArgs& e) {
        auto& args = static_cast<OpenUIFormSuccessEventArgs&>(e);
        opened.push_back(args.Form());
        events.push_back("success " + std::to_string(args.Form()->SerialId()) + " " +
                         Text(args.UserData()));
    }
    void OnFailure(void*, GameEventArgs& e) {
        auto& args = static_cast<OpenUIFormFailureEventArgs&>(e);
        failures.push_back(args.ErrorMessage());
        // A failed open has no form to ask, so the id, path and group come from the event:
        // "failure 1 <path> Common first".
        events.push_back("failure " + std::to_string(args.SerialId()) + " " +
                         args.UIFormAssetName() + " " + args.UIGroupName() + " " +
                         Text(args.UserData()));
    }
    void OnClose(void*, GameEventArgs& e) {
        auto& args = static_cast<CloseUIFormCompleteEventArgs&>(e);
        // Identifies the form by the id and path in the event, since it is no longer among the
        // open forms by then.
        events.push_back("close " + std::to_string(args.SerialId()) + " " + args.UIFormAssetName() +
                         " " + args.GetUIGroup()->Name() + " " + Text(args.UserData()));
    }
};

using Handler = EventComponent::Handler;

class UIComponentTest : public engine::testing::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        Journal().clear();
        RecordingFormLogic::logUpdates = false;
        // The prefabs below name their logic "TestFormLogic". The name has to be known before the
        // first of them is instantiated, or the form would have no logic.
        engine::ComponentRegistry::Instance().Register<RecordingFormLogic>("TestFormLogic");
        hub = FrameworkEntry::Register(std::make_unique<EventComponent>());
        FrameworkEntry::Register(std::make_unique<ResourceComponent>());
        ui = FrameworkEntry::Register(std::make_unique<UIComponent>());
        engine::GameObject::Create("Spine")->AddComponent<FrameworkRunner>();
        hub->Subscribe(OpenUIFormSuccessEventArgs::UniqueId(),
                       Handler::Create<&Listener::OnSuccess>(&listener));
        hub->Subscribe(OpenUIFormFailureEventArgs::UniqueId(),
                       Handler::Create<&Listener::OnFailure>(&listener));
        hub->Subscribe(CloseUIFormCompleteEventArgs::UniqueId(),
                       Handler::Create<&Listener::OnClose>(&listener));
        // The 3 is the group depth that shows up as the first number in the expected "Depth(3,1)"
        // entries. If the group were missing, every open into it would throw.
        ASSERT_TRUE(ui->AddUIGroup("Common", 3));
        for (const char* name : {"A", "B", "C"}) {
            paths.push_back(
                tree.Write(std::string("UI/") + name + ".prefab",
                           R"({"components": [{"type": "TestFormLogic"}], "children": [{}]})"));
        }
    }
    // The loop stops before the components are shut down, and the asset support from the base
    // class goes last. Forms, groups and the raw pointers hub and ui are not to be touched
    // afterwards.
    void TearDown() override {
        engine::MainLoop::Instance().Shutdown();
        FrameworkEntry::Shutdown();
        AssetTest::TearDown();
    }

    void RunFrame() { engine::MainLoop::Instance().RunFrame(1.0f / 60.0f); }

    // "A:1 B:2": the group's forms bottom first with their depth in the group.
    std::string Stack(const std::string& group = "Common") const {
        std::string text;
        // An unknown group name yields null here, so pass only groups that were added.
        for (UIForm* form : ui->GetUIGroup(group)->GetAllUIForms()) {
            text += (text.empty() ? "" : " ") + form->Logic()->Name() + ":" +
                    std::to_string(form->DepthInUIGroup());
        }
        return text;
    }

    EventComponent* hub = nullptr;
    UIComponent* ui = nullptr;
    Listener listener;
    std::vector<std::string> paths;  // A, B, C
    std::string first = "first";
    std::string second = "second";
};

TEST_F(UIComponentTest, OpenLoadsTheFormAndReportsSuccessAfterInitAndOpen) {
    // The third argument says whether the form pauses the ones it covers; false leaves them
    // running.
    const int serialId = ui->OpenUIForm(paths[0], "Common", false, &first);

    EXPECT_TRUE(ui->IsLoadingUIForm(serialId));
    EXPECT_TRUE(ui->IsLoadingUIForm(paths[0]));
    EXPECT_FALSE(ui->HasUIForm(serialId));
    // Nothing has been instantiated yet, so not even OnInit has run.
    EXPECT_THAT(Journal(), IsEmpty());

    RunFrame();
    EXPECT_FALSE(ui->IsLoadingUIForm(serialId));
    // Fatal on failure because the next line reads opened[0]. The 1 is the first serial id a fresh
    // component hands out.
    ASSERT_THAT(listener.events, ElementsAre("success 1 first"));
    UIForm* form = listener.opened[0];
    EXPECT_EQ(form, ui->GetUIForm(serialId));
    EXPECT_EQ(form, ui->GetUIForm(paths[0]));
    EXPECT_EQ(form->UIFormAssetName(), paths[0]);
    EXPECT_EQ(form->GetUIGroup(), ui->GetUIGroup("Common"));
    EXPECT_THAT(ui->GetAllLoadedUIForms(), ElementsAre(form));
    // OnInit comes once for a new instance, then OnOpen, and the depth is reported last: group 3,
    // place 1.
    EXPECT_THAT(Journal(), ElementsAre("A:Init(first)", "A:Open(first)", "A:Depth(3,1)"));
    EXPECT_TRUE(form->Logic()->Available());

    // Kept in the start scene, below its group's object.
    const engine::Transform* group = form->GetTransform().Parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetGameObject().Name(), "UI Group - Common");
    ASSERT_NE(group->Parent(), nullptr);
    EXPECT_EQ(group->Parent()->GetGameObject().Name(), "UI Form Instances");
    EXPECT_EQ(form->GetGameObject().GetScene(), &engine::World::Instance().StartScene());
}

TEST_F(UIComponentTest, CloseReportsAndAReopenReusesTheInstanceWithoutInit) {
    const int firstId = ui->OpenUIForm(paths[0], "Common", false, &first);
    RunFrame();
    // The address is remembered to prove later that the reopened form is the same object and not a
    // new one.
    engine::GameObject* instance = &listener.opened[0]->GetGameObject();
    Journal().clear();

    ui->CloseUIForm(firstId, &first);
    // OnClose runs inside the call. The object is switched off rather than destroyed, which is
    // what makes the reuse below possible.
    EXPECT_THAT(Journal(), ElementsAre("A:Close(normal,first)"));
    EXPECT_FALSE(ui->HasUIForm(firstId));
    EXPECT_FALSE(instance->ActiveSelf());
    RunFrame();
    EXPECT_THAT(listener.events,
                ElementsAre("success 1 first", "close 1 " + paths[0] + " Common first"));

    Journal().clear();
    const int secondId = ui->OpenUIForm(paths[0], "Common", false, &second);
    // A pooled instance needs no load: it is open before the call returns.
    EXPECT_FALSE(ui->IsLoadingUIForm(secondId));
    ASSERT_TRUE(ui->HasUIForm(secondId));
    EXPECT_EQ(&ui->GetUIForm(secondId)->GetGameObject(), instance);
    EXPECT_TRUE(instance->ActiveSelf());
    // No Init entry, because the instance already had one. The depth is reported again although it
    // is (3,1) as before, since the form re-enters the group.
    EXPECT_THAT(Journal(), ElementsAre("A:Open(second)", "A:Depth(3,1)"));
    RunFrame();
    EXPECT_EQ(listener.events.back(), "success 2 second");
}

TEST_F(UIComponentTest, MissingOrLogiclessAssetsFailNamingThePath) {
    // Loads without trouble but has no logic component, so it fails at a later stage than the
    // missing file does.
    const std::string plain = tree.Write("UI/Plain.prefab", R"({"children": [{}]})");
    const std::string missing = "Assets/Game/UI/Missing.prefab";
    // The baseline for the check at the end that a refused form leaves no object behind.
    const std::size_t objectsBefore = engine::World::Instance().ObjectCount();

    const int missingId = ui->OpenUIForm(missing, "Common", false, &first);
    const int plainId = ui->OpenUIForm(plain, "Common", false, &second);
    RunFrame();
    RunFrame();  // the refused instance is destroyed at the end of the frame

    EXPECT_THAT(listener.events, ElementsAre("failure 1 " + missing + " Common first",
                                             "failure 2 " + plain + " Common second"));
    EXPECT_THAT(listener.failures[0], HasSubstr(missing));
    EXPECT_THAT(listener.failures[1], HasSubstr(plain));
    // This text separates the two causes: the asset was found, but the object built from it could
    // not serve as a form.
    EXPECT_THAT(listener.failures[1], HasSubstr("can not get UI form logic"));
    for (int id : {missingId, plainId}) {
        EXPECT_FALSE(ui->IsLoadingUIForm(id));
        EXPECT_FALSE(ui->HasUIForm(id));
    }
    EXPECT_EQ(engine::World::Instance().ObjectCount(), objectsBefore);
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(plain));
}

TEST_F(UIComponentTest, ClosingAFormStillLoadingCancelsIt) {
    const std::size_t objectsBefore = engine::World::Instance().ObjectCount();
    const int serialId = ui->OpenUIForm(paths[0], "Common", false, &first);

    // The form does not exist yet, so there is nothing to call OnClose on. Closing just withdraws
    // the request, and neither a success nor a failure is reported.
    ui->CloseUIForm(serialId);
    EXPECT_FALSE(ui->IsLoadingUIForm(serialId));
    RunFrame();

    EXPECT_THAT(listener.events, IsEmpty());
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_FALSE(ui->HasUIForm(serialId));
    // The cancelled load leaves neither an object nor a loaded asset behind.
    EXPECT_EQ(engine::World::Instance().ObjectCount(), objectsBefore);
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(paths[0]));
    // The id is gone for good: closing it again is an error.
    EXPECT_THROW(ui->CloseUIForm(serialId), GameFrameworkException);
}

TEST_F(UIComponentTest, SerialIdsIncreaseAndAreNeverReused) {
    std::vector<int> ids;
    ids.push_back(ui->OpenUIForm(paths[0], "Common"));
    // A request that is going to fail still uses up an id, here 2.
    ids.push_back(ui->OpenUIForm("Assets/Game/UI/Missing.prefab", "Common"));
    RunFrame();
    ui->CloseUIForm(ids[0]);
    ids.push_back(ui->OpenUIForm(paths[0], "Common"));  // reused instance, new id
    ids.push_back(ui->OpenUIForm(paths[1], "Common"));
    EXPECT_THAT(ids, ElementsAre(1, 2, 3, 4));
}

TEST_F(UIComponentTest, DepthFollowsOpenCloseAndRefocusAndReportsOnlyChanges) {
    const int a = ui->OpenUIForm(paths[0], "Common");
    const int b = ui->OpenUIForm(paths[1], "Common");
    ui->OpenUIForm(paths[2], "Common");
    RunFrame();
    EXPECT_EQ(Stack(), "A:1 B:2 C:3");
    // Each form reports its depth once. New forms go on top, so opening B does not move A and
    // causes no second entry for it.
    EXPECT_THAT(Journal(),
                ElementsAre("A:Init(-)", "A:Open(-)", "A:Depth(3,1)", "B:Init(-)", "B:Open(-)",
                            "B:Depth(3,2)", "C:Init(-)", "C:Open(-)", "C:Depth(3,3)"));

    struct Step {
        const char* what;
        std::function<void()> action;
        std::string stack;
        std::vector<std::string> journal;
    };
    // Each step starts from the stack the previous one left. Closing B turns A:1 B:2 C:3 into A:1
    // C:2, and only C reports because A kept its place. Refocusing A lifts it to the top, so both
    // change; repeating that changes nothing and logs nothing. Moving the group to depth 5 keeps
    // the places, yet both forms report because the group depth is part of the pair.
    const std::vector<Step> steps = {
        {"close the middle form",
         [&] { ui->CloseUIForm(b); },
         "A:1 C:2",
         {"B:Close(normal,-)", "C:Depth(3,2)"}},
        {"refocus the bottom form",
         [&] { ui->RefocusUIForm(ui->GetUIForm(a)); },
         "C:1 A:2",
         {"C:Depth(3,1)", "A:Depth(3,2)"}},
        {"refocus the top form", [&] { ui->RefocusUIForm(ui->GetUIForm(a)); }, "C:1 A:2", {}},
        {"move the group",
         [&] { ui->GetUIGroup("Common")->SetDepth(5); },
         "C:1 A:2",
         {"C:Depth(5,1)", "A:Depth(5,2)"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Journal().clear();
        step.action();
        EXPECT_EQ(Stack(), step.stack);
        EXPECT_EQ(Journal(), step.journal);
    }
    EXPECT_EQ(ui->GetUIGroup("Common")->CurrentUIForm(), ui->GetUIForm(a));
}

TEST_F(UIComponentTest, AGroupOfMoreFormsThanTheRefreshCopiesInPlaceStillSettlesEveryDepth) {
    // Twenty forms: more than a refresh keeps on the stack, so its copy takes the heap.
    std::vector<int> serials;
    // The same three assets are requested over and over while still loading. Each request must end
    // up as a form of its own with its own id.
    for (int i = 0; i < 20; ++i) {
        serials.push_back(ui->OpenUIForm(paths[static_cast<std::size_t>(i) % 3], "Common"));
    }
    RunFrame();
    ASSERT_EQ(ui->GetUIGroup("Common")->GetAllUIForms().size(), 20u);

    // Closing the bottom form is the hardest case for the refresh, as all 19 others move down by
    // one.
    ui->CloseUIForm(serials.front());

    const std::vector<UIForm*> forms = ui->GetUIGroup("Common")->GetAllUIForms();
    ASSERT_EQ(forms.size(), 19u);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(i);
        // The closed form was serials[0], so the form now at index i is serials[i + 1]. Its depth
        // counts from 1: the form at index 0 goes from depth 2 to 1.
        EXPECT_EQ(forms[i]->SerialId(), serials[i + 1]);
        EXPECT_EQ(forms[i]->DepthInUIGroup(), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(ui->GetUIGroup("Common")->CurrentUIForm(), forms.back());
}

TEST_F(UIComponentTest, UpdateReachesOpenFormsInGroupDepthOrder) {
    // Added first but deeper: its forms update after those of the lower group.
    ASSERT_TRUE(ui->AddUIGroup("Highest", 7));
    ASSERT_TRUE(ui->AddUIGroup("Lowest", 1));
    ui->OpenUIForm(paths[0], "Highest");
    const int b = ui->OpenUIForm(paths[1], "Common");
    ui->OpenUIForm(paths[2], "Lowest");
    RunFrame();

    // Switched on only after the forms are open, so the journal covers exactly one frame.
    RecordingFormLogic::logUpdates = true;
    Journal().clear();
    RunFrame();
    // Group depths are 1 for C, 3 for B and 7 for A. The order follows these, not the order in
    // which groups were added or forms opened.
    EXPECT_THAT(Journal(), ElementsAre("C:Update", "B:Update", "A:Update"));

    ui->CloseUIForm(b);
    Journal().clear();
    // B's instance is closed but may still sit in the pool; it must get no updates there.
    RunFrame();
    EXPECT_THAT(Journal(), ElementsAre("C:Update", "A:Update"));
}

TEST_F(UIComponentTest, PauseCoveredFormPausesTheFormsBelowUntilItCloses) {
    const int a = ui->OpenUIForm(paths[0], "Common");
    RunFrame();
    // The true is what makes this form pause the ones below it.
    const int b = ui->OpenUIForm(paths[1], "Common", true);
    RunFrame();
    auto* below = static_cast<RecordingFormLogic*>(ui->GetUIForm(a)->Logic());
    EXPECT_FALSE(below->Visible());
    // A snapshot taken while B already covers A, so the comparisons do not depend on how many
    // updates A got earlier.
    const int updatesWhilePaused = below->updates;
    RunFrame();
    EXPECT_EQ(below->updates, updatesWhilePaused);

    ui->CloseUIForm(b);
    // A becomes visible within the close call. The next frame then gives it exactly one update,
    // with none made up for the paused frames.
    EXPECT_TRUE(below->Visible());
    RunFrame();
    EXPECT_EQ(below->updates, updatesWhilePaused + 1);
}

TEST_F(UIComponentTest, ClosedInstancesBeyondCapacityAreRecycledAtTheAutoRelease) {
    // Room for one unused instance, and an interval of zero so that the release check is due in
    // the very next frame.
    ui->SetInstanceCapacity(1);
    ui->SetInstanceAutoReleaseInterval(0.0f);
    const int a = ui->OpenUIForm(paths[0], "Common");
    const int b = ui->OpenUIForm(paths[1], "Common");
    RunFrame();
    // The order decides the outcome: A is closed first and has therefore been unused longest.
    ui->CloseUIForm(a);
    ui->CloseUIForm(b);
    Journal().clear();
    RunFrame();

    // The longest unused goes; the other stays for reuse.
    EXPECT_THAT(Journal(), ElementsAre("A:Recycle"));
    EXPECT_EQ(ui->PooledInstanceCount(), 1);
    // Asking right after opening tells where the form came from. A was released and has to load
    // again; B comes from the pool and is open at once.
    EXPECT_TRUE(ui->IsLoadingUIForm(ui->OpenUIForm(paths[0], "Common")));
    EXPECT_FALSE(ui->IsLoadingUIForm(ui->OpenUIForm(paths[1], "Common")));
}

TEST_F(UIComponentTest, GroupsAndRequestsAreChecked) {
    // A name that is taken is refused with false, and the existing group keeps depth 3 instead of
    // taking on 9.
    EXPECT_FALSE(ui->AddUIGroup("Common", 9));
    EXPECT_EQ(ui->GetUIGroup("Common")->Depth(), 3);
    EXPECT_TRUE(ui->HasUIGroup("Common"));
    EXPECT_FALSE(ui->HasUIGroup("Other"));
    EXPECT_EQ(ui->GetUIGroup("Other"), nullptr);
    // An unknown group, an empty path or an unknown id throws straight away, unlike a missing
    // asset, which is reported later by an event.
    EXPECT_THROW(ui->OpenUIForm(paths[0], "Other"), GameFrameworkException);
    EXPECT_THROW(ui->OpenUIForm("", "Common"), GameFrameworkException);
    EXPECT_THROW(ui->CloseUIForm(42), GameFrameworkException);
    EXPECT_THROW(ui->CloseUIForm(nullptr), GameFrameworkException);
}

TEST_F(UIComponentTest, ShutdownClosesOpenFormsAsShutdownAndRecyclesThem) {
    ui->OpenUIForm(paths[0], "Common");
    RunFrame();
    Journal().clear();

    // No frame runs after this. Closing and recycling both happen inside the call, with OnClose
    // before OnRecycle and the shutdown flag set, and the groups are gone as well.
    ui->Shutdown();
    EXPECT_THAT(Journal(), ElementsAre("A:Close(shutdown,-)", "A:Recycle"));
    EXPECT_THAT(ui->GetAllLoadedUIForms(), IsEmpty());
    EXPECT_EQ(ui->UIGroupCount(), 0);
}

}  // namespace
}  // namespace framework
