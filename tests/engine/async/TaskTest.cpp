/*
 * Checks the life of a coroutine task: it does nothing until it is awaited or forgotten, passes
 * its result or exception to its awaiter, and reports an exception that leaves a forgotten task to
 * the scheduler's unobserved handler. Small coroutines serve as building blocks; NextFrame
 * suspends them and Steps resumes them through the scheduler, so the step counts fix the frame at
 * which something must happen. The handler is shared static state, which the fixture resets around
 * each test.
 */
#include "engine/async/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RecyclingPool.h"
#include "tests/engine/async/AsyncTestSupport.h"

namespace engine {
namespace {

class TaskTest : public AsyncTest {};

// The unused probe lives in the coroutine frame as a parameter, so its count tells whether the
// frame exists.
Task<> MarkStarted(LiveProbe probe, bool* started) {
    *started = true;
    // Makes this a coroutine; in an ordinary function the body would run at the call, not when the
    // task starts.
    co_return;
}

Task<int> SumNextFrame(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

Task<std::unique_ptr<int>> BoxNextFrame(int value) {
    co_await NextFrame();
    co_return std::make_unique<int>(value);
}

// Takes three frames, one per awaited child: 1 + 2 = 3, then 3 + 10 = 13, then 13 + 100 = 113.
Task<> ChainInto(int* out, bool* secondDone) {
    const int first = co_await SumNextFrame(1, 2);
    Task<int> second = SumNextFrame(first, 10);
    // Awaited as an lvalue, so the local task still exists afterwards and can be asked whether it
    // is done.
    const int secondValue = co_await second;
    *secondDone = second.IsDone();
    *out = secondValue + *(co_await BoxNextFrame(100));
}

Task<int> ThrowNextFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<int> AddOneTo(Task<int> inner) {
    // co_await binds tighter than +, so the 1 is added to the awaited value. If inner throws, the
    // addition is skipped and the exception passes on to this task's awaiter.
    co_return co_await std::move(inner) + 1;
}

Task<> ThrowVoidNextFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<> CatchInto(Task<int> valued, Task<> plain, std::vector<std::string>* caught) {
    try {
        co_await std::move(valued);
        caught->push_back("no exception");
    } catch (const std::runtime_error& e) {
        caught->push_back(e.what());
    }
    try {
        co_await std::move(plain);
        caught->push_back("no exception");
    } catch (const std::runtime_error& e) {
        caught->push_back(e.what());
    }
}

Task<> ThrowNow(std::string message) {
    throw std::runtime_error(message);
    // Never reached, but it makes this a coroutine, so the exception lands in the task instead of
    // leaving the call before Forget can run.
    co_return;
}

Task<> ThrowInt() {
    co_await NextFrame();
    throw 42;
}

Task<> SetAfterFrame(bool* done) {
    co_await NextFrame();
    *done = true;
}

TEST_F(TaskTest, StartsOnlyWhenForgottenAndAnUnstartedTaskFreesItsFrame) {
    int live = 0;
    bool started = false;
    {
        Task<> task = MarkStarted(LiveProbe(&live), &started);
        // One, not two: the temporary passed in is gone and only the probe moved into the frame is
        // left.
        EXPECT_EQ(live, 1);
        EXPECT_FALSE(started);
        EXPECT_FALSE(task.IsDone());
    }
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(started);

    MarkStarted(LiveProbe(&live), &started).Forget();
    EXPECT_TRUE(started);
    EXPECT_EQ(live, 0) << "a forgotten task frees its frame when it finishes";
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(TaskTest, AwaitingYieldsResultsThroughAChain) {
    int out = 0;
    bool secondDone = false;
    ChainInto(&out, &secondDone).Forget();
    EXPECT_EQ(Scheduler().PendingCount(), 1u);
    Steps(2);
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(secondDone);
    Steps(1);
    EXPECT_EQ(out, 113);
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(TaskTest, AFinishedTasksFrameIsKeptForTheNextTaskOfItsSize) {
    // The first run may take new blocks; once it is over its frames wait in the free lists,
    // and running the same chain again takes them back instead of reaching the heap.
    int out = 0;
    bool secondDone = false;
    ChainInto(&out, &secondDone).Forget();
    Steps(3);
    ASSERT_EQ(out, 113);
    const std::size_t keptAfterFirst = RecyclingPool::FreeBlocks();
    EXPECT_GT(keptAfterFirst, 0u);

    ChainInto(&out, &secondDone).Forget();
    EXPECT_LT(RecyclingPool::FreeBlocks(), keptAfterFirst) << "the new frame reused a kept block";
    Steps(3);
    EXPECT_EQ(out, 113);
    // An equal count means the second run gave back the blocks it took and added no new one.
    EXPECT_EQ(RecyclingPool::FreeBlocks(), keptAfterFirst);
}

TEST_F(TaskTest, ExceptionsPropagateThroughAwaitChains) {
    std::vector<std::exception_ptr> unobserved;
    AsyncScheduler::SetUnobservedExceptionHandler(
        [&unobserved](std::exception_ptr e) { unobserved.push_back(e); });
    std::vector<std::string> caught;
    CatchInto(AddOneTo(AddOneTo(ThrowNextFrame("deep"))), ThrowVoidNextFrame("plain"), &caught)
        .Forget();
    // The second task starts only after the first exception is caught, so its own frame wait
    // begins in this step and ends in the next.
    Steps(1);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0], "deep");
    Steps(1);
    EXPECT_EQ(caught, (std::vector<std::string>{"deep", "plain"}));
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(TaskTest, EscapingExceptionsGoToTheUnobservedHandlerAndTheGameGoesOn) {
    std::vector<std::string> reported;
    AsyncScheduler::SetUnobservedExceptionHandler([&reported](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::runtime_error& error) {
            reported.push_back(error.what());
        }
    });
    bool survivorDone = false;
    ThrowNow("before any wait").Forget();
    ThrowVoidNextFrame("after a wait").Forget();
    SetAfterFrame(&survivorDone).Forget();
    // No step has run yet, so this exception was reported from within Forget.
    EXPECT_EQ(reported, std::vector<std::string>{"before any wait"});
    Steps(1);
    EXPECT_EQ(reported, (std::vector<std::string>{"before any wait", "after a wait"}));
    EXPECT_TRUE(survivorDone);
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(TaskTest, DefaultUnobservedHandlerLogsAnErrorAndAnEmptyHandlerRestoresIt) {
    int customCalls = 0;
    // Installing a custom handler first shows that the empty one really replaces it: customCalls
    // must stay 0.
    AsyncScheduler::SetUnobservedExceptionHandler(
        [&customCalls](std::exception_ptr) { ++customCalls; });
    AsyncScheduler::SetUnobservedExceptionHandler({});

    ScopedLogCapture log;
    ThrowNow("lost").Forget();
    ThrowInt().Forget();
    Steps(1);
    EXPECT_EQ(customCalls, 0);
    EXPECT_EQ(log.Count(), 2);
    EXPECT_NE(log.Text().find("error: unobserved exception in a task: lost\n"), std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("error: unobserved exception in a task: unknown exception\n"),
              std::string::npos)
        << log.Text();
}

Task<> ThrowWithCause() {
    try {
        throw std::runtime_error("Assets/Game/A.asset: /data: expected an object");
    } catch (...) {
        std::throw_with_nested(std::runtime_error("could not load Assets/Game/A.asset"));
    }
    co_return;
}

TEST_F(TaskTest, TheDefaultUnobservedHandlerLogsTheCausesToo) {
    ScopedLogCapture log;
    ThrowWithCause().Forget();
    Steps(1);
    // The cause begins with the path that ends the outer message, and the log shows that path
    // once.
    EXPECT_EQ(log.Text(),
              "error: unobserved exception in a task: could not load Assets/Game/A.asset: /data: "
              "expected an object\n");
}

Task<int> One() {
    co_return 1;
}

Task<> SumOnes(int count, int* out) {
    for (int i = 0; i < count; ++i) {
        *out += co_await One();
    }
}

TEST_F(TaskTest, LongRunsOfSynchronousAwaitsDoNotGrowTheStack) {
    // Without symmetric transfer each finished child would return through a nested resume and
    // a million of them would overflow the stack.
    int sum = 0;
    // No step is needed: One never waits for a frame, so the whole loop ends inside Forget.
    SumOnes(1000000, &sum).Forget();
    EXPECT_EQ(sum, 1000000);
}

}  // namespace
}  // namespace engine
