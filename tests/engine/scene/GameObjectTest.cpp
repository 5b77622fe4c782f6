/*
 * Checks the life of objects and components in the World: when the lifecycle methods run, in what
 * order a tree is taken down, and what look-ups return meanwhile. The behaviours write their calls
 * to one journal shared by the file, which the tests compare with the expected order. RunUpdate
 * and FlushDestroyed are called by hand in place of a main loop, so a test can look at the state
 * between Destroy and the moment the objects are freed.
 */
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A function-local static gives the behaviours one list to write to without passing a pointer
// around. It outlives a single test, so the fixture clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Awake() override { Journal().push_back(tag_ + ".Awake"); }
    void OnEnable() override { Journal().push_back(tag_ + ".OnEnable"); }
    void Start() override { Journal().push_back(tag_ + ".Start"); }
    void Update() override { Journal().push_back(tag_ + ".Update"); }
    void OnDisable() override { Journal().push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class SelfDestroyer : public Behaviour {
protected:
    void Update() override {
        ++updates;
        // Called from inside the object's own Update. That works because Destroy just marks the
        // object; it is freed by FlushDestroyed, after this method has returned.
        GameObject::Destroy(&GetGameObject());
    }

public:
    // Public so that the test can read it between Destroy and the flush, while the component still
    // exists.
    int updates = 0;
};

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    void TearDown() override {
        // The reset comes before the clear, so that lines written while the objects go are dropped
        // as well.
        World::Instance().Reset();
        Journal().clear();
    }
};

using Lines = std::vector<std::string>;

TEST_F(GameObjectTest, LifecycleOnAnActiveObject) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, while Start waits for the first RunUpdate and is
    // not repeated in the second.
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable"}));
    World::Instance().RunUpdate();
    World::Instance().RunUpdate();
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(GameObjectTest, InactiveParentDelaysAwakeAndDeactivationDisablesChildren) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    // The child keeps its own flag; it is inactive just because its parent is.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    child->AddComponent<Recorder>("c");
    // Under an inactive parent not even Awake runs, and an update does not bring it about. Both
    // calls are made up for when the parent is switched on.
    World::Instance().RunUpdate();
    EXPECT_TRUE(Journal().empty());
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Journal().back(), "c.OnDisable");
}

