/*
 * Hands update and shutdown on to the event pool, whose mode refuses the same handler twice for
 * one id.
 */
#include "framework/event/EventComponent.h"

namespace framework {

EventComponent::EventComponent()
    : pool_(EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler) {}

void EventComponent::Update(float elapseSeconds, float realElapseSeconds) {
    pool_.Update(elapseSeconds, realElapseSeconds);
}

void EventComponent::Shutdown() {
    pool_.Shutdown();
}

}  // namespace framework
