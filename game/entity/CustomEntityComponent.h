#pragma once

#include "framework/entity/EntityComponent.h"

namespace game {

// The game's entity manager. A finished show is reported on the event hub at once, so show
// callbacks run inside the load completion, in the frame loading finished and before any
// queued event of that frame; failures stay queued for the hub's dispatch.
class CustomEntityComponent : public framework::EntityComponent {
public:
    CustomEntityComponent();

protected:
    void OnShowEntitySuccess(framework::ShowEntitySuccessEventArgs* e) override;
    void OnShowEntityFailure(framework::ShowEntityFailureEventArgs* e) override;
};

}  // namespace game
