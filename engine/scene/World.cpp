/*
 * Owns the scenes and objects, calls the behaviours' per-frame methods in a fixed order and frees
 * what was destroyed. New behaviours wait in a pending list and removed ones leave a null slot, so
 * a running pass can walk the list by index while callbacks change it. Destroy requests are only
 * recorded here; FlushDestroyed later runs OnDisable, then OnDestroy, and then frees the memory,
 * so it must be called between passes and not from inside one.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// The engine keeps running when one behaviour throws: the error is logged and the pass goes
// on with the next behaviour, as a player would expect from a game that hits a bug.
template <typename Call>
void Guarded(Behaviour& behaviour, const char* what, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + what + " of '" +
                   behaviour.GetGameObject().Name() + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("unknown exception in ") + what + " of '" +
                   behaviour.GetGameObject().Name() + "'");
    }
}

}  // namespace

// --- BehaviourList ---------------------------------------------------------------------------

void BehaviourList::Add(Behaviour* behaviour) {
    pending_.push_back(behaviour);
}

void BehaviourList::Remove(Behaviour* behaviour) {
    auto pendingIt = std::find(pending_.begin(), pending_.end(), behaviour);
    if (pendingIt != pending_.end()) {
        pending_.erase(pendingIt);
        return;
    }
    // Only the slot is cleared: erasing it would shift later entries and make a running pass skip
    // one. The key stays behind so that items_ and keys_ remain parallel.
    auto it = std::find(items_.begin(), items_.end(), behaviour);
    if (it != items_.end()) {
        *it = nullptr;
        hasHoles_ = true;
    }
}

void BehaviourList::MergePending() {
    if (pending_.empty()) {
        return;
    }
    for (Behaviour* behaviour : pending_) {
        // The order is read once, here; a later change of ExecutionOrder does not move a listed
        // entry. The rising sequence puts a newcomer after those of equal order: with orders 0, 0,
        // 10, a new 0 goes to index 2.
        const Entry key{behaviour->ExecutionOrder(), nextSequence_++};
        auto pos =
            std::upper_bound(keys_.begin(), keys_.end(), key, [](const Entry& a, const Entry& b) {
                return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
            });
        // Taken before the insert, which may invalidate pos.
        const auto index = pos - keys_.begin();
        keys_.insert(pos, key);
        items_.insert(items_.begin() + index, behaviour);
    }
    pending_.clear();
}

void BehaviourList::Compact() {
    if (!hasHoles_) {
        return;
    }
    // Survivors slide forward without changing their relative order, so keys_ stays sorted for the
    // binary search in MergePending: A, null, C becomes A, C.
    std::size_t out = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] != nullptr) {
            items_[out] = items_[i];
            keys_[out] = keys_[i];
            ++out;
        }
    }
    items_.resize(out);
    keys_.resize(out);
    hasHoles_ = false;
}

void BehaviourList::Clear() {
    items_.clear();
    keys_.clear();
    pending_.clear();
    hasHoles_ = false;
}

std::size_t BehaviourList::Count() const {
    return pending_.size() +
           static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(),
                                                  [](Behaviour* b) { return b != nullptr; }));
}

// --- World -----------------------------------------------------------------------------------

World& World::Instance() {
    static World world;
    return world;
}

World::World() {
    // Objects alive at once in a streamed level, with room to spare, so streaming never
    // grows the list mid-level.
    constexpr std::size_t kReservedObjects = 4096;
    objects_.reserve(kReservedObjects);
    // The start scene stays at index 0, which StartScene, UnloadScene and Reset rely on. Scene's
    // constructor is private to its friend World, so std::make_unique could not reach it.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("Start", nextSceneHandle_++)));
    activeScene_ = scenes_.front().get();
}

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), nextSceneHandle_++)));
    return *scenes_.back();
}

void World::SetActiveScene(Scene* scene) {
    if (scene != nullptr && scene->IsLoaded()) {
        activeScene_ = scene;
    }
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->loaded_ && scene->name_ == name) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> result;
    for (const auto& scene : scenes_) {
        if (scene->loaded_) {
            result.push_back(scene.get());
        }
    }
    return result;
}

// Only requests the unload: the Scene stays in scenes_, hidden from FindScene and Scenes, until
// FlushDestroyed, so pointers to it hold until then. Null, the start scene and a scene already
// being unloaded give false.
bool World::UnloadScene(Scene* scene) {
    if (scene == nullptr || scene == scenes_.front().get() || !scene->loaded_) {
        return false;
    }
    for (GameObject* root : scene->GetRootGameObjects()) {
        GameObject::Destroy(root);
    }
    scene->loaded_ = false;
    hasDestroyedObjects_ = true;
    if (activeScene_ == scene) {
        // The active scene must be a loaded one, since AddObject falls back to it without a check.
        activeScene_ = scenes_.front().get();
    }
    return true;
}

void World::MoveGameObjectToScene(GameObject* object, Scene& scene) {
    if (object == nullptr || object->GetTransform().Parent() != nullptr || !scene.loaded_) {
        return;
    }
    object->scene_ = &scene;
}

GameObject* World::AddObject(std::string name, Scene* scene) {
    if (scene == nullptr || !scene->loaded_) {
        scene = activeScene_;
    }
    // Ids rise with each push and the list is never reordered, which keeps objects_ sorted by id
    // for FindObject.
    objects_.push_back(
        std::unique_ptr<GameObject>(new GameObject(std::move(name), nextInstanceId_++, scene)));
    ++objectsVersion_;
    return objects_.back().get();
}

GameObject* World::FindObject(std::uint64_t instanceId) const {
    const auto it = std::lower_bound(objects_.begin(), objects_.end(), instanceId,
                                     [](const std::unique_ptr<GameObject>& o, std::uint64_t id) {
                                         return o->InstanceId() < id;
                                     });
    // lower_bound gives the first id that is not smaller, which may be a different one: among 1,
    // 3, 7 a search for 5 lands on 7 and yields nullptr.
    return it != objects_.end() && (*it)->InstanceId() == instanceId ? it->get() : nullptr;
}

// Update and FixedUpdate share one walk: a behaviour gets its Start right before whichever of
// the two reaches it first.
template <typename Call>
void World::RunStartingPass(const char* what, Call call) {
    behaviours_.MergePending();
    const auto& items = behaviours_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Behaviour* b = items[i];
        if (b == nullptr || !b->IsActiveAndEnabled()) {
            continue;
        }
        if (!b->started_) {
            // Set before the call, so a Start that throws is not run again on the next pass; the
            // behaviour goes on to its updates.
            b->started_ = true;
            Guarded(*b, "Start", [b] { b->Start(); });
            // Start may have removed or disabled this behaviour. The slot is checked first,
            // because a null there means it has left the list.
            if (items[i] == nullptr || !b->IsActiveAndEnabled()) {
                continue;
            }
        }
        Guarded(*b, what, [b, &call] { call(*b); });
    }
}

void World::RunUpdate() {
    RunStartingPass("Update", [](Behaviour& b) { b.Update(); });
}

void World::RunFixedUpdate() {
    RunStartingPass("FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
}

void World::RunLateUpdate() {
    behaviours_.MergePending();
    const auto& items = behaviours_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Behaviour* b = items[i];
        // Behaviours that were added after this frame's Update wait for their first Update.
        if (b == nullptr || !b->started_ || !b->IsActiveAndEnabled()) {
            continue;
        }
        Guarded(*b, "LateUpdate", [b] { b->LateUpdate(); });
    }
}

void World::BroadcastApplicationFocus(bool hasFocus) {
    behaviours_.MergePending();
    const auto& items = behaviours_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Behaviour* b = items[i];
        // Unlike RunLateUpdate, the broadcasts do not check started_, so a behaviour can be told
        // of a focus change before its Start has run.
        if (b != nullptr && b->IsActiveAndEnabled()) {
            Guarded(*b, "OnApplicationFocus", [b, hasFocus] { b->OnApplicationFocus(hasFocus); });
        }
    }
}

void World::BroadcastApplicationQuit() {
    behaviours_.MergePending();
    const auto& items = behaviours_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Behaviour* b = items[i];
        if (b != nullptr && b->IsActiveAndEnabled()) {
            Guarded(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
        }
    }
}

void World::QueueComponentDestroy(Component* component) {
    destroyedComponents_.push_back(component);
}

void World::DisableSubtreeForDestroy(GameObject* object) {
    object->destroying_ = true;
    for (auto& component : object->components_) {
        component->destroying_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
            // OnDisable runs only while enabledCalled_ is set, and clearing it before the call
            // keeps a second visit from repeating the callback. DestroyObjectNow depends on this,
            // as its recursion visits the same children again.
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                Guarded(*b, "OnDisable", [b] { b->OnDisable(); });
            }
            behaviours_.Remove(b);
        }
    }
    // Copied: a disable callback may reparent or destroy a child.
    const std::vector<Transform*> children = object->GetTransform().Children();
    for (Transform* child : children) {
        DisableSubtreeForDestroy(&child->GetGameObject());
    }
}

void World::DestroyObjectNow(GameObject* object) {
    // Parents are disabled first, while their whole subtree still exists, so a disable
    // callback may still touch its children (an entity resetting its body parts).
    // (Within the destroy recursion below this finds nothing left to disable.)
    DisableSubtreeForDestroy(object);
    // Children are destroyed first, so a parent's OnDestroy sees a consistent (empty) subtree.
    while (!object->GetTransform().Children().empty()) {
        // Taking the last child repeatedly works because the recursive call unlinks it through
        // SetParent further down; without that the loop would not end.
        GameObject& child = object->GetTransform().Children().back()->GetGameObject();
        child.destroying_ = true;
        DestroyObjectNow(&child);
    }
    for (auto& component : object->components_) {
        try {
            component->OnDestroy();
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in OnDestroy of '") + object->Name() +
                       "': " + e.what());
        }
    }
    object->GetTransform().SetParent(nullptr, false);
    auto it =
        std::find_if(objects_.begin(), objects_.end(),
                     [object](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
    if (it != objects_.end()) {
        // Move out first: the object's destructor must not run while it is still listed.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        // erase shifts later entries down instead of swapping in the last one, so the list stays
        // sorted by id. The object is freed when doomed leaves this block, after the list and its
        // version are up to date.
        objects_.erase(it);
        ++objectsVersion_;
    }
}

void World::FlushDestroyed() {
    // Destruction callbacks may ask for more destruction; loop until the frame is clean.
    while (!destroyedComponents_.empty() || hasDestroyedObjects_) {
        std::vector<Component*> components;
        // Swapped into a local list, so that callbacks can queue more components without
        // disturbing the loop below; those are handled on the next turn.
        components.swap(destroyedComponents_);
        for (Component* component : components) {
            GameObject* owner = component->gameObject_;
            if (owner == nullptr || owner->destroying_) {
                continue;  // freed with its object below
            }
            if (auto* b = dynamic_cast<Behaviour*>(component)) {
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    Guarded(*b, "OnDisable", [b] { b->OnDisable(); });
                }
                behaviours_.Remove(b);
            }
            try {
                component->OnDestroy();
            } catch (const std::exception& e) {
                Log::Error(std::string("exception in OnDestroy of '") + owner->Name() +
                           "': " + e.what());
            }
        }
        for (Component* component : components) {
            GameObject* owner = component->gameObject_;
            if (owner != nullptr && !owner->destroying_) {
                owner->RemoveDestroyedComponents();
            }
        }
        if (hasDestroyedObjects_) {
            // Cleared before the destruction below: a request made by a callback there sets it
            // again and brings another turn, whereas clearing it afterwards would lose that
            // request.
            hasDestroyedObjects_ = false;
            // Only the top of a marked subtree is collected, as DestroyObjectNow takes the
            // descendants with it: if A holds B and both are marked, the list has A alone.
            // Collecting comes first because DestroyObjectNow erases from objects_.
            std::vector<GameObject*> roots;
            for (const auto& object : objects_) {
                const Transform* parent = object->GetTransform().Parent();
                if (object->destroying_ &&
                    (parent == nullptr || !parent->GetGameObject().destroying_)) {
                    roots.push_back(object.get());
                }
            }
            for (GameObject* root : roots) {
                DestroyObjectNow(root);
            }
        }
    }
    behaviours_.Compact();
    // The + 1 spares the start scene. Scenes go after their objects, which hold plain pointers to
    // them.
    scenes_.erase(std::remove_if(scenes_.begin() + 1, scenes_.end(),
                                 [](const std::unique_ptr<Scene>& s) { return !s->loaded_; }),
                  scenes_.end());
}

void World::Reset() {
    for (const auto& object : objects_) {
        if (object->GetTransform().Parent() == nullptr) {
            GameObject::Destroy(object.get());
        }
    }
    FlushDestroyed();
    // Drops whatever the flush left, and then the raw pointers to it. nextInstanceId_ is not
    // reset, so an id kept from before Reset finds no new object.
    objects_.clear();
    behaviours_.Clear();
    destroyedComponents_.clear();
    scenes_.erase(scenes_.begin() + 1, scenes_.end());
    activeScene_ = scenes_.front().get();
}

}  // namespace engine
