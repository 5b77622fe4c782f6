/*
 * Follows a pointer event through three nested objects to see where PropagateEventTrigger handles,
 * forwards or swallows it. Events are sent to the child; listeners append a label to a shared
 * list, so the list shows both who was reached and in what order. The grandparent's plain
 * EventTrigger is the far end of the chain, and the parent's trigger has no entries of its own.
 */
#include "game/utility/PropagateEventTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"

namespace game {
namespace {

using engine::EventTriggerType;

class PropagateEventTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        grandparent_ = engine::GameObject::Create("Grandparent");
        parent_ = MakeChild(grandparent_, "Parent");
        child_ = MakeChild(parent_, "Child");
        // The parent takes events only to pass them on; the grandparent records them.
        parent_->AddComponent<PropagateEventTrigger>();
        auto* top = grandparent_->AddComponent<engine::EventTrigger>();
        top->AddListener(EventTriggerType::PointerEnter,
                         [this](engine::PointerEventData&) { calls_.push_back("top enter"); });
        trigger_ = child_->AddComponent<PropagateEventTrigger>();
    }
    // The event system and the world are shared by the whole process. The reset also drops the
    // listeners, which hold a pointer to this fixture.
    void TearDown() override {
        engine::EventSystem::Instance().Reset();
        engine::World::Instance().Reset();
    }

    static engine::GameObject* MakeChild(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform().SetParent(&parent->GetTransform(), false);
        return object;
    }

    // The label is captured by value because the listener outlives this call.
    void Listen(EventTriggerType type, const std::string& label) {
        trigger_->AddListener(
            type, [this, label](engine::PointerEventData&) { calls_.push_back(label); });
    }

    // Executes on the child directly, without a raycast, so what happens above it is up to the
    // triggers.
    void Send(EventTriggerType type) {
        engine::PointerEventData data;
        engine::ExecuteEvents::Execute(type, child_, data);
    }

    // The world owns the objects and components, so these pointers are valid only until TearDown.
    engine::GameObject* grandparent_ = nullptr;
    engine::GameObject* parent_ = nullptr;
    engine::GameObject* child_ = nullptr;
    PropagateEventTrigger* trigger_ = nullptr;
    std::vector<std::string> calls_;
};

TEST_F(PropagateEventTriggerTest, AnEntryOfTheKindHandlesItHere) {
    Listen(EventTriggerType::PointerEnter, "child enter");
    Send(EventTriggerType::PointerEnter);
    // The grandparent listens for the same kind, so its absence from the list shows that a handled
    // event goes no further.
    EXPECT_EQ(calls_, std::vector<std::string>{"child enter"});
}

TEST_F(PropagateEventTriggerTest, OtherKindsGoOnToTheNearestHandlerAbove) {
    Listen(EventTriggerType::PointerDown, "child down");
    // The child has only a PointerDown entry and the parent has none, so the event passes both and
    // ends at the grandparent.
    Send(EventTriggerType::PointerEnter);
    EXPECT_EQ(calls_, std::vector<std::string>{"top enter"});
    Send(EventTriggerType::PointerDown);
    EXPECT_EQ(calls_, (std::vector<std::string>{"top enter", "child down"}));
}

TEST_F(PropagateEventTriggerTest, StopAllEventPropagateSwallowsOtherKinds) {
    trigger_->isStopAllEventPropagate = true;
    Listen(EventTriggerType::PointerDown, "child down");
    // Without the flag this would record "top enter", as in the test above. The child's own
    // PointerDown entry still works.
    Send(EventTriggerType::PointerEnter);
    Send(EventTriggerType::PointerDown);
    EXPECT_EQ(calls_, std::vector<std::string>{"child down"});
}

TEST_F(PropagateEventTriggerTest, AnObjectWithoutParentForwardsNothing) {
    auto* lone = engine::GameObject::Create("Lone")->AddComponent<PropagateEventTrigger>();
    engine::PointerEventData data;
    // Calls OnEvent directly to see its result, which is false when no handler was found above.
    EXPECT_FALSE(lone->OnEvent(EventTriggerType::PointerEnter, data));
    EXPECT_TRUE(calls_.empty());
    // Through the child the same call reaches the grandparent.
    EXPECT_TRUE(trigger_->OnEvent(EventTriggerType::PointerEnter, data));
    EXPECT_EQ(calls_, std::vector<std::string>{"top enter"});
}

}  // namespace
}  // namespace game
