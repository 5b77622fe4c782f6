#include "framework/entity/EntityGroup.h"

#include <algorithm>
#include <utility>

namespace framework {

EntityGroup::EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                         float instanceExpireTime, int priority, engine::GameObject* helper)
    : name_(std::move(name)),
      instanceAutoReleaseInterval_(instanceAutoReleaseInterval),
      instanceCapacity_(instanceCapacity),
      instanceExpireTime_(instanceExpireTime),
      priority_(priority),
      helper_(helper) {}

int EntityGroup::UnusedInstanceCount() const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(),
                                          [](const auto& i) { return !i->inUse; }));
}

EntityInstance* EntityGroup::Spawn(const std::string& assetPath) {
    EntityInstance* best = nullptr;
    for (const auto& instance : instances_) {
        if (!instance->inUse && instance->assetPath == assetPath &&
            (best == nullptr || instance->lastUseTime >= best->lastUseTime)) {
            best = instance.get();
        }
    }
    if (best != nullptr) {
        best->inUse = true;
        ++entityCount_;
    }
    return best;
}

EntityInstance* EntityGroup::Register(std::unique_ptr<EntityInstance> instance) {
    instance->inUse = true;
    ++entityCount_;
    return instances_.emplace_back(std::move(instance)).get();
}

void EntityGroup::Unspawn(EntityInstance* instance, double now) {
    if (instance->inUse) {
        instance->inUse = false;
        --entityCount_;
    }
    instance->lastUseTime = now;
}

std::vector<std::unique_ptr<EntityInstance>> EntityGroup::Update(float realElapseSeconds,
                                                                 double now) {
    std::vector<std::unique_ptr<EntityInstance>> released;
    autoReleaseTime_ += realElapseSeconds;
    if (autoReleaseTime_ < instanceAutoReleaseInterval_) {
        return released;
    }
    autoReleaseTime_ = 0.0f;

    std::vector<EntityInstance*> unused;
    for (const auto& instance : instances_) {
        if (!instance->inUse) {
            unused.push_back(instance.get());
        }
    }
    const int beyondCapacity = static_cast<int>(unused.size()) - std::max(instanceCapacity_, 0);
    if (beyondCapacity <= 0) {
        return released;
    }
    // The capacity keeps the most recently used; of the rest only the expired ones go.
    std::stable_sort(unused.begin(), unused.end(), [](EntityInstance* a, EntityInstance* b) {
        return a->lastUseTime < b->lastUseTime;
    });
    unused.resize(static_cast<std::size_t>(beyondCapacity));
    for (EntityInstance* candidate : unused) {
        if (now - candidate->lastUseTime <= instanceExpireTime_) {
            continue;
        }
        auto it = std::find_if(instances_.begin(), instances_.end(),
                               [candidate](const auto& i) { return i.get() == candidate; });
        released.push_back(std::move(*it));
        instances_.erase(it);
    }
    return released;
}

std::vector<std::unique_ptr<EntityInstance>> EntityGroup::TakeAll() {
    std::vector<std::unique_ptr<EntityInstance>> all;
    all.swap(instances_);
    entityCount_ = 0;
    return all;
}

}  // namespace framework
