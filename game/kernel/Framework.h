#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/kernel/IFrameworkUpdateEntity.h"

namespace framework {
class BaseComponent;
class EntityComponent;
class EventComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SoundComponent;
class UIComponent;
}  // namespace framework

namespace game {

class CustomEntityComponent;

// The hub of the start scene: holds the framework's service handles for the whole game and
// drives the late and fixed passes of the entities that asked for them. Services that do not
// exist yet read as null.
class Framework : public engine::Behaviour {
public:
    Framework();
    ~Framework() override;

    static Framework* Instance() { return instance; }
    static bool FrameworkActiviting() { return instance != nullptr; }
    static bool IsApplicationQuitting() { return isApplicationQuitting; }

    static framework::EventComponent* EventComponent() { return eventComponent; }
    static framework::ProcedureComponent* ProcedureComponent() { return procedureComponent; }
    static framework::ResourceComponent* ResourceComponent() { return resourceComponent; }
    static framework::BaseComponent* BaseComponent() { return baseComponent; }
    // The entity manager as the game's own subclass. A template only so that the subclass,
    // which lives above this hub, is complete where the handle is read; T is always the default.
    template <typename T = CustomEntityComponent>
    static T* EntityComponent() {
        return dynamic_cast<T*>(entityComponent);
    }
    static framework::UIComponent* UiComponent() { return uiComponent; }
    static framework::SceneComponent* SceneComponent() { return sceneComponent; }
    static framework::SoundComponent* SoundComponent() { return soundComponent; }

    // Called only by GameEntityLogic. Null is ignored; adding twice or removing an entity that
    // is not in the set is an error. The passes walk each set in the order entities joined it,
    // so a seeded run updates its entities in the same order in every process.
    static void AddLateUpdateEntity(IFrameworkUpdateEntity* entityLogic);
    static void RemoveLateUpdateEntity(IFrameworkUpdateEntity* entityLogic);
    static void AddFixedUpdateEntity(IFrameworkUpdateEntity* entityLogic);
    static void RemoveFixedUpdateEntity(IFrameworkUpdateEntity* entityLogic);

    std::size_t LateUpdateEntityCount() const { return lateUpdateEntities.size(); }
    std::size_t FixedUpdateEntityCount() const { return fixedUpdateEntities.size(); }
    bool IsInLateUpdateSet(const IFrameworkUpdateEntity* e) const;
    bool IsInFixedUpdateSet(const IFrameworkUpdateEntity* e) const;

    // Fetches the service handles; runs before the first frame and again whenever services
    // are added (start-up adds them as they become available).
    static void RefreshServiceHandles();

    // Tests: forget the quitting flag of an earlier case.
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override;

private:
    // A walk works on a snapshot and skips entities removed meanwhile, so hiding an entity
    // from inside a pass is safe.
    using EntitySet = std::vector<IFrameworkUpdateEntity*>;

    template <typename Call>
    static void Walk(const EntitySet& set, EntitySet& snapshot, Call call);
    // False when the entity was already in the set.
    static bool Insert(EntitySet& set, IFrameworkUpdateEntity* entity);
    // False when the entity was not in the set.
    static bool Erase(EntitySet& set, IFrameworkUpdateEntity* entity);
    static bool Contains(const EntitySet& set, const IFrameworkUpdateEntity* entity);

    static inline Framework* instance = nullptr;
    static inline bool isApplicationQuitting = false;
    static inline framework::EventComponent* eventComponent = nullptr;
    static inline framework::ProcedureComponent* procedureComponent = nullptr;
    static inline framework::ResourceComponent* resourceComponent = nullptr;
    static inline framework::BaseComponent* baseComponent = nullptr;
    static inline framework::EntityComponent* entityComponent = nullptr;
    static inline framework::UIComponent* uiComponent = nullptr;
    static inline framework::SceneComponent* sceneComponent = nullptr;
    static inline framework::SoundComponent* soundComponent = nullptr;

    // Kept as short vectors: a level has a handful of entities in each pass.
    EntitySet lateUpdateEntities;
    EntitySet fixedUpdateEntities;
    EntitySet lateSnapshot_;
    EntitySet fixedSnapshot_;
};

}  // namespace game
