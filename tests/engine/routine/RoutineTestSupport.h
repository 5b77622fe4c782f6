#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"

namespace engine::testing {

// What routines did, each line tagged with the frame it happened in ("tick@2").
class Journal {
public:
    void Add(const std::string& what) {
        lines_.push_back(what + "@" + std::to_string(Time::FrameCount()));
    }
    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t Count(const std::string& prefix) const {
        std::size_t count = 0;
        for (const std::string& line : lines_) {
            count += line.rfind(prefix + "@", 0) == 0 ? 1 : 0;
        }
        return count;
    }

private:
    std::vector<std::string> lines_;
};

// Counts live copies, so a test can tell that a routine's frame (which holds its parameters)
// was freed.
class LiveProbe {
public:
    explicit LiveProbe(int* live) : live_(live) { ++*live_; }
    LiveProbe(const LiveProbe& other) : live_(other.live_) { ++*live_; }
    LiveProbe& operator=(const LiveProbe&) = delete;
    ~LiveProbe() { --*live_; }

private:
    int* live_;
};

// Yields every frame and notes each step as "tag" until stopped.
inline Routine Forever(Journal* journal, std::string tag, LiveProbe probe) {
    for (;;) {
        journal->Add(tag);
        co_yield nullptr;
    }
}

// One object with a runner, driven through the real main loop.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        object = GameObject::Create("Runner");
        runner = object->AddComponent<RoutineRunner>();
    }
    void TearDown() override {
        MainLoop::Instance().Shutdown();
        Time::Reset();
    }

    static void RunFrames(int count, float frameTime = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            MainLoop::Instance().RunFrame(frameTime);
        }
    }

    GameObject* object = nullptr;
    RoutineRunner* runner = nullptr;
    Journal journal;
    int live = 0;
};

}  // namespace engine::testing
