/*
 * Passes an entity's life cycle on to its road elements. Warm, init, show, hide, update and
 * deployment each walk contentElements_ in order and skip null entries. Init, show, hide and
 * update run the GameEntityLogic part first, so elements act after the base has handled the call.
 */
#include "game/road/RoadContentContainerEntity.h"

#include "engine/scene/Transform.h"
#include "game/road/RoadContentElement.h"

namespace game {

// Reads the local scale, so scaling on parent transforms is not included.
engine::Vector3 RoadContentContainerEntity::VolumeSize() const {
    return volumeSizeTransform_ != nullptr ? volumeSizeTransform_->LocalScale()
                                           : engine::Vector3(0.0f);
}

// The move comes first so that elements find the container at its new position in OnRoadDeployed.
void RoadContentContainerEntity::DeployAtPosition(const engine::Vector3& position) {
    CachedTransform()->SetPosition(position);
    for (RoadContentElement* element : contentElements_) {
        if (element != nullptr) {
            element->OnRoadDeployed();
        }
    }
}

void RoadContentContainerEntity::OnWarm() {
    for (RoadContentElement* element : contentElements_) {
        if (element != nullptr) {
            element->OnRoadWarm();
        }
    }
}

void RoadContentContainerEntity::OnInit(void* userData) {
    GameEntityLogic::OnInit(userData);
    for (RoadContentElement* element : contentElements_) {
        if (element != nullptr) {
            element->OnRoadInit();
        }
    }
}

void RoadContentContainerEntity::OnShow(void* userData) {
    GameEntityLogic::OnShow(userData);
    for (RoadContentElement* element : contentElements_) {
        if (element != nullptr) {
            element->OnRoadShow();
        }
    }
}

// Elements are not told about isShutdown, so they get the same call in both cases.
void RoadContentContainerEntity::OnHide(bool isShutdown, void* userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    for (RoadContentElement* element : contentElements_) {
        if (element != nullptr) {
            element->OnRoadHide();
        }
    }
}

void RoadContentContainerEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameEntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    for (RoadContentElement* element : contentElements_) {
        if (element != nullptr) {
            element->OnRoadUpdate(elapseSeconds, realElapseSeconds);
        }
    }
}

}  // namespace game
