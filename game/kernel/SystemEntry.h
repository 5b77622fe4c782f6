#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {

class SystemBase;

// The registry of game systems, an engine object of the start scene. Systems update once per
// frame in ascending priority, equal priorities in registration order.
class SystemEntry : public engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -300;

    SystemEntry();
    ~SystemEntry() override;
    int ExecutionOrder() const override { return kExecutionOrder; }

    static SystemEntry* Instance() { return instance; }

    // Called by SystemBase::New only. A second available system with the same ID is refused
    // with "重复添加System. type " + its class name.
    static void AddSystem(std::unique_ptr<SystemBase> system);
    static void RemoveSystem(std::int32_t systemID);
    static void RemoveSystem(SystemBase* system);
    static SystemBase* GetSystem(std::int32_t systemID);
    static bool ContainSystem(std::int32_t systemID);

    // Systems in update order that are still available (tests and diagnostics).
    std::size_t AvailableCount() const;
    std::size_t LinkedCount() const { return systemLinkedList.size(); }
    std::vector<const SystemBase*> AvailableSystems() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShutdownRegistry();

    static inline SystemEntry* instance = nullptr;

    std::map<std::int32_t, SystemBase*> systemDic;
    // The list owns the systems; a removed system stays linked (and alive) until the next
    // pass unlinks it, so nothing is freed while one of its calls is on the stack.
    std::list<std::unique_ptr<SystemBase>> systemLinkedList;
};

}  // namespace game
