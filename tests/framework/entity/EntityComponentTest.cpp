/*
 * Checks the entity manager from request to shutdown: showing, hiding, reuse, warming, expiry and
 * failures. The fixture registers event, resource and entity modules, writes small templates to a
 * test asset tree and subscribes Reports to the success and failure events. A show is a request
 * that is delivered by a later Frame, so tests look at the state both before and after that call.
 * CountingLogic, the component in the templates, counts the callbacks it gets, which tells a
 * reused instance from a new one.
 */
#include "framework/entity/EntityComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/entity/Entity.h"
#include "framework/entity/EntityEvents.h"
#include "framework/entity/EntityLogic.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Counts the manager's callbacks.
class CountingLogic : public EntityLogic {
public:
    int awakes = 0;
    int inits = 0;
    int shows = 0;
    int hides = 0;
    int updates = 0;
    int recycles = 0;
    // Tells a hide asked for by HideEntity from one made by the manager's shutdown.
    bool lastHideWasShutdown = false;
    // Lets a test act from inside the manager's update pass; left empty, the update is just
    // counted.
    std::function<void()> onUpdate;

protected:
    void Awake() override { ++awakes; }
    // The base class runs first here, as in OnShow and OnHide, so a callback is counted once the
    // base part has gone through.
    void OnInit(void* userData) override {
        EntityLogic::OnInit(userData);
        ++inits;
    }
    void OnShow(void* userData) override {
        EntityLogic::OnShow(userData);
        ++shows;
    }
    void OnHide(bool isShutdown, void* userData) override {
        EntityLogic::OnHide(isShutdown, userData);
        ++hides;
        lastHideWasShutdown = isShutdown;
    }
    void OnUpdate(float, float) override {
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnRecycle() override {
        ++recycles;
        ++totalRecycles;
    }

public:
    // Recycled instances are destroyed, so their own counters cannot be read afterwards.
    static inline int totalRecycles = 0;
};

// Keeps what the events said by copying their fields into plain structs, so nothing holds on to
// the event arguments after a handler returns.
struct Reports {
    struct Success {
        int entityId;
        EntityLogic* logic;
        Entity* entity;
        void* userData;
    };
    struct Failure {
        int entityId;
        std::string assetPath;
        std::string groupName;
        std::string message;
        void* userData;
    };
    std::vector<Success> successes;
    std::vector<Failure> failures;

    // The cast relies on the subscription: this handler is registered under the id of the success
    // event alone. The same holds for OnFailure and its event.
    void OnSuccess(void*, GameEventArgs& e) {
        auto& s = static_cast<ShowEntitySuccessEventArgs&>(e);
        successes.push_back({s.EntityId(), s.Logic(), s.GetEntity(), s.UserData()});
    }
    void OnFailure(void*, GameEventArgs& e) {
        auto& f = static_cast<ShowEntityFailureEventArgs&>(e);
        failures.push_back({f.EntityId(), f.EntityAssetName(), f.EntityGroupName(),
                            f.ErrorMessage(), f.UserData()});
    }
};

class EntityComponentTest : public engine::testing::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The counter is static and would otherwise carry over from the test before.
        CountingLogic::totalRecycles = 0;
        // The templates below name the component by this string, so it has to be registered before
        // one of them is built.
        engine::ComponentRegistry::Instance().Register<CountingLogic>("TestCountingLogic");
        // Modules are freed in reverse order of registration, so the entities go first, while the
        // event and resource modules they work with are still there.
        events = FrameworkEntry::Register(std::make_unique<EventComponent>());
        FrameworkEntry::Register(std::make_unique<ResourceComponent>());
        entities = FrameworkEntry::Register(std::make_unique<EntityComponent>());
        events->Subscribe(ShowEntitySuccessEventArgs::UniqueId(),
                          EventComponent::Handler::Create<&Reports::OnSuccess>(&reports));
        events->Subscribe(ShowEntityFailureEventArgs::UniqueId(),
                          EventComponent::Handler::Create<&Reports::OnFailure>(&reports));
        // Unused instances are looked at every 10 seconds, 2 of them may stay, and the others go
        // after 60 seconds unused. The tests that use this group run for far less, so expiry does
        // not disturb them.
        ASSERT_TRUE(entities->AddEntityGroup("Car", 10.0f, 2, 60.0f, 0));
        carPath = tree.Write("Entity/Car.prefab",
                             R"({"name": "Car", "components": [{"type": "TestCountingLogic"}]})");
        truckPath =
            tree.Write("Entity/Truck.prefab",
                       R"({"name": "Truck", "components": [{"type": "TestCountingLogic"}]})");
    }
    // The framework goes down before the asset fixture that its modules rely on.
    void TearDown() override {
        FrameworkEntry::Shutdown();
        AssetTest::TearDown();
    }

    // One turn of the game loop: the modules update, then objects marked as destroyed are really
    // removed. The same step is passed for both time arguments.
    void Frame(float dt = 1.0f / 60.0f) {
        FrameworkEntry::Update(dt, dt);
        engine::World::Instance().FlushDestroyed();
    }
    // Gives null when the id has no shown entity, as well as when its logic is of another type.
    CountingLogic* LogicOf(int id) const {
        return dynamic_cast<CountingLogic*>(entities->GetEntityLogic(id));
    }
    // Shows an entity and runs the one frame that delivers it. The result is null if the show
    // failed, and the frame also updates the entities shown earlier.
    CountingLogic* ShowNow(int id, const std::string& path, const std::string& group = "Car") {
        entities->ShowEntity(id, nullptr, path, group, 0, nullptr);
        Frame();
        return LogicOf(id);
    }

    // Both modules belong to FrameworkEntry; these pointers are good until its shutdown.
    EventComponent* events = nullptr;
    EntityComponent* entities = nullptr;
    Reports reports;
    std::string carPath;
    std::string truckPath;
};

