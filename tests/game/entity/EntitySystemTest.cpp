/*
 * Drives the entity system from the front calls in EntityUtility through loading, showing and
 * hiding, using small prefab files in a temporary asset tree. A show returns its id at once, and
 * the entity appears during a later RunFrame, which is when callbacks run and awaiting coroutines
 * resume. Tests therefore check the loading state before the frame and the result after it. Other
 * tests cover how asset paths are resolved and cached, and a second fixture covers the same front
 * calls when no entity system exists.
 */
#include "game/entity/EntitySystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "framework/entity/EntityEvents.h"
#include "framework/resource/ResourceComponent.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/entity/GameEntity.h"
#include "game/utility/AssetPathUtility.h"
#include "game/utility/ExtensionUtility.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Two empty types, so a dynamic_cast can tell which prefab an entity was made from.
class TestCarEntity : public GameEntityLogic {};
class TestRoadEntity : public GameEntityLogic {};

class EntitySystemTest : public testing::SpineFixture {
protected:
    // The order matters: the asset root and component names must be in place before a prefab is
    // loaded, and the groups before an entity is shown in one of them.
    void SetUp() override {
        SpineFixture::SetUp();
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(tree.Root());
        engine::ComponentRegistry::Instance().Register<TestCarEntity>("TestCarEntity");
        engine::ComponentRegistry::Instance().Register<TestRoadEntity>("TestRoadEntity");
        framework::FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        framework::FrameworkEntry::Register(std::make_unique<CustomEntityComponent>());
        // Refreshed after both registrations, so that the next line gets the CustomEntityComponent
        // that was just registered.
        Framework::RefreshServiceHandles();
        entities = Framework::EntityComponent();
        AddEntityGroups(*entities);
        system = SystemBase::New<EntitySystem>();
        // The type string must equal the name registered above, since that is how the prefab gets
        // its component.
        tree.Write("Entity/Car/Test.prefab",
                   R"({"name": "TestCar", "components": [{"type": "TestCarEntity"}]})");
        tree.Write("Entity/Road/1.prefab",
                   R"({"name": "Road1", "components": [{"type": "TestRoadEntity"}]})");
    }
    void TearDown() override {
        SpineFixture::TearDown();
        // Runs while the tree still exists, because fixture members are destroyed only after
        // TearDown.
        engine::AssetDatabase::Instance().Reset();
    }

    engine::testing::TempAssetTree tree;
    // Neither pointer is owned by the fixture; both are set again in SetUp for each test.
    CustomEntityComponent* entities = nullptr;
    EntitySystem* system = nullptr;
};

TEST_F(EntitySystemTest, GroupsAreAddedWithTheirPoolSettings) {
    struct Case {
        const char* name;
        float interval;
        int capacity;
        float expiry;
    };
    const Case cases[] = {
        {EntityGroupName::Car, 10.0f, 10, 60.0f},
        {EntityGroupName::Road, 10.0f, 30, 60.0f},
        {EntityGroupName::Camera, 10.0f, 1, 60.0f},
        {EntityGroupName::RoadContent, 10.0f, 20, 60.0f},
    };
    for (const Case& c : cases) {
        framework::EntityGroup* group = entities->GetEntityGroup(c.name);
        ASSERT_NE(group, nullptr) << c.name;
        EXPECT_EQ(group->InstanceAutoReleaseInterval(), c.interval) << c.name;
        EXPECT_EQ(group->InstanceCapacity(), c.capacity) << c.name;
        EXPECT_EQ(group->InstanceExpireTime(), c.expiry) << c.name;
        EXPECT_EQ(group->Priority(), 0) << c.name;
    }
    // SetUp has already added the groups, so this second call must leave the count at 4.
    AddEntityGroups(*entities);
    EXPECT_EQ(entities->EntityGroupCount(), 4);
}

