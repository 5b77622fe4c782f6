/*
 * Tests the game's form logic by calling its life cycle steps directly on a small object tree: a
 * root with the logic, and a child with a canvas and two recording elements. The elements write
 * each step they receive to one shared journal, which the tests compare with the expected order.
 * The logic has to be initialised before it is opened, updated or given a depth, and the tests
 * follow that order.
 */
#include "game/ui/GameUIFormLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/ui/GameUIForm.h"
#include "game/ui/StaticUIElement.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// One list for both elements, so it shows their order relative to each other. It is static and
// outlives each test, which is why SetUp clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class RecordingElement : public StaticUIElement {
public:
    std::string tag;

    void OnInit(void* userData) override {
        StaticUIElement::OnInit(userData);
        Journal().push_back(tag + ":Init");
    }
    void OnOpen(void*) override { Journal().push_back(tag + ":Open"); }
    void OnUpdate(float, float) override { Journal().push_back(tag + ":Update"); }
    void OnClose() override { Journal().push_back(tag + ":Close"); }
    // The sorting order goes into the entry, so the journal shows the number each element was
    // given as well as the call.
    void OnDepthChanged(int sortingOrder) override {
        Journal().push_back(tag + ":Depth" + std::to_string(sortingOrder));
    }
};

// The least that makes the base class concrete. The value 42 is arbitrary; no test here checks it.
class PlainGameForm : public GameUIFormLogic {
public:
    int FormType() const override { return 42; }
};

// Drives a form the way the manager and UISystem do, without either of them.
class GameUIFormLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        root = engine::GameObject::Create("Form");
        logic = root->AddComponent<PlainGameForm>();
        child = engine::GameObject::Create("Panel");
        child->GetTransform().SetParent(&root->GetTransform(), false);
        // The canvas sits on the child and not on the form's root, so the init step has to search
        // below the root to find it.
        canvas = child->AddComponent<engine::Canvas>();
        for (const char* tag : {"first", "second"}) {
            auto* element = child->AddComponent<RecordingElement>();
            element->tag = tag;
            elements.push_back(element);
        }
        // Listed second-first: the list order is what counts.
        logic->SetAllStaticElements({elements[1], elements[0]});
    }
    void TearDown() override { engine::World::Instance().Reset(); }

    engine::GameObject* root = nullptr;
    engine::GameObject* child = nullptr;
    engine::Canvas* canvas = nullptr;
    PlainGameForm* logic = nullptr;
    // googletest builds a new fixture object for each test, so this starts empty and the two
    // elements added in SetUp do not pile up.
    std::vector<StaticUIElement*> elements;
};

TEST_F(GameUIFormLogicTest, InitFindsTheCanvasAndInitsTheElementsInListOrder) {
    logic->InternalInit(nullptr, nullptr);
    EXPECT_EQ(logic->Canvas(), canvas);
    EXPECT_EQ(logic->CachedGameObject(), root);
    EXPECT_THAT(Journal(), ElementsAre("second:Init", "first:Init"));
    for (StaticUIElement* element : elements) {
        EXPECT_EQ(element->OwnerForm(), logic);
        // Both elements are components of the child, so both must cache the child's transform and
        // not the root's.
        EXPECT_EQ(element->CacheTransform(), &child->GetTransform());
    }
}

TEST_F(GameUIFormLogicTest, StaysHiddenUntilTheGameOpensIt) {
    // What the manager does to a new form before the game has it, through the game's form.
    auto* form = root->AddComponent<GameUIForm>();
    // The form is added to the object that already carries the logic, so the manager's calls on
    // the form can be judged by the state of root and logic.
    form->OnInit(1, "Assets/Game/UI/Form/Form.prefab", nullptr, false, true, nullptr);
    EXPECT_FALSE(root->ActiveSelf());
    // These three are the manager's steps for showing a form. None of them may activate the object
    // or make the logic available, since that is left to OnCustomOpen.
    form->OnOpen(nullptr);
    form->OnResume();
    form->OnReveal();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(logic->Available());

    logic->OnCustomOpen(nullptr);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(logic->Available());
    // Paused and resumed while open, it shows again.
    logic->InternalPause();
    EXPECT_FALSE(root->ActiveSelf());
    logic->InternalResume();
    EXPECT_TRUE(root->ActiveSelf());
}

TEST_F(GameUIFormLogicTest, LifeCycleReachesEveryElementInListOrder) {
    logic->InternalInit(nullptr, nullptr);
    // Drops the two Init entries, so the list compared below begins with Open.
    Journal().clear();
    logic->OnCustomOpen(nullptr);
    logic->InternalUpdate(0.1f, 0.1f);
    // Group 3, position 2 gives 3 * 1000 + 2 * 100 = 3200, the number expected in the Depth
    // entries.
    logic->InternalDepthChanged(3, 2);
    logic->InternalClose(false, nullptr);
    EXPECT_THAT(Journal(),
                ElementsAre("second:Open", "first:Open", "second:Update", "first:Update",
                            "second:Depth3200", "first:Depth3200", "second:Close", "first:Close"));
    EXPECT_FALSE(logic->Available());
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(GameUIFormLogicTest, DepthChangeSetsTheCanvasSortingOrder) {
    logic->InternalInit(nullptr, nullptr);
    struct Case {
        int groupDepth;
        int depthInGroup;
        int sortingOrder;
    };
    // The position is not limited to its group's thousand: group 7, position 12 gives 7000 + 1200
    // = 8200.
    for (const Case& c : {Case{3, 2, 3200}, Case{1, 1, 1100}, Case{7, 12, 8200}}) {
        logic->InternalDepthChanged(c.groupDepth, c.depthInGroup);
        EXPECT_EQ(canvas->SortingOrder(), c.sortingOrder);
        EXPECT_EQ(logic->SortingOrder(), c.sortingOrder);
    }
}

TEST_F(GameUIFormLogicTest, AFormWithoutCanvasSortsAtZero) {
    // Unparenting the child takes the canvas out from under the root. The elements sit on the same
    // child, so the list is emptied too.
    child->GetTransform().SetParent(nullptr, false);
    logic->SetAllStaticElements({});
    logic->InternalInit(nullptr, nullptr);
    EXPECT_EQ(logic->Canvas(), nullptr);
    logic->InternalDepthChanged(3, 1);
    // With a canvas, group 3 and position 1 would give 3100; without one the order is 0.
    EXPECT_EQ(logic->SortingOrder(), 0);
}

}  // namespace
}  // namespace game
