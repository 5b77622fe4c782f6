/*
 * Tests how an entity attaches, orders, updates and disposes of its components, and when it joins
 * or leaves the late and fixed update sets of the hub. The tests attach probes, drive passes by
 * hand or through the engine world, and compare the shared journal with the expected lines. Most
 * expectations rest on one distinction: removal detaches a component and frees its id at once, but
 * the component stays linked and alive until a later walk unlinks and disposes of it. Set
 * membership is likewise settled in the per-frame update and not at the moment of attaching or
 * removing. Components are created with new or taken from the pool and then belong to the entity,
 * even when it rejects them.
 */
#include "game/entity/GameEntityLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/core/ReferencePool.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/Framework.h"
#include "tests/game/entity/EntityTestSupport.h"

// Named (not anonymous) so the class names in error messages read as they do in the game.
namespace game::entity_test {

class PlayerCarEntity : public GameEntityLogic {};
class TrafficCarEntity : public GameEntityLogic {};
class ICollideEffect {
public:
    virtual ~ICollideEffect() = default;
};
// The interface is a second, unrelated base, so getting to it from a GameEntityLogic pointer takes
// a dynamic cast, which yields null for an entity class without it.
class CollidingCarEntity : public GameEntityLogic, public ICollideEffect {};

class PlayerCarOnlyComponent : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    std::int32_t ID() const override { return 100; }
};
class CollideEffectComponent : public SpecificInterfaceComponentBase<ICollideEffect> {
public:
    std::int32_t ID() const override { return 101; }
};

class PingEventArgs : public framework::GameEventArgs {
public:
    static constexpr int EventId = 7;
    int Id() const override { return EventId; }
    // Arguments come from the reference pool, so a value left in place could show up in a later
    // event.
    void Clear() override { value = 0; }
    int value = 0;
};

// Subscribes to pings on attach and leaves on detach, as the game's components do.
class PingListener : public Probe {
public:
    PingListener(std::string tag, std::int32_t id) : Probe(std::move(tag), id) {}
    // The subscription is made after the base call, so an onAttach hook runs before this component
    // can receive pings.
    void OnComponentAttach() override {
        Probe::OnComponentAttach();
        SubscribeInnerEvent(PingEventArgs::EventId, Handler());
    }
    void OnComponentDetach() override {
        // Leaving comes first, the reverse of attach, so an onDetach hook already runs without the
        // subscription.
        UnSubscribeInnerEvent(PingEventArgs::EventId, Handler());
        Probe::OnComponentDetach();
    }
    void OnPing(void* sender, framework::GameEventArgs& e) {
        received.push_back(static_cast<PingEventArgs&>(e).value);
        lastSender = sender;
    }
    std::vector<int> received;
    void* lastSender = nullptr;

private:
    // Builds a new delegate per call, so unsubscribing depends on two delegates for the same
    // object and method comparing equal.
    EventHandler Handler() { return EventHandler::Create<&PingListener::OnPing>(this); }
};

namespace {

using Lines = std::vector<std::string>;
constexpr float kDelta = 1.0f / 60.0f;

class GameEntityLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        hub_ = engine::GameObject::Create("Framework")->AddComponent<Framework>();
        entity_ = MakeEntity<GameEntityLogic>("Car");
    }
    void TearDown() override {
        // Resetting the world destroys entities that may still hold probes, and those log as they
        // go. The journal is therefore cleared last, so that nothing leaks into the next test.
        engine::World::Instance().Reset();
        Framework::ResetForTests();
        Journal().clear();
    }

    template <typename T>
    static T* MakeEntity(const std::string& name, engine::Transform* parent = nullptr) {
        auto* object = engine::GameObject::Create(name);
        // The parent has to be in place before init and show, because hiding puts the entity back
        // under the parent it had at that time.
        object->GetTransform().SetParent(parent);
        T* logic = object->AddComponent<T>();
        logic->InternalInit(nullptr);
        logic->InternalShow(nullptr);
        return logic;
    }

    // Calls the entity directly, so the engine and the hub take no part and the late and fixed
    // passes do not run.
    void Frame() { entity_->InternalUpdate(kDelta, kDelta); }

    Framework* hub_ = nullptr;
    GameEntityLogic* entity_ = nullptr;
};