TEST_F(EntitySystemTest, ShowCallsBackWithTheLogicBeforeTheFramesQueuedEvents) {
    std::vector<std::string> order;
    // The handler is bound to a member function and an object, so the listener is a local that has
    // to live through RunFrame.
    struct Listener {
        std::vector<std::string>* order;
        void OnFailure(void*, framework::GameEventArgs&) { order->push_back("queued"); }
    } listener{&order};
    hub->EventComponent()->Subscribe(
        framework::ShowEntityFailureEventArgs::UniqueId(),
        framework::EventComponent::Handler::Create<&Listener::OnFailure>(&listener));

    GameEntityLogic* shown = nullptr;
    const int id =
        EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car, [&](GameEntityLogic* logic) {
            shown = logic;
            order.push_back("shown");
        });
    // Fired before the load finishes, dispatched by the hub after it.
    hub->EventComponent()->Fire(
        nullptr, framework::ShowEntityFailureEventArgs::Create(0, "", "", "", nullptr));
    // Ids start at 1, so the id 0 in the event fired above belongs to no show.
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(system->IsEntityLoading(id));
    RunFrame();

    // Both happen in the same frame; the show callback has to come first although the event was
    // already queued.
    EXPECT_THAT(order, ElementsAre("shown", "queued"));
    ASSERT_NE(dynamic_cast<TestCarEntity*>(shown), nullptr);
    ASSERT_NE(shown->Entity(), nullptr);
    EXPECT_EQ(shown->Entity()->Id(), id);
    // The short path "Car/Test" gains the entity folder in front and the extension behind.
    EXPECT_EQ(shown->Entity()->EntityAssetName(), "Assets/Game/Entity/Car/Test.prefab");
    EXPECT_EQ(shown->Entity()->EntityGroup(), entities->GetEntityGroup(EntityGroupName::Car));
    EXPECT_TRUE(shown->Available());
    EXPECT_EQ(system->InFlightCount(), 0);
}

// Ids 2 and 3 are requested in that order but finish as 3, then 2. A callback matched by order of
// completion instead of by id would receive the wrong entity.
TEST_F(EntitySystemTest, ConsecutiveIdsKeepTheirCallbacksWhenShowsFinishInTheOtherOrder) {
    GameEntityLogic* first = nullptr;
    EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car,
                              [&](GameEntityLogic* logic) { first = logic; });
    RunFrame();
    EntityUtility::HideEntity(first);
    // The pointer is still readable after the hide because the car group keeps hidden instances
    // for reuse.
    ASSERT_FALSE(first->Available());

    // The car reuses its hidden instance and is shown by the manager's update; the road is
    // loaded and shown earlier in the frame, by the resource loader.
    std::vector<int> calls;
    // Four slots, so that the ids 2 and 3 can serve directly as indexes.
    std::vector<GameEntityLogic*> logics(4, nullptr);
    const int car =
        EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car, [&](GameEntityLogic* logic) {
            calls.push_back(2);
            logics[2] = logic;
        });
    const int road =
        EntityUtility::ShowEntity("Road/1", EntityGroupName::Road, [&](GameEntityLogic* logic) {
            calls.push_back(3);
            logics[3] = logic;
        });
    EXPECT_EQ(car, 2);
    EXPECT_EQ(road, 3);
    RunFrame();

    EXPECT_THAT(calls, ElementsAre(3, 2));
    // The same pointer as before the hide proves that the instance was reused, while its entity
    // now carries the new id 2.
    EXPECT_EQ(logics[2], first);
    EXPECT_EQ(logics[2]->Entity()->Id(), 2);
    ASSERT_NE(dynamic_cast<TestRoadEntity*>(logics[3]), nullptr);
    EXPECT_EQ(logics[3]->Entity()->Id(), 3);
}

