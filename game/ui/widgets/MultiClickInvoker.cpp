/*
 * Counts taps that follow one another closely and invokes onClick_ when enough have come; pointer
 * taps and calls from code share one count.
 */
#include "game/ui/widgets/MultiClickInvoker.h"

#include "engine/core/Time.h"

namespace game {

void MultiClickInvoker::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    Click(engine::Time::RealtimeSinceStartup());
}

void MultiClickInvoker::Click(double now) {
    if (clickCount_ > 0 && now - lastClickTime_ <= validClickInterval_) {
        ++clickCount_;
        if (clickCount_ == validClickTimes_) {
            // Cleared before the callbacks run, so they see a finished count and the next tap
            // starts a new one.
            clickCount_ = 0;
            onClick_.Invoke();
        }
    } else if (clickCount_ == 0) {
        clickCount_ = 1;
    } else {
        clickCount_ = 0;
    }
    lastClickTime_ = now;
}

}  // namespace game
