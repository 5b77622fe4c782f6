#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace framework {

class ReferenceCollection;

// A record that lives in the reference pool: acquired, filled, used, released, reused.
// Clear() runs on release and drops what the record must not keep alive.
class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;

private:
    friend class ReferenceCollection;
    friend class ReferencePool;
    ReferenceCollection* collection_ = nullptr;
    bool inUse_ = false;
};

// The free list and the counters of one record type.
class ReferenceCollection {
public:
    explicit ReferenceCollection(const std::type_info& type) : type_(type) {}

    const std::type_info& Type() const { return type_; }
    int UnusedCount() const;
    int UsingCount() const;
    int AcquireCount() const;
    int ReleaseCount() const;
    int AddCount() const;

private:
    friend class ReferencePool;

    const std::type_info& type_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<IReference>> unused_;
    // Records handed out; the pool owns every record it ever made.
    std::vector<std::unique_ptr<IReference>> live_;
    int usingCount_ = 0;
    int acquireCount_ = 0;
    int releaseCount_ = 0;
    int addCount_ = 0;
};

// Pools of reusable records by type. Once a type is warm, Acquire and Release allocate nothing.
// The pool owns every record; callers hold raw pointers between Acquire and Release.
class ReferencePool {
public:
    template <typename T>
    static T* Acquire() {
        ReferenceCollection& collection = CollectionOf<T>();
        IReference* record =
            AcquireFrom(collection, [] { return std::unique_ptr<IReference>(new T()); });
        return static_cast<T*>(record);
    }

    // Makes records of T until the pool holds at least count of them and makes room to track
    // that many, so up to count records in use at once cost no allocation in Acquire or
    // Release. For types first used during play: reserving them while loading keeps the
    // first use from reaching the heap.
    template <typename T>
    static void Reserve(int count) {
        ReferenceCollection& collection = CollectionOf<T>();
        while (Total(collection) < count) {
            Stock(collection, std::unique_ptr<IReference>(new T()));
        }
    }

    // Clears the record and returns it to its type's free list. Releasing a record twice, or
    // one that did not come from the pool, is an error.
    static void Release(IReference* reference);

    template <typename T>
    static const ReferenceCollection& Collection() {
        return CollectionOf<T>();
    }
    // Whether a record came from the pool and has not been released.
    static bool IsInUse(const IReference* reference) {
        return reference != nullptr && reference->inUse_;
    }

private:
    template <typename T>
    static ReferenceCollection& CollectionOf() {
        static ReferenceCollection& collection = Register(typeid(T));
        return collection;
    }

    template <typename Make>
    static IReference* AcquireFrom(ReferenceCollection& collection, Make make);
    static ReferenceCollection& Register(const std::type_info& type);
    static IReference* Take(ReferenceCollection& collection);
    static IReference* Adopt(ReferenceCollection& collection, std::unique_ptr<IReference> record);
    static int Total(ReferenceCollection& collection);
    // Puts a new record straight into the free list.
    static void Stock(ReferenceCollection& collection, std::unique_ptr<IReference> record);
    // Grows both lists' capacity to every record made, so moving records between them never
    // reallocates. The collection's mutex must be held.
    static void KeepRoomForAll(ReferenceCollection& collection);
};

template <typename Make>
IReference* ReferencePool::AcquireFrom(ReferenceCollection& collection, Make make) {
    if (IReference* reused = Take(collection)) {
        return reused;
    }
    return Adopt(collection, make());
}

}  // namespace framework
