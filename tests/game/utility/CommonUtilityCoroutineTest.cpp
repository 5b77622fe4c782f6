/*
 * Covers how CommonUtility starts and stops coroutines with and without a registered
 * CoroutineSystem. A counting coroutine shows whether its body ran, and the returned handle shows
 * whether anything was started.
 */
#include <gtest/gtest.h>

#include "game/kernel/CoroutineSystem.h"
#include "game/utility/CommonUtility.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

// Never finishes by itself, and counts once per resumption. The counter is held by pointer, so it
// must outlive the coroutine.
engine::Routine Ticks(int* ticks) {
    for (;;) {
        ++*ticks;
        co_yield nullptr;
    }
}

class CommonUtilityCoroutineTest : public testing::SpineFixture {};

TEST_F(CommonUtilityCoroutineTest, WithoutTheSystemNothingRunsAndTheHandleIsNull) {
    int ticks = 0;
    EXPECT_TRUE(CommonUtility::StartCoroutine(Ticks(&ticks)).IsNull());
    // Stopping a null handle must be harmless even with no system.
    CommonUtility::StopCoroutine(engine::RoutineHandle());
    RunFrame();
    EXPECT_EQ(ticks, 0);
}

TEST_F(CommonUtilityCoroutineTest, ForwardsToTheSystemWhileItIsRegistered) {
    auto* system = SystemBase::New<CoroutineSystem>();
    int ticks = 0;
    const engine::RoutineHandle handle = CommonUtility::StartCoroutine(Ticks(&ticks));
    ASSERT_TRUE(handle.IsRunning());
    RunFrame();
    CommonUtility::StopCoroutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    RunFrame();
    // Read after a further frame, so a coroutine that survived the stop would have pushed the
    // count past 2.
    EXPECT_EQ(ticks, 2);

    system->RemoveSelf();
    EXPECT_TRUE(CommonUtility::StartCoroutine(Ticks(&ticks)).IsNull());
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace game