TEST_F(GameObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->GetTransform().SetParent(&parent->GetTransform());
    child->AddComponent<Recorder>("c");
    // Drops the Awake and OnEnable lines, so the checks below see just what the destruction
    // writes.
    Journal().clear();
    GameObject::Destroy(parent);
    // Destroying the parent marks its children at once, yet both objects stay counted and readable
    // until the flush.
    EXPECT_TRUE(child->IsDestroying());
    EXPECT_EQ(World::Instance().ObjectCount(), 2u);
    World::Instance().RunUpdate();  // destroying objects are not updated any more
    EXPECT_TRUE(Journal().empty());
    World::Instance().FlushDestroyed();
    EXPECT_EQ(Journal(), (Lines{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(World::Instance().ObjectCount(), 0u);
}

// Resets its first child's position when disabled, as an entity resets its body parts.
class ChildResetter : public Behaviour {
protected:
    void OnDisable() override {
        Transform& self = GetGameObject().GetTransform();
        Journal().push_back(self.Children().empty() ? "parent.OnDisable without children"
                                                    : "parent.OnDisable with children");
        if (!self.Children().empty()) {
            // Reaches into the child while the parent is being disabled, so the child must not
            // have been freed by then.
            self.Children().front()->SetLocalPosition(Vector3(0.0f));
        }
    }
    void OnDestroy() override { Journal().push_back("parent.OnDestroy"); }
};

TEST_F(GameObjectTest, DestroyDisablesParentsFirstWhileTheirChildrenStillExist) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    GameObject* grandchild = GameObject::Create("G");
    child->GetTransform().SetParent(&parent->GetTransform());
    grandchild->GetTransform().SetParent(&child->GetTransform());
    parent->AddComponent<ChildResetter>();
    child->AddComponent<Recorder>("c");
    grandchild->AddComponent<Recorder>("g");
    Journal().clear();
    GameObject::Destroy(parent);
    World::Instance().FlushDestroyed();
    // Disables run top-down over the whole tree, then destroys bottom-up.
    EXPECT_EQ(Journal(), (Lines{"parent.OnDisable with children", "c.OnDisable", "g.OnDisable",
                                "g.OnDestroy", "c.OnDestroy", "parent.OnDestroy"}));
    // Marking the root was enough to free all three objects.
    EXPECT_EQ(World::Instance().ObjectCount(), 0u);
}

TEST_F(GameObjectTest, SelfDestructionDuringUpdateIsSafeAndHappensOnce) {
    GameObject* go = GameObject::Create("A");
    auto* destroyer = go->AddComponent<SelfDestroyer>();
    // Added after the self-destroying object, so its Update in the journal shows that the pass
    // went on past it.
    GameObject::Create("B")->AddComponent<Recorder>("b");
    World::Instance().RunUpdate();
    // Read before the flush, while the destroyed object's component is still there.
    EXPECT_EQ(destroyer->updates, 1);
    EXPECT_EQ(Journal().back(), "b.Update");
    World::Instance().FlushDestroyed();
    EXPECT_EQ(World::Instance().ObjectCount(), 1u);
}

TEST_F(GameObjectTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* recorder = go->AddComponent<Recorder>("a");
    Component::Destroy(recorder);
    // Look-ups leave the component out as soon as Destroy is called, ahead of the flush.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    World::Instance().FlushDestroyed();
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    // The object's transform is not part of this list, so it is empty once the recorder is gone.
    EXPECT_TRUE(go->Components().empty());
}

TEST_F(GameObjectTest, AThrowingBehaviourDoesNotStopTheOthers) {
    // Created first, so that its exception comes before the other behaviour's turn.
    GameObject::Create("Bad")->AddComponent<Thrower>();
    GameObject::Create("Good")->AddComponent<Recorder>("g");
    World::Instance().RunUpdate();
    EXPECT_EQ(Journal().back(), "g.Update");
}

TEST_F(GameObjectTest, ComponentLookUpsWalkTheHierarchy) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->GetTransform().SetParent(&parent->GetTransform());
    auto* inChild = child->AddComponent<Recorder>("c");
    auto* inParent = parent->AddComponent<Recorder>("p");
    // Both searches start at the object itself, so each finds its own component before one further
    // down or up.
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), inParent);
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), inChild);
    std::vector<Recorder*> all;
    parent->GetComponentsInChildren<Recorder>(all);
    // The parent's component comes before the child's.
    EXPECT_EQ(all, (std::vector<Recorder*>{inParent, inChild}));
    // Objects that are inactive are left out unless the second argument is true, hence 1 and then
    // 2 below.
    child->SetActive(false);
    all.clear();
    parent->GetComponentsInChildren<Recorder>(all);
    EXPECT_EQ(all.size(), 1u);
    all.clear();
    parent->GetComponentsInChildren<Recorder>(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(GameObjectTest, TheWorldFindsListedObjectsByInstanceIdUntilTheyAreFreed) {
    World& world = World::Instance();
    GameObject* first = GameObject::Create("First");
    GameObject* doomed = GameObject::Create("Doomed");
    GameObject* last = GameObject::Create("Last");
    // The id is saved now because the object can no longer be asked for it after the flush.
    const std::uint64_t doomedId = doomed->InstanceId();
    GameObject::Destroy(doomed);
    EXPECT_EQ(world.FindObject(doomedId), doomed) << "still listed until the frame ends";
    world.FlushDestroyed();
    // Freeing the middle object and adding a new one changes the list, and the look-ups for all
    // the remaining objects must still be right.
    GameObject* later = GameObject::Create("Later");
    for (GameObject* object : {first, last, later}) {
        EXPECT_EQ(world.FindObject(object->InstanceId()), object) << object->Name();
    }
    // Also shows that the freed object's id was not handed to the one created after it.
    EXPECT_EQ(world.FindObject(doomedId), nullptr);
    EXPECT_EQ(world.FindObject(0), nullptr);
    EXPECT_EQ(world.FindObject(later->InstanceId() + 1), nullptr);
}

TEST_F(GameObjectTest, LayersAreClampedToThe32PhysicsLayers) {
    GameObject* go = GameObject::Create("A");
    go->SetLayer(13);
    EXPECT_EQ(go->Layer(), 13);
    go->SetLayer(40);
    // Values outside 0 to 31 go to the nearest end, so 40 becomes 31 and -1 becomes 0, instead of
    // wrapping or being ignored.
    EXPECT_EQ(go->Layer(), 31);
    go->SetLayer(-1);
    EXPECT_EQ(go->Layer(), 0);
}

TEST_F(GameObjectTest, UnloadingASceneDestroysItsObjectsButNotTheStartScene) {
    World& world = World::Instance();
    Scene& level = world.CreateScene("Level");
    GameObject* inLevel = GameObject::Create("Road", &level);
    // Without a scene argument an object goes to the start scene, which cannot be unloaded.
    GameObject* inStart = GameObject::Create("Framework");
    EXPECT_EQ(inLevel->GetScene(), &level);
    EXPECT_EQ(inStart->GetScene(), &world.StartScene());
    EXPECT_FALSE(world.UnloadScene(&world.StartScene()));
    EXPECT_TRUE(world.UnloadScene(&level));
    // The scene can no longer be found right after the unload, while its objects are counted out
    // after the flush. The level reference must not be used from here on.
    EXPECT_EQ(world.FindScene("Level"), nullptr);
    world.FlushDestroyed();
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(world.Scenes().size(), 1u);
}

}  // namespace
}  // namespace engine
