#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}

namespace framework {

// The behaviour of a shown entity. The entity manager drives it through the Internal* entry
// points; subclasses override the On* callbacks. An entity is available from show to hide and
// only then takes part in updates.
class EntityLogic : public engine::Behaviour {
public:
    bool Available() const { return available_; }
    bool Visible() const { return visible_; }
    // Visibility is the active flag of the entity's object.
    void SetVisible(bool visible);
    const std::string& Name() const;
    // Set by init; null before.
    engine::Transform* CachedTransform() const { return cachedTransform_; }
    // The parent the entity had when it was initialised; hiding puts it back there.
    engine::Transform* ParentAtInit() const { return parentAtInit_; }

    // Entry points for the entity manager (and tests standing in for it).
    void InternalInit(void* userData) { OnInit(userData); }
    void InternalRecycle() { OnRecycle(); }
    void InternalShow(void* userData) { OnShow(userData); }
    void InternalHide(bool isShutdown, void* userData) { OnHide(isShutdown, userData); }
    void InternalUpdate(float elapseSeconds, float realElapseSeconds) {
        OnUpdate(elapseSeconds, realElapseSeconds);
    }

protected:
    // Once per instance, when it is first created: caches the transform and its parent.
    virtual void OnInit(void* userData);
    // When the pooled instance is freed for good.
    virtual void OnRecycle() {}
    // Makes the entity visible and available.
    virtual void OnShow(void* userData);
    // Makes the entity unavailable and invisible.
    virtual void OnHide(bool isShutdown, void* userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}

    void SetAvailable(bool available) { available_ = available; }
    void CacheTransform();
    void SetParentAtInit(engine::Transform* parent) { parentAtInit_ = parent; }

private:
    bool available_ = false;
    bool visible_ = true;
    engine::Transform* cachedTransform_ = nullptr;
    engine::Transform* parentAtInit_ = nullptr;
};

}  // namespace framework