// Smaller priority numbers run first and ties keep their attach order. In the last case C with 2
// lands behind A with 2 but ahead of B with 9, so a new component belongs after the last one whose
// priority is not higher than its own.
TEST_F(GameEntityLogicTest, UpdatesInAscendingPriorityAndAttachOrderWithinAPriority) {
    struct Attach {
        const char* tag;
        int priority;
    };
    struct Case {
        const char* name;
        std::vector<Attach> attaches;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"equal priorities keep attach order",
         {{"A", 5}, {"B", 5}, {"C", 5}},
         {"A.update", "B.update", "C.update"}},
        {"lower priority attached later runs first",
         {{"A", 5}, {"B", 5}, {"C", 2}},
         {"C.update", "A.update", "B.update"}},
        {"higher priority attached later runs last",
         {{"A", 5}, {"B", 2}, {"C", 9}},
         {"B.update", "A.update", "C.update"}},
        {"equal to an inner priority goes after it",
         {{"A", 2}, {"B", 9}, {"C", 2}},
         {"A.update", "C.update", "B.update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* entity = MakeEntity<GameEntityLogic>(c.name);
        int id = 0;
        for (const Attach& a : c.attaches) {
            // Ids count up from 1 because a repeated id would be rejected, and a fresh entity per
            // case keeps the lists apart.
            entity->AddComponent(new Probe(a.tag, ++id, a.priority));
        }
        Journal().clear();
        entity->InternalUpdate(kDelta, kDelta);
        EXPECT_EQ(JournalOf(".update"), c.expected);
    }
}

// The walk follows the live list. A component inserted behind the running one is still reached in
// this pass, while one inserted ahead of it has been passed already and waits for the next frame.
TEST_F(GameEntityLogicTest, ComponentAttachedDuringAPassRunsInItOnlyIfItComesLater) {
    auto* runner = new Probe("Runner", 1, EntityComponentPriority::Movement);
    runner->onUpdate = [this](Probe& self) {
        // The hook runs again in the second frame, where adding id 2 once more would throw for the
        // duplicate.
        if (!entity_->ContainComponent(2)) {
            self.AddEntityComponent(new Probe("Later", 2, EntityComponentPriority::AfterMovement));
            self.AddEntityComponent(new Probe("Earlier", 3, EntityComponentPriority::Common));
        }
    };
    entity_->AddComponent(runner);
    Journal().clear();

    Frame();
    EXPECT_EQ(JournalOf(".update"), (Lines{"Runner.update", "Later.update"}));
    Journal().clear();
    Frame();
    EXPECT_EQ(JournalOf(".update"), (Lines{"Earlier.update", "Runner.update", "Later.update"}));
}

TEST_F(GameEntityLogicTest, ComponentRemovingItselfIsUnlinkedByTheNextPass) {
    auto* self = new Probe("Self", 1);
    // The component removes itself while its own update is on the stack, so deleting it right
    // there would destroy the hook that is running. Only the detach happens at once.
    self->onUpdate = [](Probe& p) { p.RemoveSelf(); };
    entity_->AddComponent(self);
    entity_->AddComponent(new Probe("Other", 2));
    Journal().clear();

    Frame();
    EXPECT_EQ(Journal(), (Lines{"Self.update", "Self.detach", "Other.update"}));
    EXPECT_FALSE(entity_->ContainComponent(1));
    EXPECT_EQ(entity_->GetComponent(1), nullptr);
    // Detached but still linked: it keeps its owner until the list lets go of it.
    EXPECT_EQ(self->OwnerEntity(), entity_);
    // The count covers linked components, so the detached one is still included: Self and Other
    // make 2, although id 1 can no longer be found.
    EXPECT_EQ(entity_->RunningComponentCount(), 2);

    Journal().clear();
    // This pass deletes the component, so the pointer self must not be used from here on.
    Frame();
    EXPECT_EQ(Journal(), (Lines{"Self.unlink", "Self.delete", "Other.update"}));
    EXPECT_EQ(entity_->RunningComponentCount(), 1);
}

// Detaching frees id 5 at once, so the replacement is accepted while the old component is still
// linked. Both are in the list until the next pass, which disposes of the old one before it
// updates the new one.
TEST_F(GameEntityLogicTest, RemoveAndReAddOfTheSameIdInOneFrame) {
    entity_->AddComponent(new Probe("Old", 5));
    Frame();
    Journal().clear();

    entity_->RemoveComponent(5);
    auto* replacement = new Probe("New", 5);
    entity_->AddComponent(replacement);
    EXPECT_EQ(entity_->GetComponent(5), replacement);
    EXPECT_EQ(entity_->RunningComponentCount(), 2);

    Frame();
    EXPECT_EQ(Journal(),
              (Lines{"Old.detach", "New.attach", "Old.unlink", "Old.delete", "New.update"}));
    EXPECT_EQ(entity_->RunningComponentCount(), 1);
}

TEST_F(GameEntityLogicTest, RemovalOfAnAbsentIdOrOnAHiddenEntityDoesNothing) {
    entity_->AddComponent(new Probe("A", 1));
    entity_->RemoveComponent(99);
    entity_->InternalHide(true, nullptr);  // shutdown: still available
    EXPECT_TRUE(entity_->ContainComponent(1));

    auto* hidden = MakeEntity<GameEntityLogic>("Hidden");
    hidden->InternalHide(false, nullptr);
    hidden->RemoveComponent(1);
    // The journal has not been cleared since the test began, so this covers the absent id, the
    // shutdown hide and the hidden entity together.
    EXPECT_EQ(JournalOf(".detach"), Lines{});
}

// Describes one of the two hub passes, so that a single test body can check both. The flag late
// also picks the need a probe declares, and callback is the journal suffix, dot included.
struct PassCase {
    const char* name;
    bool late;
    std::function<bool(const Framework&, GameEntityLogic*)> inSet;
    std::function<void()> runHubPass;
    const char* callback;
};

std::vector<PassCase> PassCases() {
    return {
        {"late", true,
         [](const Framework& hub, GameEntityLogic* e) { return hub.IsInLateUpdateSet(e); },
         [] { engine::World::Instance().RunLateUpdate(); }, ".late"},
        {"fixed", false,
         [](const Framework& hub, GameEntityLogic* e) { return hub.IsInFixedUpdateSet(e); },
         [] { engine::World::Instance().RunFixedUpdate(); }, ".fixed"},
    };
}

TEST_F(GameEntityLogicTest, HubSetMembershipFollowsTheNeedsOfAttachedComponents) {
    for (const PassCase& c : PassCases()) {
        SCOPED_TRACE(c.name);
        auto* entity = MakeEntity<GameEntityLogic>(std::string("Entity-") + c.name);
        // Starts the hub and the behaviours so the engine passes reach them.
        engine::World::Instance().RunUpdate();

        // Sets exactly one need: (true, false) in the late case and (false, true) in the fixed
        // case.
        auto* first = (new Probe("First", 1))->WithNeeds(c.late, !c.late);
        entity->AddComponent(first);
        EXPECT_FALSE(c.inSet(*hub_, entity)) << "joins only in its next per-frame update";
        entity->InternalUpdate(kDelta, kDelta);
        EXPECT_TRUE(c.inSet(*hub_, entity));

        Journal().clear();
        c.runHubPass();
        // First is the only attached component in the world at this point, so a single line proves
        // that the hub reached the entity and called it once.
        EXPECT_EQ(JournalOf(c.callback), Lines{std::string("First") + c.callback});

        auto* second = (new Probe("Second", 2))->WithNeeds(c.late, !c.late);
        entity->AddComponent(second);
        // First is detached but Second has the same need, so the update that unlinks First must
        // not take the entity out of the set.
        entity->RemoveComponent(1);
        entity->InternalUpdate(kDelta, kDelta);
        EXPECT_TRUE(c.inSet(*hub_, entity)) << "the second still needs the pass";

        entity->RemoveComponent(2);
        // Removal alone does not touch the set. The next per-frame update unlinks the component,
        // finds no need left and leaves the hub.
        EXPECT_TRUE(c.inSet(*hub_, entity)) << "detached is not unlinked yet";
        entity->InternalUpdate(kDelta, kDelta);
        EXPECT_FALSE(c.inSet(*hub_, entity));
    }
}

// Membership is settled after the walk over the components, so a need that appears during the walk
// counts in the same frame. A component attached between frames has to wait for the next update
// instead.
TEST_F(GameEntityLogicTest, NeedAttachedDuringTheUpdateJoinsAtTheEndOfThatUpdate) {
    auto* adder = new Probe("Adder", 1);
    adder->onUpdate = [](Probe& self) {
        // Without this check a second frame would add id 2 again and throw.
        if (!self.IsEntityContainComponent(2)) {
            self.AddEntityComponent((new Probe("Late", 2))->WithNeeds(true, false));
        }
    };
    entity_->AddComponent(adder);
    Frame();
    EXPECT_TRUE(hub_->IsInLateUpdateSet(entity_));
    EXPECT_FALSE(hub_->IsInFixedUpdateSet(entity_));
}

TEST_F(GameEntityLogicTest, LateAndFixedWalksCallOnlyComponentsThatNeedThemAndUnlinkDetached) {
    for (const PassCase& c : PassCases()) {
        SCOPED_TRACE(c.name);
        auto* entity = MakeEntity<GameEntityLogic>(std::string("Entity-") + c.name);
        entity->AddComponent((new Probe("Needs", 1))->WithNeeds(c.late, !c.late));
        entity->AddComponent(new Probe("Plain", 2));
        entity->AddComponent((new Probe("Gone", 3))->WithNeeds(c.late, !c.late));
        entity->InternalUpdate(kDelta, kDelta);
        ASSERT_TRUE(c.inSet(*hub_, entity));
        // Removal runs in the order 3, 1, while the expected unlinks follow the list order, Needs
        // before Gone.
        entity->RemoveComponent(3);
        entity->RemoveComponent(1);

        Journal().clear();
        // The entity is called directly rather than through the hub, which isolates what the walk
        // itself does.
        if (c.late) {
            entity->OnLateUpdate(kDelta, kDelta);
        } else {
            entity->OnFixedUpdate(kDelta, kDelta);
        }
        // No line ends in the callback's name: Needs and Gone are detached, and Plain never asked
        // for this pass. Plain is also the one component still counted below.
        EXPECT_EQ(Journal(), (Lines{"Needs.unlink", "Needs.delete", "Gone.unlink", "Gone.delete"}));
        EXPECT_EQ(entity->RunningComponentCount(), 1);
        // The unlinks are remembered, so the next per-frame update drops the need.
        EXPECT_TRUE(c.inSet(*hub_, entity));
        entity->InternalUpdate(kDelta, kDelta);
        EXPECT_FALSE(c.inSet(*hub_, entity));
    }
}

TEST_F(GameEntityLogicTest, HidingDetachesEveryComponentOnceAndShowingStartsEmpty) {
    auto* group = engine::GameObject::Create("Group");
    auto* entity = MakeEntity<GameEntityLogic>("Road", &group->GetTransform());
    auto* elsewhere = engine::GameObject::Create("Level");
    // Moves the entity away from its first parent, so that the parent check after hiding proves a
    // real move back to Group.
    entity->CachedTransform()->SetParent(&elsewhere->GetTransform());

    entity->AddComponent((new Probe("Late", 1))->WithNeeds(true, false));
    entity->AddComponent((new Probe("Fixed", 2))->WithNeeds(false, true));
    entity->AddComponent(new Probe("Plain", 3));
    entity->AddComponent(framework::ReferencePool::Acquire<PooledProbe>()->Configure("Pooled", 4));
    entity->InternalUpdate(kDelta, kDelta);
    // This logs Plain.detach, which the clear below discards. A second detach during the hide
    // would therefore show up in the expected list.
    entity->RemoveComponent(3);  // already detached: no second detach
    ASSERT_TRUE(hub_->IsInLateUpdateSet(entity));
    ASSERT_TRUE(hub_->IsInFixedUpdateSet(entity));
    Journal().clear();

    entity->InternalHide(false, nullptr);
    EXPECT_EQ(JournalOf(".detach"), (Lines{"Late.detach", "Fixed.detach", "Pooled.detach"}));
    EXPECT_EQ(entity->RunningComponentCount(), 0);
    EXPECT_FALSE(hub_->IsInLateUpdateSet(entity));
    EXPECT_FALSE(hub_->IsInFixedUpdateSet(entity));
    EXPECT_FALSE(entity->Available());
    EXPECT_FALSE(entity->Visible());
    EXPECT_FALSE(entity->GetGameObject().ActiveSelf());
    EXPECT_EQ(entity->CachedTransform()->Parent(), &group->GetTransform());
    // The three are Late, Fixed and Plain, which was detached earlier but still linked. The pooled
    // probe goes back to its pool and logs a clear instead.
    EXPECT_EQ(JournalOf(".delete").size(), 3u);
    EXPECT_EQ(JournalOf(".cleared"), Lines{"Pooled.cleared"});

    entity->InternalShow(nullptr);
    EXPECT_TRUE(entity->Available());
    EXPECT_TRUE(entity->GetGameObject().ActiveSelf());
    EXPECT_EQ(entity->RunningComponentCount(), 0);
    // After the hide all four ids are free, so showing the entity again does not bring old
    // components back.
    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(entity->GetComponent(id), nullptr);
    }
}

