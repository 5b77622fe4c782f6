/*
 * Hands out reusable records and takes them back, with one collection per type. A collection owns
 * its records in two lists, free and live: an acquire moves a record from free to live, or makes a
 * new one when none is free, and a release moves it back. The collection's mutex guards its lists
 * and counters, and whenever a record is added, both lists get room for all of them.
 */
#include "framework/core/ReferencePool.h"

#include <algorithm>
#include <list>

#include "framework/core/GameFrameworkException.h"

namespace framework {

int ReferenceCollection::UnusedCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(unused_.size());
}
int ReferenceCollection::UsingCount() const {
    // Take and Adopt raise this count and Release lowers it, so it equals the number of live
    // records: three acquires and one release leave 2.
    std::lock_guard lock(mutex_);
    return usingCount_;
}
int ReferenceCollection::AcquireCount() const {
    std::lock_guard lock(mutex_);
    return acquireCount_;
}
int ReferenceCollection::ReleaseCount() const {
    std::lock_guard lock(mutex_);
    return releaseCount_;
}
int ReferenceCollection::AddCount() const {
    std::lock_guard lock(mutex_);
    return addCount_;
}

ReferenceCollection& ReferencePool::Register(const std::type_info& type) {
    // Collections live for the whole process; a list keeps their addresses stable.
    static std::mutex mutex;
    static std::list<ReferenceCollection> collections;
    std::lock_guard lock(mutex);
    for (ReferenceCollection& c : collections) {
        // type_info objects are compared by value, as one type may have several at different
        // addresses.
        if (c.Type() == type) {
            return c;
        }
    }
    return collections.emplace_back(type);
}

IReference* ReferencePool::Take(ReferenceCollection& collection) {
    std::lock_guard lock(collection.mutex_);
    if (collection.unused_.empty()) {
        return nullptr;
    }
    IReference* record = collection.unused_.back().get();
    // Moving between the two vectors keeps ownership without reallocating once both are warm.
    collection.live_.push_back(std::move(collection.unused_.back()));
    collection.unused_.pop_back();
    record->inUse_ = true;
    ++collection.usingCount_;
    ++collection.acquireCount_;
    return record;
}

IReference* ReferencePool::Adopt(ReferenceCollection& collection,
                                 std::unique_ptr<IReference> record) {
    std::lock_guard lock(collection.mutex_);
    IReference* raw = record.get();
    raw->collection_ = &collection;
    raw->inUse_ = true;
    collection.live_.push_back(std::move(record));
    KeepRoomForAll(collection);
    ++collection.usingCount_;
    ++collection.acquireCount_;
    ++collection.addCount_;
    return raw;
}

int ReferencePool::Total(ReferenceCollection& collection) {
    std::lock_guard lock(collection.mutex_);
    return static_cast<int>(collection.unused_.size() + collection.live_.size());
}

void ReferencePool::Stock(ReferenceCollection& collection, std::unique_ptr<IReference> record) {
    std::lock_guard lock(collection.mutex_);
    record->collection_ = &collection;
    record->inUse_ = false;
    collection.unused_.push_back(std::move(record));
    KeepRoomForAll(collection);
    // Only the add count rises: a stocked record counts as neither acquired nor in use until Take
    // hands it out.
    ++collection.addCount_;
}

void ReferencePool::KeepRoomForAll(ReferenceCollection& collection) {
    const std::size_t total = collection.unused_.size() + collection.live_.size();
    for (auto* list : {&collection.unused_, &collection.live_}) {
        if (list->capacity() < total) {
            // At least doubling keeps repeated growth rare: with capacity 4 and 5 records it
            // reserves 8.
            list->reserve(std::max(total, 2 * list->capacity()));
        }
    }
}

void ReferencePool::Release(IReference* reference) {
    if (reference == nullptr) {
        throw GameFrameworkException("Reference is invalid.");
    }
    ReferenceCollection* collection = reference->collection_;
    if (collection == nullptr) {
        throw GameFrameworkException(std::string("Reference type '") + typeid(*reference).name() +
                                     "' was not acquired from the reference pool.");
    }
    if (!reference->inUse_) {
        throw GameFrameworkException("The reference has been released.");
    }
    // Clear runs before the lock is taken, so it may itself release other records, even of the
    // same type, without blocking on this mutex.
    reference->Clear();
    std::lock_guard lock(collection->mutex_);
    auto& live = collection->live_;
    // Live records are added at the back, so one released soon after its acquire is found quickly.
    auto it = std::find_if(live.rbegin(), live.rend(),
                           [reference](const auto& owned) { return owned.get() == reference; });
    reference->inUse_ = false;
    collection->unused_.push_back(std::move(*it));
    // Swap-remove: the order of live records does not matter.
    *it = std::move(live.back());
    // When the record was itself the last one, its slot is already empty and the self-move changes
    // nothing.
    live.pop_back();
    --collection->usingCount_;
    ++collection->releaseCount_;
}

}  // namespace framework
