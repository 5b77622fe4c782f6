#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;

// The update list of every behaviour, kept in ExecutionOrder and then in the order the
// behaviours were added. Behaviours added during a pass join at the start of the next pass;
// removed ones leave a hole that is compacted at the end of the frame, so a pass never skips
// or repeats a behaviour because the list changed under it.
class BehaviourList {
public:
    void Add(Behaviour* behaviour);
    void Remove(Behaviour* behaviour);
    void MergePending();
    void Compact();
    void Clear();
    const std::vector<Behaviour*>& Items() const { return items_; }
    std::size_t Count() const;

private:
    struct Entry {
        int order;
        std::uint64_t sequence;
    };
    std::vector<Behaviour*> items_;
    std::vector<Entry> keys_;
    std::vector<Behaviour*> pending_;
    std::uint64_t nextSequence_ = 0;
    bool hasHoles_ = false;
};

// Owner of every scene and every GameObject; runs the behaviour passes for the main loop and
// carries out deferred destruction at the end of each frame.
class World {
public:
    static World& Instance();

    Scene& StartScene() { return *scenes_.front(); }
    Scene& CreateScene(std::string name);
    Scene* ActiveScene() const { return activeScene_; }
    // New objects go to the active scene; a null or unloaded scene leaves it unchanged.
    void SetActiveScene(Scene* scene);
    Scene* FindScene(std::string_view name) const;
    std::vector<Scene*> Scenes() const;
    // Destroys the scene's objects at the end of the frame and removes the scene with them.
    // The start scene cannot be unloaded.
    bool UnloadScene(Scene* scene);
    // Moves a root object (and so its children) to another scene.
    void MoveGameObjectToScene(GameObject* object, Scene& scene);

    std::size_t ObjectCount() const { return objects_.size(); }
    // In creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // The listed object with that instance id (one being destroyed this frame included), or
    // nullptr once it is freed. A binary search: ids rise with creation and are never reused.
    GameObject* FindObject(std::uint64_t instanceId) const;
    // Changes whenever an object is added or removed, and never repeats, so a cache of the
    // live objects knows when to refresh.
    std::uint64_t ObjectsVersion() const { return objectsVersion_; }

    void RunUpdate();
    void RunLateUpdate();
    void RunFixedUpdate();
    void BroadcastApplicationFocus(bool hasFocus);
    void BroadcastApplicationQuit();

    // End of frame: frees everything whose destruction was asked for during the frame.
    void FlushDestroyed();
    // Destroys every object now (with their OnDisable/OnDestroy) and starts again with only
    // an empty start scene. Used at shutdown and between tests.
    void Reset();

private:
    friend class GameObject;
    friend class Component;

    World();
    GameObject* AddObject(std::string name, Scene* scene);
    void RegisterBehaviour(Behaviour* behaviour) { behaviours_.Add(behaviour); }
    void QueueComponentDestroy(Component* component);
    void QueueObjectDestroy() { hasDestroyedObjects_ = true; }
    void DestroyObjectNow(GameObject* object);
    // Marks the subtree as being destroyed and disables its behaviours, parents first.
    void DisableSubtreeForDestroy(GameObject* object);
    template <typename Call>
    void RunStartingPass(const char* what, Call call);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t objectsVersion_ = 0;
    std::uint64_t nextInstanceId_ = 1;
    BehaviourList behaviours_;
    std::vector<Component*> destroyedComponents_;
    bool hasDestroyedObjects_ = false;
};

}  // namespace engine
