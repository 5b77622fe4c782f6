#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Update ranks of game systems. No system changes its priority, so all run at Common and the
// update order is the registration order.
struct SystemPriority {
    static constexpr std::int32_t MotorcycleRespawnSystem = 0;
    static constexpr std::int32_t Common = 1;
};

// Base of every game system: a plain object owned by the registry. Creating a system with
// SystemBase::New registers and enables it; it is found again through its class's Get().
class SystemBase {
public:
    virtual ~SystemBase() = default;
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;

    // The concrete class's identifier.
    virtual std::int32_t ID() const = 0;
    virtual std::int32_t Priority() const { return priority_; }
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}
    virtual void OnEnable() { available = true; }
    virtual void OnDisable() { available = false; }

    bool Available() const { return available; }
    void RemoveSelf();

    // Constructs T and registers it. C++ calls no overrides from a base constructor, so the
    // registration (and with it OnEnable) runs right after T's constructor instead of inside
    // it. A duplicate is refused with the registry's error and the new object is freed.
    template <typename T, typename... Args>
    static T* New(Args&&... args);

protected:
    SystemBase() = default;

    bool available = true;

private:
    static void Register(std::unique_ptr<SystemBase> system);

    std::int32_t priority_ = SystemPriority::Common;
};

// The class-wide identifier and Get() of a concrete system. A class derived from a concrete
// system without its own identifier shares the base's, and is found through the base's Get().
template <typename Derived>
class SpecificSystemBase : public SystemBase {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    // The registered system of this class (or of a class derived from it), or null.
    static Derived* Get();
};

template <typename T, typename... Args>
T* SystemBase::New(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = system.get();
    Register(std::move(system));
    return raw;
}

}  // namespace game

#include "game/kernel/SystemEntry.h"

namespace game {

template <typename Derived>
Derived* SpecificSystemBase<Derived>::Get() {
    return dynamic_cast<Derived*>(SystemEntry::GetSystem(UniqueId()));
}

}  // namespace game