TEST_F(EntityComponentTest, ShowLoadsTheTemplateAndReportsFromTheFrameUpdate) {
    int request = 0;
    // The address of request is used purely as a mark, to see that the user data comes back
    // unchanged with the event.
    entities->ShowEntity(7, nullptr, carPath, "Car", 0, &request);
    // Until a frame has run the entity is loading, not present, and no event has been sent.
    EXPECT_TRUE(entities->IsLoadingEntity(7));
    EXPECT_FALSE(entities->HasEntity(7));
    EXPECT_TRUE(reports.successes.empty());

    Frame();
    ASSERT_EQ(reports.successes.size(), 1u);
    CountingLogic* logic = LogicOf(7);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(reports.successes[0].entityId, 7);
    EXPECT_EQ(reports.successes[0].logic, logic);
    EXPECT_EQ(reports.successes[0].entity, entities->GetEntity(7));
    EXPECT_EQ(reports.successes[0].userData, &request);
    EXPECT_FALSE(entities->IsLoadingEntity(7));
    EXPECT_TRUE(logic->Available());
    EXPECT_EQ(logic->inits, 1);
    EXPECT_EQ(logic->shows, 1);

    // Shown instances hang below an object for their group, and that one below a common root.
    engine::Transform* group = logic->GetTransform().Parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetGameObject().Name(), "Entity Group - Car");
    ASSERT_NE(group->Parent(), nullptr);
    EXPECT_EQ(group->Parent()->GetGameObject().Name(), "Entity");
    EXPECT_EQ(entities->GetEntityGroup("Car")->EntityCount(), 1);
}

TEST_F(EntityComponentTest, ShowAfterHideReusesTheInstanceWithoutLoadingOrInit) {
    CountingLogic* logic = ShowNow(1, carPath);
    entities->HideEntity(1);
    EXPECT_FALSE(entities->HasEntity(1));
    // The logic can still be read after the hide because the instance is kept for reuse, not
    // destroyed.
    EXPECT_FALSE(logic->Available());
    EXPECT_EQ(logic->hides, 1);
    EXPECT_EQ(entities->GetEntityGroup("Car")->UnusedInstanceCount(), 1);

    entities->ShowEntity(2, nullptr, carPath, "Car", 0, nullptr);
    // Nothing was asked of the asset database, so the instance came from the unused ones. The
    // entity still counts as loading, since reuse is also delivered by the next frame and not from
    // within ShowEntity.
    EXPECT_EQ(engine::AssetDatabase::Instance().PendingCount(), 0u);
    EXPECT_TRUE(entities->IsLoadingEntity(2));
    EXPECT_EQ(reports.successes.size(), 1u);

    Frame();
    ASSERT_EQ(reports.successes.size(), 2u);
    EXPECT_EQ(reports.successes[1].logic, logic);
    EXPECT_EQ(LogicOf(2), logic);
    // OnInit belongs to the instance and runs once, while OnShow belongs to each showing.
    EXPECT_EQ(logic->inits, 1);
    EXPECT_EQ(logic->shows, 2);
    EXPECT_EQ(entities->GetEntityGroup("Car")->InstanceCount(), 1);
}