// A shutdown hide neither detaches nor disposes of components, so the journal stays empty. It does
// give back the arrays that nobody released, and the pool object itself stays in place.
TEST_F(GameEntityLogicTest, ShutdownHideKeepsComponentsAndFreesScratchBuffers) {
    entity_->AddComponent(new Probe("A", 1));
    entity_->GetNativeArray<int>(20);
    entity_->GetNativeArray<float>(10);
    Journal().clear();

    entity_->InternalHide(true, nullptr);
    EXPECT_EQ(Journal(), Lines{});
    EXPECT_TRUE(entity_->ContainComponent(1));
    // This must stop the test on failure, since the next lines dereference the pointer.
    ASSERT_NE(entity_->NativeArrayPoolIfCreated(), nullptr);
    EXPECT_EQ(entity_->NativeArrayPoolIfCreated()->Count<int>(), 0);
    EXPECT_EQ(entity_->NativeArrayPoolIfCreated()->Count<float>(), 0);
}

// No pool exists until the first array is requested. The count follows the arrays handed out,
// going from 1 after the request to 0 after the release.
TEST_F(GameEntityLogicTest, NativeArraysPassThroughToAPoolMadeOnFirstUse) {
    EXPECT_EQ(entity_->NativeArrayPoolIfCreated(), nullptr);
    engine::NativeArray<int>* hits = entity_->GetNativeArray<int>(20);
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->Span().size(), 20u);
    EXPECT_EQ(entity_->NativeArrayPoolIfCreated()->Count<int>(), 1);
    entity_->ReleaseNativeArray(hits);
    EXPECT_EQ(entity_->NativeArrayPoolIfCreated()->Count<int>(), 0);
}

