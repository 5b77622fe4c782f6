/*
 * Checks that CoroutineSystem runs routines on a RoutineRunner attached to a root object of its
 * own, and what becomes of both when a scene is unloaded, the system is removed or the root is
 * destroyed from outside. The tests start an endless counting routine, advance the world with
 * RunFrame and read the counter to see how often the routine was resumed.
 */
#include "game/kernel/CoroutineSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

// Has no end of its own, so a handle that stops running was stopped from outside. The body first
// runs when the routine is started, not when Ticks is called.
engine::Routine Ticks(int* ticks) {
    for (;;) {
        ++*ticks;
        co_yield nullptr;
    }
}

std::size_t CountObjectsNamed(const std::string& name) {
    std::size_t count = 0;
    for (const auto& object : engine::World::Instance().Objects()) {
        count += object->Name() == name ? 1 : 0;
    }
    return count;
}

class CoroutineSystemTest : public testing::SpineFixture {};

TEST_F(CoroutineSystemTest, ItsRootLivesInTheStartSceneAndOutlivesALevelScene) {
    engine::World& world = engine::World::Instance();
    engine::Scene& level = world.CreateScene("Level");
    // The level is made active before the system exists, so a root created in the active scene
    // would land there and be lost with it.
    world.SetActiveScene(&level);

    auto* system = SystemBase::New<CoroutineSystem>();
    engine::GameObject* root = system->CoroutineRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "CoroutineRoot");
    EXPECT_EQ(root->GetScene(), &world.StartScene());
    EXPECT_EQ(root->GetComponent<engine::RoutineRunner>(), system->CoroutineHelper());

    int ticks = 0;
    const engine::RoutineHandle handle = system->StartCoroutine(Ticks(&ticks));
    RunFrame();
    world.UnloadScene(&level);
    RunFrame();
    RunFrame();
    EXPECT_TRUE(handle.IsRunning());
    // One step on starting, one in the frame before the unload and two after it: 1 + 1 + 2 = 4.
    EXPECT_EQ(ticks, 4);
}

TEST_F(CoroutineSystemTest, StopCoroutineEndsOneRoutineAndIgnoresNull) {
    auto* system = SystemBase::New<CoroutineSystem>();
    int kept = 0;
    int stopped = 0;
    const engine::RoutineHandle keep = system->StartCoroutine(Ticks(&kept));
    const engine::RoutineHandle stop = system->StartCoroutine(Ticks(&stopped));
    // An empty handle must leave both running routines alone.
    system->StopCoroutine(engine::RoutineHandle());
    system->StopCoroutine(stop);
    RunFrame();
    EXPECT_TRUE(keep.IsRunning());
    EXPECT_FALSE(stop.IsRunning());
    EXPECT_EQ(kept, 2);
    // The step taken on starting is the one it keeps; the frame after the stop adds none.
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(system->StartCoroutine(engine::Routine()).IsNull());
}

TEST_F(CoroutineSystemTest, RemovingTheSystemStopsItsRoutinesAndDestroysItsRoot) {
    auto* system = SystemBase::New<CoroutineSystem>();
    int ticks = 0;
    const engine::RoutineHandle handle = system->StartCoroutine(Ticks(&ticks));
    system->RemoveSelf();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(system->CoroutineRoot(), nullptr);

    int late = 0;
    EXPECT_TRUE(system->StartCoroutine(Ticks(&late)).IsNull());
    RunFrame();
    EXPECT_EQ(ticks, 1);
    // The refused routine did not even take its first step.
    EXPECT_EQ(late, 0);
    EXPECT_EQ(CountObjectsNamed("CoroutineRoot"), 0u);
}

TEST_F(CoroutineSystemTest, ARootDestroyedByOthersIsLetGoWithoutErrors) {
    auto* system = SystemBase::New<CoroutineSystem>();
    engine::GameObject::Destroy(system->CoroutineRoot());
    engine::ScopedLogCapture log;
    int ticks = 0;
    // Refused right after Destroy, before any frame has passed.
    EXPECT_TRUE(system->StartCoroutine(Ticks(&ticks)).IsNull());
    RunFrame();
    EXPECT_EQ(system->CoroutineRoot(), nullptr);
    EXPECT_EQ(system->CoroutineHelper(), nullptr);
    EXPECT_TRUE(system->StartCoroutine(Ticks(&ticks)).IsNull());
    system->RemoveSelf();  // nothing left to destroy
    RunFrame();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log.Count(), 0) << log.Text();
}

}  // namespace
}  // namespace game
