#pragma once

#include <memory>
#include <vector>

#include "framework/core/FrameworkModule.h"

namespace framework {

// Holds the framework's services and runs their per-frame update. Each service is registered
// once; lookup is by type.
class FrameworkEntry {
public:
    // Takes ownership and returns the service; a second service of the same type is an error.
    template <typename T>
    static T* Register(std::unique_ptr<T> module) {
        T* raw = module.get();
        Add(std::move(module), [](FrameworkModule* m) { return dynamic_cast<T*>(m) != nullptr; });
        return raw;
    }

    template <typename T>
    static T* Get() {
        for (const auto& module : Modules()) {
            if (auto* typed = dynamic_cast<T*>(module.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    static void Update(float elapseSeconds, float realElapseSeconds);
    // Shuts every service down in reverse update order and frees them.
    static void Shutdown();
    // Called after every registration and after each service is freed, so whoever caches
    // service pointers can refresh them and never hold a freed one.
    static void SetServicesChangedCallback(void (*callback)()) { servicesChanged_ = callback; }

private:
    using SameType = bool (*)(FrameworkModule*);
    static void Add(std::unique_ptr<FrameworkModule> module, SameType sameType);
    static std::vector<std::unique_ptr<FrameworkModule>>& Modules();
    static void NotifyServicesChanged() {
        if (servicesChanged_ != nullptr) {
            servicesChanged_();
        }
    }

    static inline void (*servicesChanged_)() = nullptr;
};

}  // namespace framework