TEST_F(EntityComponentTest, AnotherAssetPathGetsItsOwnInstance) {
    CountingLogic* car = ShowNow(1, carPath);
    entities->HideEntity(1);
    // Instances are matched by asset path as well as by group: the hidden car is left where it is
    // and a second instance is built.
    CountingLogic* truck = ShowNow(2, truckPath);
    ASSERT_NE(truck, nullptr);
    EXPECT_NE(truck, car);
    EXPECT_EQ(entities->GetEntityGroup("Car")->InstanceCount(), 2);
}

TEST_F(EntityComponentTest, RefusedRequests) {
    // The table needs both states at once: entity 1 shown and entity 2 requested without a frame,
    // so still loading.
    ShowNow(1, carPath);
    entities->ShowEntity(2, nullptr, carPath, "Car", 0, nullptr);
    struct Case {
        int id;
        std::string path;
        std::string group;
        std::string message;
    };
    const Case cases[] = {
        {1, carPath, "Car", "Entity id '1' is already exist."},
        {2, carPath, "Car", "Entity '2' is already being loaded."},
        {3, carPath, "Boat", "Entity group 'Boat' is not exist."},
        {3, "", "Car", "Entity asset name is invalid."},
    };
    for (const Case& c : cases) {
        // Written out instead of EXPECT_THROW because the message is checked too. A request that
        // does not throw reaches ADD_FAILURE.
        try {
            entities->ShowEntity(c.id, nullptr, c.path, c.group, 0, nullptr);
            ADD_FAILURE() << c.message;
        } catch (const GameFrameworkException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Hiding an unknown id is an error, but adding a group twice is merely refused with false.
    EXPECT_THROW(entities->HideEntity(9), GameFrameworkException);
    EXPECT_FALSE(entities->AddEntityGroup("Car", 1.0f, 1, 1.0f, 0));
    EXPECT_TRUE(entities->HasEntityGroup("Car"));
    EXPECT_FALSE(entities->HasEntityGroup("Boat"));
}

TEST_F(EntityComponentTest, HidingALoadingEntityCancelsIt) {
    entities->ShowEntity(1, nullptr, carPath, "Car", 0, nullptr);
    entities->HideEntity(1);
    EXPECT_FALSE(entities->IsLoadingEntity(1));
    // The same id may be asked for again while the cancelled load is still on its way.
    entities->ShowEntity(1, nullptr, truckPath, "Car", 0, nullptr);
    // Both loads may finish in this frame, yet just the second request is delivered. The car must
    // leave no instance behind, and its template is let go since nothing uses it.
    Frame();

    ASSERT_EQ(reports.successes.size(), 1u);
    EXPECT_EQ(entities->GetEntityLogic(1)->Name(), "Truck");
    EXPECT_EQ(entities->GetEntityGroup("Car")->InstanceCount(), 1);
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(carPath));
}

TEST_F(EntityComponentTest, HidingAReuseBeforeItIsDeliveredPutsTheInstanceBack) {
    ShowNow(1, carPath);
    entities->HideEntity(1);
    entities->ShowEntity(2, nullptr, carPath, "Car", 0, nullptr);
    // The instance was already set aside for entity 2 but not yet delivered. Cancelling has to
    // return it to the unused ones, or it would be lost to later shows; the success count stays at
    // the one from entity 1.
    entities->HideEntity(2);
    Frame();
    EXPECT_EQ(reports.successes.size(), 1u);
    EXPECT_EQ(entities->GetEntityGroup("Car")->UnusedInstanceCount(), 1);
}

TEST_F(EntityComponentTest, BrokenTemplatesReportAFailureNamingThePath) {
    // This template loads but has no components, so it fails at a later step than the missing one,
    // which was never written to the tree.
    const std::string bare = tree.Write("Entity/Bare.prefab", R"({"name": "Bare"})");
    const std::string missing = "Assets/Game/Entity/Missing.prefab";
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {missing, "Can not load entity template '" + missing + "'"},
        {bare, "Entity template '" + bare + "' has no entity logic on its root."},
    };
    int id = 0;
    for (const Case& c : cases) {
        reports.failures.clear();
        int request = 0;
        // Made anew for each case, so its count starts over: a broken template has to log exactly
        // one message, and that message names the path.
        engine::ScopedLogCapture log;
        // Each case asks under a fresh id, so one left over from the case before could not make
        // this request fail for another reason.
        entities->ShowEntity(++id, nullptr, c.path, "Car", 0, &request);
        Frame();

        ASSERT_EQ(reports.failures.size(), 1u) << c.path;
        EXPECT_EQ(reports.failures[0].entityId, id);
        EXPECT_EQ(reports.failures[0].assetPath, c.path);
        EXPECT_EQ(reports.failures[0].groupName, "Car");
        EXPECT_THAT(reports.failures[0].message, HasSubstr(c.message));
        EXPECT_EQ(reports.failures[0].userData, &request);
        EXPECT_EQ(log.Count(), 1);
        EXPECT_THAT(log.Text(), HasSubstr(c.path));
        EXPECT_FALSE(entities->IsLoadingEntity(id));
        EXPECT_FALSE(entities->HasEntity(id));
    }
    EXPECT_TRUE(reports.successes.empty());
    EXPECT_EQ(entities->GetEntityGroup("Car")->InstanceCount(), 0);
    // The bare template did load, so its failure must also release it.
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(bare));
}

