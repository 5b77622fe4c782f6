#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/EventHandlers.h"

namespace game {

// Fires when its object is tapped several times in quick succession (a hidden developer
// switch, say): validClickTimes taps, each within validClickInterval real seconds of the one
// before. A tap that comes too late ends the count without starting a new one.
class MultiClickInvoker : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    static constexpr int kDefaultValidClickTimes = 2;
    // Real seconds.
    static constexpr float kDefaultValidClickInterval = 1.0f;

    engine::CallbackList<>& OnClick() { return onClick_; }

    // Counts a tap at now seconds of real time; public so a tap can be counted from code.
    void Click(double now);
    void OnPointerClick(engine::PointerEventData& eventData) override;

    int ValidClickTimes() const { return validClickTimes_; }
    float ValidClickInterval() const { return validClickInterval_; }
    int ClickCount() const { return clickCount_; }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("validClickTimes", &MultiClickInvoker::validClickTimes_),
            engine::Field("validClickInterval", &MultiClickInvoker::validClickInterval_));
    }

private:
    int validClickTimes_ = kDefaultValidClickTimes;
    // Seconds.
    float validClickInterval_ = kDefaultValidClickInterval;
    int clickCount_ = 0;
    double lastClickTime_ = 0.0;
    engine::CallbackList<> onClick_;
};

}  // namespace game