TEST_F(EntitySystemTest, TryStopEntityLoadingCancelsOnlyALoadingEntity) {
    int shownCalls = 0;
    const int shown = EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car,
                                                [&](GameEntityLogic*) { ++shownCalls; });
    RunFrame();
    const int loading = EntityUtility::ShowEntity("Road/1", EntityGroupName::Road,
                                                  [&](GameEntityLogic*) { ++shownCalls; });

    // This entity is already shown, so the call must leave it alone; the next one hits an entity
    // that is still loading.
    EntityUtility::TryStopEntityLoading(shown);
    EntityUtility::TryStopEntityLoading(loading);
    EXPECT_TRUE(entities->HasEntity(shown));
    EXPECT_FALSE(system->IsEntityLoading(loading));
    EXPECT_EQ(system->InFlightCount(), 0);
    // Two frames give the cancelled load time to finish, so a late callback or a late entity would
    // be noticed.
    RunFrame();
    RunFrame();

    EXPECT_EQ(shownCalls, 1);
    EXPECT_FALSE(entities->HasEntity(loading));
    EXPECT_TRUE(entities->GetEntityLogic(shown)->Available());
}

// Runs up to its first suspension when the caller starts it. It writes through pointers to the
// test's locals, which must stay alive until it finishes.
engine::Task<void> AwaitShow(const std::string& path, const char* group, bool* done,
                             GameEntityLogic** result) {
    *result = co_await EntityUtility::ShowEntityAsync(path, group, nullptr);
    *done = true;
}

TEST_F(EntitySystemTest, AwaitingAMissingTemplateCompletesWithNull) {
    engine::ScopedLogCapture log;
    bool done = false;
    // A non-null marker that is never dereferenced. A null result afterwards must have been
    // written by the coroutine and cannot be left over from initialization.
    auto* sentinel = reinterpret_cast<GameEntityLogic*>(&done);
    GameEntityLogic* result = sentinel;
    AwaitShow("Car/Missing", EntityGroupName::Car, &done, &result).Forget();
    // The coroutine is suspended here; even a missing file is reported through the frame and not
    // at once.
    EXPECT_FALSE(done);
    RunFrame();

    EXPECT_TRUE(done);
    EXPECT_EQ(result, nullptr);
    // A failed load is logged exactly once, with the full path.
    EXPECT_EQ(log.Count(), 1);
    EXPECT_THAT(log.Text(), HasSubstr("Assets/Game/Entity/Car/Missing.prefab"));
    EXPECT_EQ(system->InFlightCount(), 0);
}

engine::Task<void> AwaitTypedShow(std::vector<std::string>* order, TestCarEntity** result) {
    *result = co_await EntityUtility::ShowEntityAsync<TestCarEntity>(
        "Car/Test", EntityGroupName::Car, [order](TestCarEntity* car) {
            order->push_back(car != nullptr ? "onComplete car" : "onComplete null");
        });
    order->push_back("resumed");
}

// The code after co_await runs before the callback passed to the same call. An onComplete handler
// therefore sees whatever the awaiting caller did up to its next suspension.
TEST_F(EntitySystemTest, AwaitingCallerResumesBeforeOnComplete) {
    std::vector<std::string> order;
    TestCarEntity* car = nullptr;
    AwaitTypedShow(&order, &car).Forget();
    RunFrame();

    EXPECT_THAT(order, ElementsAre("resumed", "onComplete car"));
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->Available());
}

TEST_F(EntitySystemTest, HideByIdAndByLogic) {
    GameEntityLogic* car = nullptr;
    GameEntityLogic* road = nullptr;
    const int carId = EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car,
                                                [&](GameEntityLogic* l) { car = l; });
    EntityUtility::ShowEntity("Road/1", EntityGroupName::Road,
                              [&](GameEntityLogic* l) { road = l; });
    RunFrame();

    // Zero, negative ids and null are ignored, so both entities remain. The literal 0 selects the
    // int overload, nullptr the pointer one.
    EntityUtility::HideEntity(0);
    EntityUtility::HideEntity(-4);
    EntityUtility::HideEntity(nullptr);
    EXPECT_EQ(entities->EntityCount(), 2);

    EntityUtility::HideEntity(carId);
    EntityUtility::HideEntity(road);
    // Both hides take effect at once, without another frame.
    EXPECT_FALSE(car->Available());
    EXPECT_FALSE(road->Available());
    EXPECT_EQ(entities->EntityCount(), 0);
}

