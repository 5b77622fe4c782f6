#pragma once

#include <unordered_set>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace framework {
class BaseComponent;
class EventComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SoundComponent;
class UIComponent;
}  // namespace framework

namespace game {

class CustomEntityComponent;
class GameEntityLogic;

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
    static CustomEntityComponent* EntityComponent() { return entityComponent; }
    static framework::UIComponent* UiComponent() { return uiComponent; }
    static framework::SceneComponent* SceneComponent() { return sceneComponent; }
    static framework::SoundComponent* SoundComponent() { return soundComponent; }

    // Called only by GameEntityLogic. Null is ignored; adding twice or removing an entity that
    // is not in the set is an error.
    static void AddLateUpdateEntity(GameEntityLogic* entityLogic);
    static void RemoveLateUpdateEntity(GameEntityLogic* entityLogic);
    static void AddFixedUpdateEntity(GameEntityLogic* entityLogic);
    static void RemoveFixedUpdateEntity(GameEntityLogic* entityLogic);

    std::size_t LateUpdateEntityCount() const { return lateUpdateEntities.size(); }
    std::size_t FixedUpdateEntityCount() const { return fixedUpdateEntities.size(); }
    bool IsInLateUpdateSet(GameEntityLogic* e) const { return lateUpdateEntities.contains(e); }
    bool IsInFixedUpdateSet(GameEntityLogic* e) const { return fixedUpdateEntities.contains(e); }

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
    template <typename Call>
    void Walk(const std::unordered_set<GameEntityLogic*>& set,
              std::vector<GameEntityLogic*>& snapshot, Call call);

    static inline Framework* instance = nullptr;
    static inline bool isApplicationQuitting = false;
    static inline framework::EventComponent* eventComponent = nullptr;
    static inline framework::ProcedureComponent* procedureComponent = nullptr;
    static inline framework::ResourceComponent* resourceComponent = nullptr;
    static inline framework::BaseComponent* baseComponent = nullptr;
    static inline CustomEntityComponent* entityComponent = nullptr;
    static inline framework::UIComponent* uiComponent = nullptr;
    static inline framework::SceneComponent* sceneComponent = nullptr;
    static inline framework::SoundComponent* soundComponent = nullptr;

    std::unordered_set<GameEntityLogic*> lateUpdateEntities;
    std::unordered_set<GameEntityLogic*> fixedUpdateEntities;
    std::vector<GameEntityLogic*> lateSnapshot_;
    std::vector<GameEntityLogic*> fixedSnapshot_;
};

}  // namespace game