TEST_F(EntityComponentTest, EveryShownEntityIsUpdatedInShowOrder) {
    std::vector<int> order;
    CountingLogic* first = ShowNow(1, carPath);
    CountingLogic* second = ShowNow(2, truckPath);
    CountingLogic* third = ShowNow(3, carPath);
    first->onUpdate = [&] { order.push_back(1); };
    // The test for entity 3 is needed because this hook runs again in the second frame, when
    // hiding an id that is gone would throw.
    second->onUpdate = [&] {
        order.push_back(2);
        // Hiding a later entity from an update keeps it out of this pass.
        if (entities->HasEntity(3)) {
            entities->HideEntity(3);
        }
    };
    third->onUpdate = [&] { order.push_back(3); };
    // The third entity may already have been updated in the frame that showed it, so the test
    // compares against this count instead of zero.
    const int thirdBefore = third->updates;

    Frame();
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_EQ(third->updates, thirdBefore);
    Frame();
    EXPECT_THAT(order, ElementsAre(1, 2, 1, 2));
}

TEST_F(EntityComponentTest, HiddenInstancesBeyondTheCapacityGoOnceExpired) {
    // Checked every second, 1 instance may stay, and the others go once unused for more than 2.5
    // seconds.
    ASSERT_TRUE(entities->AddEntityGroup("Pool", 1.0f, 1, 2.5f, 0));
    for (int id = 1; id <= 3; ++id) {
        entities->ShowEntity(id, nullptr, carPath, "Pool", 0, nullptr);
    }
    Frame();
    for (int id = 1; id <= 3; ++id) {
        entities->HideEntity(id);
    }
    EntityGroup* pool = entities->GetEntityGroup("Pool");
    EXPECT_EQ(pool->UnusedInstanceCount(), 3);

    // Released each second, but nothing has been unused for more than 2.5 s before the third.
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_EQ(pool->InstanceCount(), 3);
    // The instances have now waited 3 seconds, over the limit of 2.5. Two of the three are beyond
    // the capacity and go, which the static counter confirms since their own can no longer be
    // read.
    Frame(1.0f);
    EXPECT_EQ(pool->InstanceCount(), 1);
    EXPECT_EQ(CountingLogic::totalRecycles, 2);
    // The kept instance still holds its template.
    EXPECT_TRUE(engine::AssetDatabase::Instance().IsLoaded(carPath));

    // The capacity is kept however long it waits.
    for (int i = 0; i < 100; ++i) {
        Frame(1.0f);
    }
    EXPECT_EQ(pool->InstanceCount(), 1);
}

