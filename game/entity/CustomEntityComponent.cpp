/*
 * Passes the result of a show on from the entity manager to the event hub, and installs the helper
 * that turns instances into entities.
 */
#include "game/entity/CustomEntityComponent.h"

#include <memory>

#include "framework/core/FrameworkEntry.h"
#include "framework/entity/EntityEvents.h"
#include "framework/event/EventComponent.h"
#include "game/entity/CustomEntityHelper.h"

namespace game {

CustomEntityComponent::CustomEntityComponent() {
    SetEntityHelper(std::make_unique<CustomEntityHelper>());
}

void CustomEntityComponent::OnShowEntitySuccess(framework::ShowEntitySuccessEventArgs* e) {
    auto* events = framework::FrameworkEntry::Get<framework::EventComponent>();
    if (events == nullptr) {
        // With no hub to take the event object, it must go back to the pool here.
        framework::ReferencePool::Release(e);
        return;
    }
    events->FireNow(this, e);
}

void CustomEntityComponent::OnShowEntityFailure(framework::ShowEntityFailureEventArgs* e) {
    framework::EntityComponent::OnShowEntityFailure(e);
}

}  // namespace game