// Hiding through the extension must lower the entity count as well; merely switching off the logic
// would leave it at 1.
TEST_F(EntitySystemTest, ExtensionHideGoesThroughTheEntityService) {
    GameEntityLogic* car = nullptr;
    EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car,
                              [&](GameEntityLogic* l) { car = l; });
    RunFrame();
    ASSERT_NE(car, nullptr);
    ExtensionUtility::Hide(nullptr);
    EXPECT_TRUE(car->Available());
    ExtensionUtility::Hide(car);
    EXPECT_FALSE(car->Available());
    EXPECT_EQ(entities->EntityCount(), 0);
}

TEST_F(EntitySystemTest, UnknownGroupIsRefusedAndUsesUpNoRecord) {
    EXPECT_THROW(EntityUtility::ShowEntity("Car/Test", "Boat", nullptr),
                 framework::GameFrameworkException);
    EXPECT_EQ(system->InFlightCount(), 0);
    // The refused show still consumed id 1, so this one gets 2, although nothing was left in
    // flight.
    EXPECT_EQ(EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car, nullptr), 2);
}

// Resolves every path into a folder, so a test sees which resolution answered.
class FolderResolver final : public IAssetPathResolver {
public:
    // Can be changed while the resolver is installed, which alters its answers without replacing
    // the object.
    std::string folder = "First/";
    std::string FindVariantPath(const std::string& relativePath) const override {
        return folder + relativePath;
    }
};

TEST_F(EntitySystemTest, ResolvedPathsFollowTheVariantResolver) {
    FolderResolver variant;
    // Held by reference, so it is compared before anything changes the resolution.
    const std::string& before = system->ResolveEntityAssetPath("Car/Test");
    EXPECT_EQ(before, "Assets/Game/Entity/Car/Test.prefab");

    AssetPathUtility::SetResolver(&variant);
    // The resolver is given "Entity/Car/Test.prefab" and its answer is used as it stands, without
    // "Assets/Game/" in front.
    EXPECT_EQ(system->ResolveEntityAssetPath("Car/Test"), "First/Entity/Car/Test.prefab");
    // A resolver whose list changed says so, and the next show sees it.
    variant.folder = "Second/";
    AssetPathUtility::ResolutionChanged();
    EXPECT_EQ(system->ResolveEntityAssetPath("Car/Test"), "Second/Entity/Car/Test.prefab");
    // The resolver is a local of this test, so it has to be taken out before it goes out of scope.
    AssetPathUtility::ClearResolver(&variant);
    EXPECT_EQ(system->ResolveEntityAssetPath("Car/Test"), "Assets/Game/Entity/Car/Test.prefab");
}

