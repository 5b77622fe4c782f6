#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// What a SimpleObjectPool holds: copyable handles that can be null and hashed, such as raw
// pointers to objects owned elsewhere.
template <typename T>
concept PoolHandle = std::copyable<T> && requires(const T& object) {
    { object == nullptr } -> std::convertible_to<bool>;
    { std::hash<T>{}(object) } -> std::convertible_to<std::size_t>;
};

// A pool of reusable objects that are made, handed out, taken back and disposed of through
// user callbacks; the UI keeps its animated items in these. The pool never frees an object on
// its own: it grows to the largest number of objects out at one time.
template <PoolHandle T>
class SimpleObjectPool {
public:
    using InstantiateCallback = std::function<T()>;
    using ObjectCallback = std::function<void(T)>;

    // onInstantiate is required (std::invalid_argument otherwise); the others may be empty.
    explicit SimpleObjectPool(InstantiateCallback onInstantiate, ObjectCallback onGet = nullptr,
                              ObjectCallback onRelease = nullptr,
                              ObjectCallback onDispose = nullptr)
        : onInstantiate(std::move(onInstantiate)),
          onGet(std::move(onGet)),
          onRelease(std::move(onRelease)),
          onDispose(std::move(onDispose)) {
        if (!this->onInstantiate) {
            throw std::invalid_argument("SimpleObjectPool needs an onInstantiate callback");
        }
    }

    // The object released last, or a new one when none is free. A reused object already counts
    // as obtained when onGet sees it; a new one is counted only after onGet. onInstantiate
    // returning null is an error (std::logic_error), since null could never be released.
    T Spawn() {
        if (!freeObjectList.empty()) {
            T object = freeObjectList.back();
            freeObjectList.pop_back();
            obtainedObjectSet.Insert(object);
            if (onGet) {
                onGet(object);
            }
            return object;
        }
        T object = onInstantiate();
        if (object == nullptr) {
            throw std::logic_error("SimpleObjectPool: onInstantiate returned null");
        }
        if (onGet) {
            onGet(object);
        }
        obtainedObjectSet.Insert(object);
        return object;
    }

    // Null is ignored. onRelease runs while the object still counts as obtained. The object
    // joins the free list however it got here: one that did not come from this pool is adopted,
    // and one released twice is listed twice (and so handed out twice).
    void Release(T object) {
        if (object == nullptr) {
            return;
        }
        if (onRelease) {
            onRelease(object);
        }
        obtainedObjectSet.Erase(object);
        freeObjectList.push_back(std::move(object));
    }

    // onRelease for every obtained object, in the order they were handed out; each joins the
    // free list in that order, so the next Spawn returns the one handed out last.
    void ReleaseAllObtainedObjects() {
        // A copy: callbacks may use the pool.
        const std::vector<T> obtained = obtainedObjectSet.Items();
        for (const T& object : obtained) {
            if (onRelease) {
                onRelease(object);
            }
            freeObjectList.push_back(object);
        }
        obtainedObjectSet.Clear();
    }

    // onDispose, when set, for every free object (oldest release first) and then for every
    // obtained one (in hand-out order); in any case the pool is empty afterwards and can be
    // used again.
    void Dispose() {
        if (onDispose) {
            const std::vector<T> freeObjects = freeObjectList;
            const std::vector<T> obtained = obtainedObjectSet.Items();
            for (const T& object : freeObjects) {
                onDispose(object);
            }
            for (const T& object : obtained) {
                onDispose(object);
            }
        }
        freeObjectList.clear();
        obtainedObjectSet.Clear();
    }

    // Released objects; the back is handed out next.
    const std::vector<T>& FreeObjectList() const { return freeObjectList; }
    std::size_t ObtainedCount() const { return obtainedObjectSet.Size(); }
    bool IsObtained(const T& object) const { return obtainedObjectSet.Contains(object); }
    // Obtained objects in the order they were handed out.
    std::vector<T> ObtainedObjects() const { return obtainedObjectSet.Items(); }

private:
    // A set that keeps insertion order, so that releasing everything is the same from run to
    // run (hash order would follow object addresses).
    class OrderedSet {
    public:
        bool Contains(const T& object) const { return index_.contains(object); }
        std::size_t Size() const { return index_.size(); }
        void Insert(const T& object) {
            if (!index_.contains(object)) {
                index_.emplace(object, order_.insert(order_.end(), object));
            }
        }
        void Erase(const T& object) {
            auto it = index_.find(object);
            if (it != index_.end()) {
                order_.erase(it->second);
                index_.erase(it);
            }
        }
        void Clear() {
            index_.clear();
            order_.clear();
        }
        std::vector<T> Items() const { return std::vector<T>(order_.begin(), order_.end()); }

    private:
        std::list<T> order_;
        std::unordered_map<T, typename std::list<T>::iterator> index_;
    };

    std::vector<T> freeObjectList;
    OrderedSet obtainedObjectSet;
    InstantiateCallback onInstantiate;
    ObjectCallback onGet;
    ObjectCallback onRelease;
    ObjectCallback onDispose;
};

}  // namespace game