// The hidden instances of a group, built or shown before, in build order.
std::vector<CountingLogic*> PooledLogics(const EntityGroup& group) {
    // Takes all children of the group's object without looking at whether they are shown, so it
    // gives the hidden ones only while nothing in the group is shown. A child without the logic
    // adds a null, which the caller has to check for.
    std::vector<CountingLogic*> logics;
    for (engine::Transform* child : group.Helper()->GetTransform().Children()) {
        logics.push_back(child->GetGameObject().GetComponent<CountingLogic>());
    }
    return logics;
}

TEST_F(EntityComponentTest, WarmInstancesWaitAsleepAndAreInitialisedAtTheirFirstShow) {
    // Warming works at once, without a frame, and returns how many instances it built. The number
    // asked for is a total to reach, not an addition, as the second call below shows by returning
    // 0.
    EXPECT_EQ(entities->WarmEntityInstances(carPath, "Car", 2), 2);
    EntityGroup* group = entities->GetEntityGroup("Car");
    EXPECT_EQ(group->InstanceCount(carPath), 2);
    EXPECT_EQ(group->UnusedInstanceCount(), 2);
    const std::vector<CountingLogic*> warm = PooledLogics(*group);
    ASSERT_EQ(warm.size(), 2u);
    for (CountingLogic* logic : warm) {
        ASSERT_NE(logic, nullptr);
        // The instances are kept inactive, so not even Awake has run; that cost is left to the
        // first show.
        EXPECT_FALSE(logic->GetGameObject().ActiveSelf());
        EXPECT_EQ(logic->awakes, 0);
        EXPECT_EQ(logic->inits, 0);
    }
    // Already enough: nothing more is built.
    EXPECT_EQ(entities->WarmEntityInstances(carPath, "Car", 2), 0);

    entities->ShowEntity(1, nullptr, carPath, "Car", 0, nullptr);
    EXPECT_EQ(engine::AssetDatabase::Instance().PendingCount(), 0u);
    Frame();
    ASSERT_EQ(reports.successes.size(), 1u);
    CountingLogic* shown = LogicOf(1);
    // Of the two that were never shown, the one built first is taken.
    EXPECT_EQ(shown, warm[0]);
    EXPECT_TRUE(shown->GetGameObject().ActiveSelf());
    EXPECT_EQ(shown->awakes, 1);
    EXPECT_EQ(shown->inits, 1);
    EXPECT_EQ(shown->shows, 1);
    EXPECT_TRUE(shown->Available());
    EXPECT_NE(entities->GetEntity(1), nullptr);
    // Showing one warm instance must not wake the other.
    EXPECT_EQ(warm[1]->awakes, 0);

    // A shown-before hidden instance comes first; the other warm one waits.
    entities->HideEntity(1);
    ShowNow(2, carPath);
    EXPECT_EQ(LogicOf(2), shown);
    // Reuse after a hide adds a show and no second init, just as for an instance that was never
    // warmed.
    EXPECT_EQ(shown->inits, 1);
    EXPECT_EQ(shown->shows, 2);
    ShowNow(3, carPath);
    EXPECT_EQ(LogicOf(3), warm[1]);
    EXPECT_EQ(warm[1]->inits, 1);
    // Three shows have been served by the two warmed instances.
    EXPECT_EQ(group->InstanceCount(), 2);
}

TEST_F(EntityComponentTest, WarmInstancesAreNotReleasedBeforeTheirFirstShow) {
    // A capacity of 0 and an expiry of half a second would clear out any ordinary unused instance,
    // so surviving the 5 seconds below shows that warm ones are exempt.
    ASSERT_TRUE(entities->AddEntityGroup("Pool", 1.0f, 0, 0.5f, 0));
    ASSERT_EQ(entities->WarmEntityInstances(carPath, "Pool", 2), 2);
    EntityGroup* pool = entities->GetEntityGroup("Pool");
    for (int i = 0; i < 5; ++i) {
        Frame(1.0f);
    }
    EXPECT_EQ(pool->InstanceCount(), 2);
    EXPECT_EQ(CountingLogic::totalRecycles, 0);

    // Once shown it is an ordinary instance again, and goes when it expires.
    ShowNow(1, carPath, "Pool");
    entities->HideEntity(1);
    // Two seconds are well past both the half second of expiry and the one second between checks.
    Frame(1.0f);
    Frame(1.0f);
    // The instance that was never shown is still exempt, and it keeps the template loaded.
    EXPECT_EQ(pool->InstanceCount(), 1);
    EXPECT_EQ(CountingLogic::totalRecycles, 1);
    EXPECT_TRUE(engine::AssetDatabase::Instance().IsLoaded(carPath));
}

