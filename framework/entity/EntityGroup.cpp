/*
 * Keeps one group's instances in a single list and moves them between shown and hidden by flipping
 * inUse, so hiding and reusing never moves an object. Register and Spawn raise the shown count,
 * and Unspawn and Remove lower it, which keeps it equal to the number of instances in use. Update
 * picks hidden instances that are both surplus and expired. Nothing is destroyed here: Remove,
 * Update, TakeWarm and TakeAll pass ownership to the caller, who does the freeing.
 */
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

int EntityGroup::InstanceCount(const std::string& assetPath) const {
    return static_cast<int>(
        std::count_if(instances_.begin(), instances_.end(),
                      [&assetPath](const auto& i) { return i->assetPath == assetPath; }));
}

EntityInstance* EntityGroup::Spawn(const std::string& assetPath) {
    EntityInstance* best = nullptr;
    EntityInstance* firstWarm = nullptr;
    for (const auto& instance : instances_) {
        if (instance->inUse || instance->assetPath != assetPath) {
            continue;
        }
        // Warm instances are set aside as a fallback, so one already shown is reused before a warm
        // one is spent.
        if (instance->warm) {
            if (firstWarm == nullptr) {
                firstWarm = instance.get();
            }
        } else if (best == nullptr || instance->lastUseTime >= best->lastUseTime) {
            // With >=, equal hide times go to the instance later in the list.
            best = instance.get();
        }
    }
    if (best == nullptr) {
        best = firstWarm;
    }
    if (best != nullptr) {
        // The warm flag stays set, so the caller can still tell that this is a first show.
        best->inUse = true;
        ++entityCount_;
    }
    return best;
}

EntityInstance* EntityGroup::Register(std::unique_ptr<EntityInstance> instance) {
    instance->inUse = true;
    ++entityCount_;
    // The list holds owning pointers, so this raw pointer stays valid when the vector grows or
    // other instances are erased.
    EntityInstance* registered = instances_.emplace_back(std::move(instance)).get();
    // The release pass then finds room for every instance.
    unusedScratch_.reserve(instances_.size());
    return registered;
}

EntityInstance* EntityGroup::RegisterWarm(std::unique_ptr<EntityInstance> instance, double now) {
    instance->inUse = false;
    instance->warm = true;
    instance->lastUseTime = now;
    EntityInstance* registered = instances_.emplace_back(std::move(instance)).get();
    unusedScratch_.reserve(instances_.size());
    return registered;
}

std::unique_ptr<EntityInstance> EntityGroup::Remove(EntityInstance* instance) {
    auto it = std::find_if(instances_.begin(), instances_.end(),
                           [instance](const auto& i) { return i.get() == instance; });
    if (it == instances_.end()) {
        return nullptr;
    }
    // A hidden instance has already left the count, so only one in use lowers it.
    if ((*it)->inUse) {
        --entityCount_;
    }
    std::unique_ptr<EntityInstance> removed = std::move(*it);
    instances_.erase(it);
    return removed;
}

void EntityGroup::Unspawn(EntityInstance* instance, double now) {
    // A repeated call cannot lower the count twice, but it does restart the instance's unused
    // time.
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
    // Time past the interval is dropped, not carried over, so one long frame causes a single pass.
    autoReleaseTime_ = 0.0f;

    unusedScratch_.clear();
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        const EntityInstance& instance = *instances_[i];
        if (!instance.inUse && !instance.warm) {
            unusedScratch_.emplace_back(instance.lastUseTime, i);
        }
    }
    // With capacity 2 and hide times 10, 20, 30, 40 and 50, three are surplus: 10, 20 and 30. At
    // now = 100 with an expiry of 75, their ages are 90, 80 and 70, so only the first two go. A
    // negative capacity counts as 0.
    const int beyondCapacity =
        static_cast<int>(unusedScratch_.size()) - std::max(instanceCapacity_, 0);
    if (beyondCapacity <= 0) {
        return released;
    }
    // The capacity keeps the most recently used; of the rest only the expired ones go. Ties
    // keep the instances' order, as a stable sort would, without its buffer.
    std::sort(unusedScratch_.begin(), unusedScratch_.end());
    unusedScratch_.resize(static_cast<std::size_t>(beyondCapacity));
    // Pointers are collected first because each erase below shifts the later indices.
    std::vector<EntityInstance*> expired;
    for (const auto& [lastUseTime, index] : unusedScratch_) {
        if (now - lastUseTime > instanceExpireTime_) {
            expired.push_back(instances_[index].get());
        }
    }
    for (EntityInstance* candidate : expired) {
        auto it = std::find_if(instances_.begin(), instances_.end(),
                               [candidate](const auto& i) { return i.get() == candidate; });
        released.push_back(std::move(*it));
        instances_.erase(it);
    }
    return released;
}

std::vector<std::unique_ptr<EntityInstance>> EntityGroup::TakeWarm() {
    std::vector<std::unique_ptr<EntityInstance>> warm;
    for (auto it = instances_.begin(); it != instances_.end();) {
        // A warm instance already taken by Spawn is in use and must stay with the group.
        if ((*it)->warm && !(*it)->inUse) {
            warm.push_back(std::move(*it));
            it = instances_.erase(it);
        } else {
            ++it;
        }
    }
    return warm;
}

std::vector<std::unique_ptr<EntityInstance>> EntityGroup::TakeAll() {
    std::vector<std::unique_ptr<EntityInstance>> all;
    // The swap leaves the group empty, so the shown count is reset with it.
    all.swap(instances_);
    entityCount_ = 0;
    return all;
}

}  // namespace framework
