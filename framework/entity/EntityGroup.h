#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Asset;
class GameObject;
}  // namespace engine

namespace framework {

class Entity;
class EntityLogic;

// What entities and game code may read of an entity group.
class IEntityGroup {
public:
    virtual ~IEntityGroup() = default;
    virtual const std::string& Name() const = 0;
    // Seconds between two releases of unused instances.
    virtual float InstanceAutoReleaseInterval() const = 0;
    // How many hidden instances the group keeps however long they go unused.
    virtual int InstanceCapacity() const = 0;
    // Seconds a hidden instance beyond the capacity may go unused before it is freed.
    virtual float InstanceExpireTime() const = 0;
    virtual int Priority() const = 0;
    // Entities of this group that are shown.
    virtual int EntityCount() const = 0;
    // The object every instance of the group lives under; null when there is no scene.
    virtual engine::GameObject* Helper() const = 0;
};

// One built instance of an entity template. The group owns it from construction until it is
// freed; the template asset keeps the reference its load delivered until then.
struct EntityInstance {
    engine::GameObject* object = nullptr;
    Entity* entity = nullptr;
    EntityLogic* logic = nullptr;
    engine::Asset* asset = nullptr;
    std::string assetPath;
    bool inUse = false;
    // Built ahead of its first show: still inactive and never initialised, so its first show
    // wakes it and initialises it as a new instance. Until then
    // it neither counts towards the capacity nor is freed by the release (its owner frees it
    // with EntityComponent::FreeWarmInstances).
    bool warm = false;
    // Manager clock (real seconds) at the last hide.
    double lastUseTime = 0.0;
};

// A group of entities and the pool of their instances: hidden instances wait here to be
// shown again for the same asset path, and the ones beyond the capacity are freed once they
// have gone unused for longer than the expiry.
class EntityGroup final : public IEntityGroup {
public:
    EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                float instanceExpireTime, int priority, engine::GameObject* helper);

    const std::string& Name() const override { return name_; }
    float InstanceAutoReleaseInterval() const override { return instanceAutoReleaseInterval_; }
    void SetInstanceAutoReleaseInterval(float value) { instanceAutoReleaseInterval_ = value; }
    int InstanceCapacity() const override { return instanceCapacity_; }
    void SetInstanceCapacity(int value) { instanceCapacity_ = value; }
    float InstanceExpireTime() const override { return instanceExpireTime_; }
    void SetInstanceExpireTime(float value) { instanceExpireTime_ = value; }
    int Priority() const override { return priority_; }
    int EntityCount() const override { return entityCount_; }
    engine::GameObject* Helper() const override { return helper_; }

    // Every instance, shown or hidden.
    int InstanceCount() const { return static_cast<int>(instances_.size()); }
    int UnusedInstanceCount() const;

    // Instances of that asset path, shown or hidden.
    int InstanceCount(const std::string& assetPath) const;

    // A hidden instance of that asset path, the most recently hidden first, now in use; a
    // warm one only when no shown-before one is hidden (then the first built). Null when
    // there is none.
    EntityInstance* Spawn(const std::string& assetPath);
    // Takes a new instance, in use.
    EntityInstance* Register(std::unique_ptr<EntityInstance> instance);
    // Takes a new instance built ahead of its first show, hidden since now.
    EntityInstance* RegisterWarm(std::unique_ptr<EntityInstance> instance, double now);
    // Gives an instance back to the caller (to free it); null when it is not this group's.
    std::unique_ptr<EntityInstance> Remove(EntityInstance* instance);
    // Back into the pool, unused since now.
    void Unspawn(EntityInstance* instance, double now);
    // Adds the frame's real time; when an interval is over, hands back the hidden instances
    // to free: those beyond the capacity (the longest unused first) that have expired. Warm
    // instances are left out.
    std::vector<std::unique_ptr<EntityInstance>> Update(float realElapseSeconds, double now);
    // The hidden warm instances, to free.
    std::vector<std::unique_ptr<EntityInstance>> TakeWarm();
    // Every instance, for shutdown.
    std::vector<std::unique_ptr<EntityInstance>> TakeAll();

private:
    std::string name_;
    float instanceAutoReleaseInterval_;
    int instanceCapacity_;
    float instanceExpireTime_;
    int priority_;
    engine::GameObject* helper_;
    float autoReleaseTime_ = 0.0f;
    int entityCount_ = 0;
    std::vector<std::unique_ptr<EntityInstance>> instances_;
    // Scratch of Update, kept so a release pass does not allocate: (last use, index).
    std::vector<std::pair<double, std::size_t>> unusedScratch_;
};

}  // namespace framework
