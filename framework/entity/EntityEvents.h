#pragma once

#include <string>

#include "framework/core/ReferencePool.h"
#include "framework/event/FrameworkEventId.h"
#include "framework/event/GameEventArgs.h"

namespace framework {

class Entity;
class EntityLogic;

// An entity finished showing: a new instance was built from its template or a hidden one was
// reused. userData is the show request's.
class ShowEntitySuccessEventArgs final : public GameEventArgs {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static ShowEntitySuccessEventArgs* Create(Entity* entity, EntityLogic* logic, int entityId,
                                              float duration, void* userData) {
        auto* e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
        e->entity_ = entity;
        e->logic_ = logic;
        e->entityId_ = entityId;
        e->duration_ = duration;
        e->userData_ = userData;
        return e;
    }

    void Clear() override {
        entity_ = nullptr;
        logic_ = nullptr;
        entityId_ = 0;
        duration_ = 0.0f;
        userData_ = nullptr;
    }

    Entity* GetEntity() const { return entity_; }
    EntityLogic* Logic() const { return logic_; }
    int EntityId() const { return entityId_; }
    // Seconds from the request to the show; 0 for a reused instance.
    float Duration() const { return duration_; }
    void* UserData() const { return userData_; }

private:
    Entity* entity_ = nullptr;
    EntityLogic* logic_ = nullptr;
    int entityId_ = 0;
    float duration_ = 0.0f;
    void* userData_ = nullptr;
};

// An entity could not be shown: its template is missing or broken, or lacks an entity logic.
class ShowEntityFailureEventArgs final : public GameEventArgs {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static ShowEntityFailureEventArgs* Create(int entityId, const std::string& entityAssetName,
                                              const std::string& entityGroupName,
                                              const std::string& errorMessage, void* userData) {
        auto* e = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
        e->entityId_ = entityId;
        e->entityAssetName_ = entityAssetName;
        e->entityGroupName_ = entityGroupName;
        e->errorMessage_ = errorMessage;
        e->userData_ = userData;
        return e;
    }

    void Clear() override {
        entityId_ = 0;
        entityAssetName_.clear();
        entityGroupName_.clear();
        errorMessage_.clear();
        userData_ = nullptr;
    }

    int EntityId() const { return entityId_; }
    const std::string& EntityAssetName() const { return entityAssetName_; }
    const std::string& EntityGroupName() const { return entityGroupName_; }
    // Always names the asset path.
    const std::string& ErrorMessage() const { return errorMessage_; }
    void* UserData() const { return userData_; }

private:
    int entityId_ = 0;
    std::string entityAssetName_;
    std::string entityGroupName_;
    std::string errorMessage_;
    void* userData_ = nullptr;
};

}  // namespace framework