TEST_F(GameEntityLogicTest, AddComponentOnAHiddenEntityIsIgnored) {
    entity_->InternalHide(false, nullptr);
    const auto& pool = framework::ReferencePool::Collection<PooledProbe>();
    // The pool is shared by the whole process, so the test compares with an earlier count instead
    // of expecting zero. It is taken before Acquire, so equality at the end means that the
    // component was given back.
    const int usingBefore = pool.UsingCount();
    auto* component = framework::ReferencePool::Acquire<PooledProbe>()->Configure("Ignored", 1);
    Journal().clear();

    entity_->AddComponent(component);
    EXPECT_EQ(Journal(), Lines{});
    EXPECT_FALSE(component->Available());
    EXPECT_EQ(component->OwnerEntity(), nullptr);
    EXPECT_FALSE(entity_->ContainComponent(1));
    EXPECT_EQ(entity_->RunningComponentCount(), 0);

    // The entity owns what it was handed and lets go of it once shown again.
    entity_->InternalShow(nullptr);
    EXPECT_EQ(pool.UsingCount(), usingBefore);
    EXPECT_EQ(entity_->RunningComponentCount(), 0);
}

// Ownership passes to the entity even when AddComponent throws, so the caller must not delete the
// rejected component. It is disposed of after the next walk, which is why First.update comes
// before Second.delete. There is no Second.unlink, because it never had an owner to lose.
TEST_F(GameEntityLogicTest, DuplicateIdIsAnErrorAndTheRejectedComponentIsDisposed) {
    auto* first = new Probe("First", 3);
    entity_->AddComponent(first);
    Journal().clear();

    EXPECT_THROW(entity_->AddComponent(new Probe("Second", 3)), std::invalid_argument);
    EXPECT_EQ(entity_->GetComponent(3), first);

    Frame();
    EXPECT_EQ(Journal(), (Lines{"First.update", "Second.delete"}));
    EXPECT_EQ(entity_->RunningComponentCount(), 1);
}

