#pragma once

#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/MathTypes.h"
#include "game/entity/GameEntityLogic.h"

namespace engine {
class Transform;
}

namespace game {

class RoadContentElement;

// A block of road content placed as one entity: its elements receive the container's
// callbacks in template order.
class RoadContentContainerEntity : public GameEntityLogic {
public:
    // Each element prepares its first init.
    void OnWarm() override;
    engine::Transform* VolumeSizeTransform() const { return volumeSizeTransform_; }
    // The container's extent; zero without a volume transform.
    engine::Vector3 VolumeSize() const;
    const std::vector<RoadContentElement*>& ContentElements() const { return contentElements_; }

    // Moves the root to position, then tells every element.
    void DeployAtPosition(const engine::Vector3& position);

    template <typename T>
    bool IsContainElement() const {
        for (RoadContentElement* element : contentElements_) {
            if (dynamic_cast<T*>(element) != nullptr) {
                return true;
            }
        }
        return false;
    }
    // The first element of kind T, or null.
    template <typename T>
    T* FindElement() const {
        for (RoadContentElement* element : contentElements_) {
            if (auto* typed = dynamic_cast<T*>(element)) {
                return typed;
            }
        }
        return nullptr;
    }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("volumeSizeTransform", &RoadContentContainerEntity::volumeSizeTransform_),
            engine::Field("contentElements", &RoadContentContainerEntity::contentElements_));
    }

    // Tests build containers without a template.
    void SetContentElements(std::vector<RoadContentElement*> elements) {
        contentElements_ = std::move(elements);
    }

protected:
    void OnInit(void* userData) override;
    void OnShow(void* userData) override;
    void OnHide(bool isShutdown, void* userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::Transform* volumeSizeTransform_ = nullptr;
    std::vector<RoadContentElement*> contentElements_;
};

}  // namespace game
