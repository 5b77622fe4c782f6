/*
 * Checks that waiting for a group of tasks starts them together, finishes only when the last one
 * has, and gives results in argument order. The helper coroutines take a chosen number of frames
 * and note their start and end in a shared trace, so start, finish and result order can be told
 * apart. StoreResult and StoreError wait on the combined task and copy its outcome into the test's
 * locals, which are checked between steps.
 */
#include "engine/async/WhenAll.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/async/Task.h"
#include "tests/engine/async/AsyncTestSupport.h"

namespace engine {
namespace {

class WhenAllTest : public AsyncTest {};

using Trace = std::vector<std::string>;

// out stays empty until the task has finished, which lets a test tell "not done yet" from a real
// value.
template <typename T>
Task<> StoreResult(Task<T> task, std::optional<T>* out) {
    out->emplace(co_await std::move(task));
}

// finished is set after success and after a std::runtime_error alike; error tells the two apart.
template <typename T>
Task<> StoreError(Task<T> task, std::string* error, bool* finished) {
    try {
        co_await std::move(task);
    } catch (const std::runtime_error& e) {
        *error = e.what();
    }
    *finished = true;
}

// With frames at 0 the loop is skipped and the task ends without suspending.
template <typename T>
Task<T> ValueAfterFrames(int frames, T value, Trace* trace) {
    trace->push_back("start " + std::to_string(frames));
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    trace->push_back("end " + std::to_string(frames));
    co_return value;
}

Task<> NothingAfterFrames(int frames, Trace* trace) {
    co_await ValueAfterFrames(frames, 0, trace);
}

Task<int> ThrowAfterFrames(int frames, std::string message, Trace* trace) {
    co_await ValueAfterFrames(frames, 0, trace);
    throw std::runtime_error(message);
}

TEST_F(WhenAllTest, StartsEveryTaskFirstAndKeepsArgumentOrderWhenTheyFinishInReverse) {
    using Result = std::tuple<int, std::monostate, std::string>;
    Trace trace;
    std::optional<Result> result;
    // C++ does not fix the order in which these arguments are evaluated, but the tasks are lazy,
    // so the trace shows the order in which WhenAll starts them.
    StoreResult(WhenAll(ValueAfterFrames(3, 30, &trace), NothingAfterFrames(2, &trace),
                        ValueAfterFrames(1, std::string("one"), &trace)),
                &result)
        .Forget();
    EXPECT_EQ(trace, (Trace{"start 3", "start 2", "start 1"}));
    // The tasks of one and two frames are done by now, but no partial result may show.
    Steps(2);
    EXPECT_FALSE(result.has_value());
    Steps(1);
    EXPECT_EQ(trace, (Trace{"start 3", "start 2", "start 1", "end 1", "end 2", "end 3"}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::get<0>(*result), 30);
    EXPECT_EQ(std::get<2>(*result), "one");
}

TEST_F(WhenAllTest, VectorFormKeepsArgumentOrderAndHandlesVoidAndEmptyLists) {
    Trace trace;
    std::vector<Task<int>> valued;
    std::vector<Task<>> plain;
    for (int frames = 3; frames >= 1; --frames) {
        // Gives 30, 20, 10 in list order, though the 10 is ready first, after one frame.
        valued.push_back(ValueAfterFrames(frames, frames * 10, &trace));
        plain.push_back(NothingAfterFrames(frames, &trace));
    }
    std::optional<std::vector<int>> values;
    std::string error;
    bool plainFinished = false;
    StoreResult(WhenAll(std::move(valued)), &values).Forget();
    StoreError(WhenAll(std::move(plain)), &error, &plainFinished).Forget();
    Steps(2);
    EXPECT_FALSE(values.has_value());
    EXPECT_FALSE(plainFinished);
    Steps(1);
    EXPECT_EQ(values, (std::vector<int>{30, 20, 10}));
    EXPECT_TRUE(plainFinished);
    EXPECT_EQ(error, "");

    std::optional<std::vector<int>> none;
    StoreResult(WhenAll(std::vector<Task<int>>{}), &none).Forget();
    // An optional holding an empty vector differs from an empty optional, so this also proves that
    // the wait ended.
    EXPECT_EQ(none, std::vector<int>{}) << "an empty list finishes without waiting";
}

TEST_F(WhenAllTest, RethrowsTheFirstFailureInArgumentOrderOnceAllHaveFinished) {
    Trace trace;
    std::string tupleError;
    bool tupleFinished = false;
    StoreError(WhenAll(ValueAfterFrames(3, 0, &trace), ThrowAfterFrames(2, "second", &trace),
                       ThrowAfterFrames(1, "third", &trace)),
               &tupleError, &tupleFinished)
        .Forget();

    std::vector<Task<int>> listed;
    listed.push_back(ValueAfterFrames(3, 0, &trace));
    listed.push_back(ThrowAfterFrames(2, "second", &trace));
    listed.push_back(ThrowAfterFrames(1, "third", &trace));
    std::string listError;
    bool listFinished = false;
    StoreError(WhenAll(std::move(listed)), &listError, &listFinished).Forget();

    // "third" is thrown in the first step and "second" in the next, yet neither shows until the
    // three-frame task ends. Argument order, not time, then picks "second".
    Steps(2);
    EXPECT_FALSE(tupleFinished);
    EXPECT_FALSE(listFinished);
    Steps(1);
    EXPECT_TRUE(tupleFinished);
    EXPECT_EQ(tupleError, "second");
    EXPECT_TRUE(listFinished);
    EXPECT_EQ(listError, "second");
}

TEST_F(WhenAllTest, FinishesWithoutWaitingWhenEveryTaskFinishesAtOnce) {
    Trace trace;
    std::optional<std::tuple<int, int>> pair;
    StoreResult(WhenAll(ValueAfterFrames(0, 1, &trace), ValueAfterFrames(0, 2, &trace)), &pair)
        .Forget();
    EXPECT_EQ(pair, std::make_tuple(1, 2));
    std::string error;
    bool finished = false;
    StoreError(WhenAll(), &error, &finished).Forget();
    EXPECT_TRUE(finished);
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