// After RemoveComponent the entity still holds the component in its list and will dispose of it.
// Accepting it again would enter one object twice, so the call throws and the pending disposal
// goes ahead.
TEST_F(GameEntityLogicTest, AttachingAComponentThatIsStillLinkedIsAnError) {
    auto* component = new Probe("A", 1);
    entity_->AddComponent(component);
    entity_->RemoveComponent(1);
    EXPECT_THROW(entity_->AddComponent(component), std::logic_error);
    Frame();
    // Exactly one line shows that the failed second attach did not queue another deletion.
    EXPECT_EQ(JournalOf(".delete"), Lines{"A.delete"});
}

// The messages are compared word for word, including the namespace of the class names. Moving or
// renaming these test classes means changing the expected texts as well.
TEST_F(GameEntityLogicTest, TypedComponentOnTheWrongEntityClassNamesAllThreeClasses) {
    struct Case {
        const char* name;
        std::function<EntityComponentBase*()> make;
        std::function<GameEntityLogic*()> makeEntity;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"entity class", [] { return new PlayerCarOnlyComponent(); },
         [] { return MakeEntity<TrafficCarEntity>("Traffic01"); },
         "组件 game::entity_test::PlayerCarOnlyComponent 附加到的实体Traffic01,"
         "类型game::entity_test::TrafficCarEntity,无法转换到类型 "
         "game::entity_test::PlayerCarEntity 上"},
        {"interface", [] { return new CollideEffectComponent(); },
         [] { return MakeEntity<PlayerCarEntity>("PlayerCar01"); },
         "组件 game::entity_test::CollideEffectComponent 附加到的实体PlayerCar01,"
         "类型game::entity_test::PlayerCarEntity,无法转换到接口 "
         "game::entity_test::ICollideEffect 上"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEntityLogic* entity = c.makeEntity();
        EntityComponentBase* component = c.make();
        // A plain try block is used because the text of the exception is checked along with its
        // type.
        try {
            entity->AddComponent(component);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The component can still be read here because a rejected one lives until the entity's
        // next update. After that update the pointer is no longer valid.
        EXPECT_FALSE(entity->ContainComponent(component->ID()));
        EXPECT_EQ(component->OwnerEntity(), nullptr);
        // The id stays free for a component that fits.
        entity->InternalUpdate(kDelta, kDelta);
        EXPECT_EQ(entity->RunningComponentCount(), 0);
    }
}

TEST_F(GameEntityLogicTest, TypedComponentsKeepTheirOwnerConverted) {
    auto* player = MakeEntity<PlayerCarEntity>("PlayerCar01");
    auto* typed = new PlayerCarOnlyComponent();
    player->AddComponent(typed);
    EXPECT_EQ(typed->OwnerEntityType(), player);
    EXPECT_EQ(typed->OwnerEntity(), player);

    auto* colliding = MakeEntity<CollidingCarEntity>("Npc01");
    auto* capability = new CollideEffectComponent();
    colliding->AddComponent(capability);
    // The interface part may lie at another address than the entity, and the cast applies that
    // offset before the pointers are compared.
    EXPECT_EQ(capability->OwnerEntityType(), static_cast<ICollideEffect*>(colliding));
    EXPECT_EQ(capability->OwnerEntity(), colliding);
    EXPECT_EQ(colliding->GetComponent<CollideEffectComponent>(101), capability);
    // Id 101 is present but has another type, so the typed lookup gives null instead of a wrongly
    // cast pointer.
    EXPECT_EQ(colliding->GetComponent<PlayerCarOnlyComponent>(101), nullptr);
}

TEST_F(GameEntityLogicTest, ComponentsReachTheirSiblingsAndTransformThroughTheOwner) {
    auto* sibling = new Probe("Sibling", 1);
    entity_->AddComponent(sibling);
    auto* seeker = new Probe("Seeker", 2);
    Probe* found = nullptr;
    PlayerCarOnlyComponent* wrongType = nullptr;
    // The hook runs inside AddComponent, so these lookups work only if the owner is set before the
    // attach callback. The locals captured by reference are still alive then.
    seeker->onAttach = [&](Probe& self) {
        found = self.GetEntityComponent<Probe>(1);
        wrongType = self.GetEntityComponent<PlayerCarOnlyComponent>(1);
    };
    entity_->AddComponent(seeker);
    EXPECT_EQ(found, sibling);
    EXPECT_EQ(wrongType, nullptr);
    EXPECT_EQ(seeker->OwnerTransform(), &entity_->GetGameObject().GetTransform());

    // No pass follows, so the sibling is still linked. Lookups through the owner go by attachment
    // and already miss it.
    seeker->RemoveEntityComponent(1);
    EXPECT_FALSE(seeker->IsEntityContainComponent(1));
    EXPECT_EQ(seeker->GetEntityComponent<Probe>(1), nullptr);
}

TEST_F(GameEntityLogicTest, InnerEventsReachEverySubscriberOfTheEntityOnly) {
    const auto& records = framework::ReferencePool::Collection<PingEventArgs>();
    auto* first = new PingListener("First", 1);
    auto* second = new PingListener("Second", 2);
    entity_->AddComponent(first);
    entity_->AddComponent(second);
    auto* other = MakeEntity<GameEntityLogic>("Other");
    // Stranger has the same id as First and listens to the same event, but on another entity, so
    // it shows that events stay within the entity that fired them.
    auto* stranger = new PingListener("Stranger", 1);
    other->AddComponent(stranger);

    auto* ping = framework::ReferencePool::Acquire<PingEventArgs>();
    ping->value = 42;
    // Firing hands the arguments over. They are back in the pool when the call returns, so ping
    // must not be used afterwards.
    first->FireInnerEvent(first, ping);
    EXPECT_EQ(first->received, std::vector<int>{42});
    EXPECT_EQ(second->received, std::vector<int>{42});
    EXPECT_EQ(second->lastSender, first);
    EXPECT_TRUE(stranger->received.empty());
    EXPECT_EQ(records.UsingCount(), 0);

    // Detach runs inside this call and drops the subscription at once, without waiting for a pass.
    entity_->RemoveComponent(2);
    EXPECT_EQ(entity_->InnerEventHandlerCount(PingEventArgs::EventId), 1);
    auto* again = framework::ReferencePool::Acquire<PingEventArgs>();
    again->value = 7;
    entity_->FireComponentInnerEvent(nullptr, again);
    EXPECT_EQ(first->received, (std::vector<int>{42, 7}));
    // Second is detached but no update has run since, so the object still exists and its list can
    // be read.
    EXPECT_EQ(second->received, std::vector<int>{42});
}

TEST_F(GameEntityLogicTest, InnerEventWithoutHandlerIsReleased) {
    const auto& records = framework::ReferencePool::Collection<PingEventArgs>();
    // The release count keeps growing over the life of the process, so just the difference is
    // checked: one event fired, one released.
    const int releasedBefore = records.ReleaseCount();
    EXPECT_NO_THROW(entity_->FireComponentInnerEvent(
        nullptr, framework::ReferencePool::Acquire<PingEventArgs>()));
    EXPECT_EQ(records.UsingCount(), 0);
    EXPECT_EQ(records.ReleaseCount(), releasedBefore + 1);
}

TEST_F(GameEntityLogicTest, PooledComponentGoesBackToThePoolWhenUnlinked) {
    const auto& pool = framework::ReferencePool::Collection<PooledProbe>();
    const int unusedBefore = pool.UnusedCount();
    auto* component = framework::ReferencePool::Acquire<PooledProbe>()->Configure("Pooled", 1);
    entity_->AddComponent(component);
    entity_->RemoveComponent(1);
    EXPECT_TRUE(framework::ReferencePool::IsInUse(component)) << "still linked";

    Frame();
    // The pointer may still be passed in after disposal, because the pool keeps the record
    // allocated.
    EXPECT_FALSE(framework::ReferencePool::IsInUse(component));
    EXPECT_EQ(pool.UnusedCount(), unusedBefore + 1);
    EXPECT_EQ(JournalOf(".cleared"), Lines{"Pooled.cleared"});
    // A record from the pool is reset, never deleted.
    EXPECT_EQ(JournalOf(".delete"), Lines{});
}

TEST_F(GameEntityLogicTest, ExceptionInAnUpdateEndsTheWalkAndKeepsTheChangeForNextFrame) {
    bool fail = true;
    auto* thrower = new Probe("Thrower", 1, EntityComponentPriority::Common);
    thrower->onUpdate = [&fail](Probe&) {
        if (fail) {
            throw std::runtime_error("broken");
        }
    };
    entity_->AddComponent(thrower);
    entity_->AddComponent(
        (new Probe("Late", 2, EntityComponentPriority::Movement))->WithNeeds(true, false));
    Journal().clear();

    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_EQ(JournalOf(".update"), Lines{"Thrower.update"});
    // The exception also skips the step that settles set membership. The pending change is kept,
    // so the next frame that completes joins the hub without a new attach.
    EXPECT_FALSE(hub_->IsInLateUpdateSet(entity_));

    fail = false;
    Journal().clear();
    Frame();
    EXPECT_EQ(JournalOf(".update"), (Lines{"Thrower.update", "Late.update"}));
    EXPECT_TRUE(hub_->IsInLateUpdateSet(entity_));
}

// The hide detaches and unlinks both components while the hider's hook is still running.
// After.update is missing from the expected lines, so the walk does not go on over the emptied
// list.
TEST_F(GameEntityLogicTest, HidingFromInsideAComponentUpdateStopsThePassSafely) {
    auto* hider = new Probe("Hider", 1);
    hider->onUpdate = [this](Probe&) { entity_->InternalHide(false, nullptr); };
    entity_->AddComponent(hider);
    entity_->AddComponent(new Probe("After", 2));
    Journal().clear();

    Frame();
    // Disposal waits until the hider's call has returned.
    EXPECT_EQ(Journal(), (Lines{"Hider.update", "Hider.detach", "Hider.unlink", "After.detach",
                                "After.unlink", "Hider.delete", "After.delete"}));
    EXPECT_EQ(entity_->RunningComponentCount(), 0);
}

TEST_F(GameEntityLogicTest, DestroyingAShownEntityDetachesItsComponentsAndLeavesTheHub) {
    // Both needs are set, so the entity is in both hub sets and has to leave both when it is
    // destroyed.
    entity_->AddComponent((new Probe("Late", 1))->WithNeeds(true, true));
    Frame();
    ASSERT_EQ(hub_->LateUpdateEntityCount(), 1u);
    Journal().clear();

    engine::GameObject::Destroy(&entity_->GetGameObject());
    // Destruction is carried out by the flush. After it entity_ must not be used, so the remaining
    // checks go through the hub.
    engine::World::Instance().FlushDestroyed();
    EXPECT_EQ(Journal(), (Lines{"Late.detach", "Late.unlink", "Late.delete"}));
    EXPECT_EQ(hub_->LateUpdateEntityCount(), 0u);
    EXPECT_EQ(hub_->FixedUpdateEntityCount(), 0u);
}

}  // namespace
}  // namespace game::entity_test
