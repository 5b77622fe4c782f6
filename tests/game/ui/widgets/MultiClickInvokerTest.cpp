/*
 * Feeds taps to an invoker and checks how often its event fires: a run completes when the set
 * number of taps has come, each within one interval of the tap before. The fixture builds the
 * invoker from a template and counts the event in a shared counter. One test passes chosen times
 * straight to the invoker; the other sends taps through the event system and lets frames pass
 * between them.
 */
#include "game/ui/widgets/MultiClickInvoker.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "tests/game/ui/widgets/WidgetTestSupport.h"

namespace game::testing {
namespace {

class MultiClickInvokerTest : public WidgetFixture {
protected:
    MultiClickInvoker* Make(int times = MultiClickInvoker::kDefaultValidClickTimes) {
        engine::GameObject* object =
            Build("Secret" + std::to_string(times), R"({"name": "Secret", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 200]},
                {"type": "EmptyButton"},
                {"type": "MultiClickInvoker", "validClickTimes": )" +
                                                        std::to_string(times) +
                                                        R"(, "validClickInterval": 1}]})");
        auto* invoker = object->GetComponent<MultiClickInvoker>();
        invoker->OnClick().AddListener([this] { ++fired; });
        return invoker;
    }

    int fired = 0;
};

TEST_F(MultiClickInvokerTest, TapsCountOnlyWhileEachFollowsTheLastInTime) {
    struct Case {
        const char* name;
        int times;
        std::vector<double> taps;
        int fired;
    };
    // With an interval of 1, the tap at 2.0 comes too late after 0.0: the count drops to zero and
    // that tap is not counted, so 2.1 is the first of a new run and 2.2 completes it.
    const Case cases[] = {
        {"a single tap", 2, {0.0}, 0},
        {"a double tap within the interval", 2, {0.0, 0.5}, 1},
        {"a tap exactly one interval later still counts", 2, {0.0, 1.0}, 1},
        {"a third tap right after starts a new count", 2, {0.0, 0.5, 0.6}, 1},
        {"and a fourth completes it", 2, {0.0, 0.5, 0.6, 0.9}, 2},
        {"a late tap ends the count without starting one", 2, {0.0, 2.0, 2.1}, 0},
        {"two more quick taps are needed after that", 2, {0.0, 2.0, 2.1, 2.2}, 1},
        {"a triple tap", 3, {0.0, 0.4, 0.8}, 1},
        {"a triple tap broken by a pause", 3, {0.0, 0.4, 1.5, 1.6, 1.7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and would otherwise carry over between cases.
        fired = 0;
        MultiClickInvoker* invoker = Make(c.times);
        for (const double tap : c.taps) {
            invoker->Click(100.0 + tap);
        }
        EXPECT_EQ(fired, c.fired);
    }
}

TEST_F(MultiClickInvokerTest, RealTapsOnTheObjectAreCountedOnTheRealClock) {
    MultiClickInvoker* invoker = Make();
    const engine::Vector2 centre(540.0f, 960.0f);
    Tap(centre);
    EXPECT_EQ(invoker->ClickCount(), 1);
    // Thirty frames of 1/60 s are half a second, inside the interval.
    RunFrames(30);
    Tap(centre);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(invoker->ClickCount(), 0);
    Tap(centre);
    RunFrames(120);
    Tap(centre);
    EXPECT_EQ(fired, 1) << "two seconds apart is no double tap";
}

}  // namespace
}  // namespace game::testing
