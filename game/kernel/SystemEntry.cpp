/*
 * Registers game systems by ID, updates them in priority order and frees them. A map of raw
 * pointers answers lookups, while a list owns the objects and fixes the update order. Removal
 * switches a system off and drops it from the map, and the next Update pass unlinks and frees it.
 * An instance must be awake before a system is added, and disabling it empties both containers.
 */
#include "game/kernel/SystemEntry.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "game/kernel/Framework.h"
#include "game/kernel/SystemBase.h"
#include "game/kernel/TypeName.h"

namespace game {

SystemEntry::SystemEntry() = default;

SystemEntry::~SystemEntry() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SystemEntry::Awake() {
    instance = this;
}

void SystemBase::RemoveSelf() {
    SystemEntry::RemoveSystem(ID());
}

void SystemBase::Register(std::unique_ptr<SystemBase> system) {
    SystemEntry::AddSystem(std::move(system));
}

void SystemEntry::AddSystem(std::unique_ptr<SystemBase> system) {
    const SystemBase& added = *system;
    if (instance == nullptr) {
        throw std::runtime_error("no SystemEntry exists to register the system " +
                                 TypeFullName(typeid(added)));
    }
    // Only an available system blocks its ID, so a successor can be added while the removed one is
    // still linked.
    if (ContainSystem(system->ID())) {
        throw std::runtime_error("重复添加System. type " + TypeFullName(typeid(added)));
    }
    SystemBase* raw = system.get();
    instance->systemDic[raw->ID()] = raw;
    auto& list = instance->systemLinkedList;
    auto pos = list.begin();
    // Passing equal priorities puts the newcomer behind its peers: with 0, 1, 1 in the list,
    // another 0 goes second and another 1 goes last.
    while (pos != list.end() && (*pos)->Priority() <= raw->Priority()) {
        ++pos;
    }
    list.insert(pos, std::move(system));
    // Comes after both inserts, so OnEnable can already find the system through GetSystem.
    raw->OnEnable();
}

void SystemEntry::RemoveSystem(std::int32_t systemID) {
    if (!ContainSystem(systemID)) {
        return;
    }
    auto it = instance->systemDic.find(systemID);
    SystemBase* system = it->second;
    // An override must clear the available flag as the base does: Update goes by the flag, not the
    // map, and would keep running the system.
    system->OnDisable();
    instance->systemDic.erase(it);
}

void SystemEntry::RemoveSystem(SystemBase* system) {
    if (system != nullptr) {
        RemoveSystem(system->ID());
    }
}

SystemBase* SystemEntry::GetSystem(std::int32_t systemID) {
    if (instance == nullptr || !ContainSystem(systemID)) {
        return nullptr;
    }
    return instance->systemDic.at(systemID);
}

bool SystemEntry::ContainSystem(std::int32_t systemID) {
    if (instance == nullptr) {
        return false;
    }
    auto it = instance->systemDic.find(systemID);
    return it != instance->systemDic.end() && it->second->Available();
}

std::size_t SystemEntry::AvailableCount() const {
    std::size_t count = 0;
    for (const auto& system : systemLinkedList) {
        count += system->Available() ? 1 : 0;
    }
    return count;
}

std::vector<const SystemBase*> SystemEntry::AvailableSystems() const {
    std::vector<const SystemBase*> systems;
    for (const auto& system : systemLinkedList) {
        if (system->Available()) {
            systems.push_back(system.get());
        }
    }
    return systems;
}

void SystemEntry::Update() {
    const float elapse = engine::Time::DeltaTime();
    const float realElapse = engine::Time::UnscaledDeltaTime();
    auto node = systemLinkedList.begin();
    // A system added during the pass still runs in it if it lands behind the current node; a lower
    // priority value puts it in front, to wait for the next frame.
    while (node != systemLinkedList.end()) {
        if ((*node)->Available()) {
            (*node)->OnUpdate(elapse, realElapse);
            ++node;
        } else {
            node = systemLinkedList.erase(node);
        }
    }
}

void SystemEntry::OnDisable() {
    ShutdownRegistry();
}

void SystemEntry::ShutdownRegistry() {
    engine::Time::SetTimeScale(1.0f);
    if (!Framework::IsApplicationQuitting()) {
        for (auto& [id, system] : systemDic) {
            if (system->Available()) {
                system->OnDisable();
            }
        }
    }
    // The map goes first, so a system's destructor that looks up another system gets null, not a
    // pointer to a freed one.
    systemDic.clear();
    systemLinkedList.clear();
}

}  // namespace game
