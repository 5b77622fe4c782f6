/*
 * Keeps the services in one list, sorted by priority as they are added, so an update is a plain
 * walk from front to back. Shutdown first calls every service's own Shutdown while all are still
 * registered, then frees them one by one from the back.
 */
#include "framework/core/FrameworkEntry.h"

#include <algorithm>
#include <typeinfo>

#include "framework/core/GameFrameworkException.h"

namespace framework {

std::vector<std::unique_ptr<FrameworkModule>>& FrameworkEntry::Modules() {
    static std::vector<std::unique_ptr<FrameworkModule>> modules;
    return modules;
}

void FrameworkEntry::Add(std::unique_ptr<FrameworkModule> module, SameType sameType) {
    if (module == nullptr) {
        throw GameFrameworkException("Framework module is invalid.");
    }
    auto& modules = Modules();
    const FrameworkModule& added = *module;
    for (const auto& existing : modules) {
        if (sameType(existing.get())) {
            throw GameFrameworkException(std::string("Framework module '") + typeid(added).name() +
                                         "' is already registered.");
        }
    }
    const int priority = module->Priority();
    // upper_bound puts a newcomer behind services of equal priority, so these update in order of
    // registration: adding 0 to 0, 0, 10 inserts at index 2.
    auto pos = std::upper_bound(modules.begin(), modules.end(), priority,
                                [](int p, const auto& m) { return p < m->Priority(); });
    modules.insert(pos, std::move(module));
    NotifyServicesChanged();
}

void FrameworkEntry::Update(float elapseSeconds, float realElapseSeconds) {
    auto& modules = Modules();
    // An index stays usable if an update registers a service and the vector reallocates; an
    // iterator would not.
    for (std::size_t i = 0; i < modules.size(); ++i) {
        modules[i]->Update(elapseSeconds, realElapseSeconds);
    }
}

void FrameworkEntry::Shutdown() {
    auto& modules = Modules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        (*it)->Shutdown();
    }
    // Free in reverse too: later services may point at earlier ones.
    while (!modules.empty()) {
        modules.pop_back();
        NotifyServicesChanged();
    }
}

}  // namespace framework