// Each listed change must cause exactly one new resolution on the next request, and repeated
// requests in between must cause none.
TEST_F(EntitySystemTest, AResolvedPathIsBuiltOnceUntilTheResolutionChanges) {
    int resolutions = 0;
    // Counts its calls and ignores the variant resolver, so the path text stays the same and only
    // the counter reveals a rebuild.
    system->SetEntityAssetPathResolver([&resolutions](const std::string& path) {
        ++resolutions;
        return "Assets/Game/Entity/" + path + ".prefab";
    });
    FolderResolver variant;
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The order is fixed: the resolver installed by the first case stays active until the third
    // removes it.
    const Case cases[] = {
        {"a variant resolver is installed", [&] { AssetPathUtility::SetResolver(&variant); }},
        {"the variant's answers change", [] { AssetPathUtility::ResolutionChanged(); }},
        {"the variant resolver leaves", [&] { AssetPathUtility::ClearResolver(&variant); }},
        {"the asset database is reset",
         [&] {
             engine::AssetDatabase::Instance().Reset();
             // The root is set again because the reset cleared the database's setup.
             engine::AssetDatabase::Instance().SetRoot(tree.Root());
         }},
        {"the entity resolver is replaced",
         [&] {
             system->SetEntityAssetPathResolver([&resolutions](const std::string& path) {
                 ++resolutions;
                 return "Assets/Game/Entity/" + path + ".prefab";
             });
         }},
    };
    // Shows ask for the path they load once between them.
    EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car, nullptr);
    // A different group but the same path, so the stored result is shared and the counter stays at
    // 1.
    EntityUtility::ShowEntity("Car/Test", EntityGroupName::Road, nullptr);
    RunFrame();
    EXPECT_EQ(resolutions, 1);
    EXPECT_EQ(system->ResolvedPathCount(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes sure the path is stored before the counter is read, whatever the previous case
        // left behind.
        system->ResolveEntityAssetPath("Car/Test");
        const int before = resolutions;
        EXPECT_EQ(system->ResolveEntityAssetPath("Car/Test"), "Assets/Game/Entity/Car/Test.prefab");
        EXPECT_EQ(resolutions, before);
        c.change();
        EXPECT_EQ(system->ResolveEntityAssetPath("Car/Test"), "Assets/Game/Entity/Car/Test.prefab");
        EXPECT_EQ(resolutions, before + 1);
        // The outdated entry is replaced, not kept beside the new one.
        EXPECT_EQ(system->ResolvedPathCount(), 1);
    }
}

TEST_F(EntitySystemTest, WarmedTemplatesAreShownWithoutALoad) {
    EXPECT_EQ(system->WarmEntityInstances("Car/Test", EntityGroupName::Car, 1), 1);
    GameEntityLogic* car = nullptr;
    EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car,
                              [&](GameEntityLogic* l) { car = l; });
    // Nothing is waiting to load right after the show, since warming has already brought in the
    // template.
    EXPECT_EQ(engine::AssetDatabase::Instance().PendingCount(), 0u);
    RunFrame();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->Available());
    // Still one instance: the show took the warmed one and created no second.
    EXPECT_EQ(entities->GetEntityGroup(EntityGroupName::Car)->InstanceCount(), 1);
}

// Without the entity system every front call is inert.
class EntityUtilityWithoutSystemTest : public testing::SpineFixture {};

engine::Task<void> AwaitWithoutSystem(bool* done, GameEntityLogic** result) {
    *result = co_await EntityUtility::ShowEntityAsync("Car/Test", EntityGroupName::Car, nullptr);
    *done = true;
}

TEST_F(EntityUtilityWithoutSystemTest, ReturnsMinusOneAndDoesNothing) {
    // The fixture creates no EntitySystem, and the rest of the test depends on that.
    ASSERT_EQ(EntitySystem::Get(), nullptr);
    bool called = false;
    EXPECT_EQ(EntityUtility::ShowEntity("Car/Test", EntityGroupName::Car,
                                        [&](GameEntityLogic*) { called = true; }),
              -1);
    EXPECT_NO_THROW(EntityUtility::HideEntity(1));
    // The cast selects the overload that takes a logic pointer.
    EXPECT_NO_THROW(EntityUtility::HideEntity(static_cast<GameEntityLogic*>(nullptr)));
    EXPECT_NO_THROW(EntityUtility::TryStopEntityLoading(1));

    bool done = false;
    auto* sentinel = reinterpret_cast<GameEntityLogic*>(&done);
    GameEntityLogic* result = sentinel;
    AwaitWithoutSystem(&done, &result).Forget();
    // Done without any frame: with no system the await completes immediately, with null.
    EXPECT_TRUE(done);
    EXPECT_EQ(result, nullptr);
    // A frame is run before the check, so a callback that was merely postponed would be caught
    // too.
    RunFrame();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace game
