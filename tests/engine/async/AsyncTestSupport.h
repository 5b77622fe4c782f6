#pragma once

#include <gtest/gtest.h>

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Time.h"

namespace engine {

// Each test starts from a fresh clock and an idle scheduler, and leaves them that way.
class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static AsyncScheduler& Scheduler() { return AsyncScheduler::Instance(); }

    static void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Scheduler().Step();
        }
    }

private:
    static void ResetAll() {
        Scheduler().Shutdown();
        AsyncScheduler::SetUnobservedExceptionHandler({});
        Time::Reset();
    }
};

// Counts the instances alive, so a test can tell that a coroutine frame (which holds its
// parameters) was freed.
class LiveProbe {
public:
    explicit LiveProbe(int* live) : live_(live) { ++*live_; }
    LiveProbe(LiveProbe&& other) noexcept : live_(other.live_) { ++*live_; }
    LiveProbe& operator=(LiveProbe&&) = delete;
    ~LiveProbe() { --*live_; }

    int* Live() const { return live_; }

private:
    int* live_;
};

}  // namespace engine
