/*
 * Checks how a completion source passes one outcome, a value or an exception, to the coroutines
 * that wait on it. Forget starts a helper coroutine, which runs until it suspends on the
 * incomplete source; completing the source runs it on, and it writes what it saw to a trace or an
 * output variable. No test here steps the scheduler, so the traces show what happens inside the
 * completing call itself.
 */
#include "engine/async/CompletionSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "tests/engine/async/AsyncTestSupport.h"

namespace engine {
namespace {

class CompletionSourceTest : public AsyncTest {};

using Trace = std::vector<std::string>;

// Takes the task by value so that the coroutine frame owns it across the suspension. Only
// std::runtime_error is traced; another type would escape to the unobserved handler.
Task<> TraceResult(Task<int> task, std::string name, Trace* trace) {
    try {
        const int value = co_await std::move(task);
        trace->push_back(name + " got " + std::to_string(value));
    } catch (const std::runtime_error& e) {
        trace->push_back(name + " caught " + e.what());
    }
}

Task<> TraceDone(Task<> task, std::string name, Trace* trace) {
    co_await std::move(task);
    trace->push_back(name + " done");
}

Task<> TakeBox(Task<std::unique_ptr<int>> task, int* out) {
    *out = *(co_await std::move(task));
}

TEST_F(CompletionSourceTest, SetResultResumesEveryWaiterInlineInTheOrderTheyWaited) {
    Trace trace;
    CompletionSource<int> source;
    TraceResult(source.GetTask(), "a", &trace).Forget();
    TraceResult(source.GetTask(), "b", &trace).Forget();
    EXPECT_FALSE(source.IsCompleted());

    // A copy, as a callback would hold, completes the same source.
    CompletionSource<int> copy = source;
    // The two markers surround the completing call: if the waiters were queued for a later step,
    // "after" would come ahead of their entries.
    trace.push_back("before");
    copy.SetResult(7);
    trace.push_back("after");
    EXPECT_EQ(trace, (Trace{"before", "a got 7", "b got 7", "after"}));
    EXPECT_TRUE(source.IsCompleted());
    EXPECT_EQ(Scheduler().PendingCount(), 0u);

    TraceResult(source.GetTask(), "late", &trace).Forget();
    EXPECT_EQ(trace.back(), "late got 7") << "a completed source does not suspend its awaiter";
}

TEST_F(CompletionSourceTest, OnlyTheFirstCompletionCounts) {
    const auto error = std::make_exception_ptr(std::runtime_error("late"));
    CompletionSource<int> source;
    source.SetResult(1);
    // A second SetResult or SetException throws, while the Try forms return false. Either way the
    // stored 1 stays, as the waiter below shows.
    EXPECT_THROW(source.SetResult(2), std::logic_error);
    EXPECT_FALSE(source.TrySetResult(3));
    EXPECT_THROW(source.SetException(error), std::logic_error);
    EXPECT_FALSE(source.TrySetException(error));

    Trace trace;
    TraceResult(source.GetTask(), "a", &trace).Forget();
    EXPECT_EQ(trace, Trace{"a got 1"});

    CompletionSource<int> failed;
    EXPECT_TRUE(failed.TrySetException(error));
    EXPECT_FALSE(failed.TrySetResult(4));
    TraceResult(failed.GetTask(), "b", &trace).Forget();
    EXPECT_EQ(trace.back(), "b caught late");
}

TEST_F(CompletionSourceTest, SetExceptionRethrowsInEveryWaiter) {
    Trace trace;
    CompletionSource<int> source;
    TraceResult(source.GetTask(), "a", &trace).Forget();
    TraceResult(source.GetTask(), "b", &trace).Forget();
    source.SetException(std::make_exception_ptr(std::runtime_error("load failed")));
    EXPECT_EQ(trace, (Trace{"a caught load failed", "b caught load failed"}));
}

TEST_F(CompletionSourceTest, VoidSourceCompletesWithoutAValue) {
    Trace trace;
    CompletionSource<> source;
    TraceDone(source.GetTask(), "a", &trace).Forget();
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(source.TrySetResult());
    EXPECT_EQ(trace, Trace{"a done"});
    EXPECT_THROW(source.SetResult(), std::logic_error);
}

TEST_F(CompletionSourceTest, MoveOnlyResultGoesToASingleTask) {
    CompletionSource<std::unique_ptr<int>> source;
    int out = 0;
    TakeBox(source.GetTask(), &out).Forget();
    // A move-only value can be moved out just once, so a second GetTask throws even while the
    // first task still waits. The refused call leaves the source able to complete.
    EXPECT_THROW(static_cast<void>(source.GetTask()), std::logic_error);
    source.SetResult(std::make_unique<int>(5));
    EXPECT_EQ(out, 5);
}

}  // namespace
}  // namespace engine