TEST_F(EntityComponentTest, WarmingLeavesBrokenTemplatesToTheirShows) {
    const std::string bare = tree.Write("Entity/Bare.prefab", R"({"name": "Bare"})");
    const std::string missing = "Assets/Game/Entity/Missing.prefab";
    for (const std::string& path : {bare, missing}) {
        // Warming a broken template builds nothing, sends no failure event and keeps nothing
        // loaded. The failure is reported when an entity is really asked for, as the show below
        // does.
        EXPECT_EQ(entities->WarmEntityInstances(path, "Car", 3), 0) << path;
        EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(path)) << path;
    }
    EXPECT_EQ(entities->GetEntityGroup("Car")->InstanceCount(), 0);
    EXPECT_TRUE(reports.failures.empty());

    engine::ScopedLogCapture log;
    entities->ShowEntity(1, nullptr, bare, "Car", 0, nullptr);
    Frame();
    ASSERT_EQ(reports.failures.size(), 1u);
    EXPECT_THAT(reports.failures[0].message, HasSubstr("has no entity logic on its root"));

    // A wrong call is treated differently from broken content: an unknown group or an empty path
    // throws, as it does in ShowEntity.
    EXPECT_THROW(entities->WarmEntityInstances(carPath, "Boat", 1), GameFrameworkException);
    EXPECT_THROW(entities->WarmEntityInstances("", "Car", 1), GameFrameworkException);
}

TEST_F(EntityComponentTest, ShutdownFreesWarmInstancesAndTheirTemplates) {
    ASSERT_EQ(entities->WarmEntityInstances(carPath, "Car", 2), 2);
    entities->Shutdown();
    // Destroyed objects stay in the world until they are flushed, so the count is taken after
    // this.
    engine::World::Instance().FlushDestroyed();
    EXPECT_EQ(engine::World::Instance().ObjectCount(), 0u);
    // Never shown, so never an entity to recycle.
    EXPECT_EQ(CountingLogic::totalRecycles, 0);
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(carPath));
}

TEST_F(EntityComponentTest, ShutdownHidesWithTheFlagAndFreesEveryInstance) {
    CountingLogic* shown = ShowNow(1, carPath);
    CountingLogic* hidden = ShowNow(2, truckPath);
    entities->HideEntity(2);
    // No frame follows, so shutdown meets one entity shown, one hidden and one still loading.
    entities->ShowEntity(3, nullptr, carPath, "Car", 0, nullptr);
    entities->Shutdown();

    // The counters can be read here because the destroyed instances are not removed before the
    // flush further down.
    EXPECT_EQ(shown->hides, 1);
    EXPECT_TRUE(shown->lastHideWasShutdown);
    EXPECT_EQ(shown->recycles, 1);
    // This one was hidden earlier by HideEntity, so shutdown recycles it without hiding it a
    // second time, and the flag keeps its earlier value.
    EXPECT_EQ(hidden->hides, 1);
    EXPECT_FALSE(hidden->lastHideWasShutdown);
    EXPECT_EQ(hidden->recycles, 1);
    EXPECT_EQ(entities->EntityCount(), 0);
    EXPECT_EQ(entities->LoadingEntityCount(), 0);
    EXPECT_EQ(entities->EntityGroupCount(), 0);

    engine::World::Instance().FlushDestroyed();
    EXPECT_EQ(engine::World::Instance().ObjectCount(), 0u);
    // The cancelled load still arrives and is released at once.
    Frame();
    // Two successes came from the first two shows; the request that was cancelled by shutdown must
    // not add a third.
    EXPECT_EQ(reports.successes.size(), 2u);
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(carPath));
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(truckPath));
}

}  // namespace
}  // namespace framework
