/*
 * Walks the flow graph by owning the running node and swapping it when that node asks to leave.
 * Awake publishes the runner, StartProcedure enters the entrance node, and ChangeProcedure finds
 * the successor by the node's class and id. Replaced nodes are kept until the next Update.
 */
#include "game/procedure/GameProcedure.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Time.h"
#include "game/kernel/TypeName.h"

namespace game {

GameProcedure::GameProcedure() = default;

GameProcedure::~GameProcedure() {
    if (current == this) {
        current = nullptr;
    }
}

void GameProcedure::Awake() {
    current = this;
}

void GameProcedure::OnDestroy() {
    // Another runner may have registered itself since; its entry is left alone.
    if (current == this) {
        current = nullptr;
    }
}

void GameProcedure::StartProcedure() {
    if (flow_.entrance == nullptr) {
        throw std::logic_error("GameProcedure: no flow was set before the procedure started");
    }
    runningNode = flow_.entrance();
    runningNode->OnEnter();
}

void GameProcedure::ChangeProcedure(ProcedureNodeBase* node, std::int32_t flowOutPortId) {
    if (node == nullptr) {
        return;
    }
    if (flow_.map == nullptr) {
        return;
    }
    const ProcedureFlow::Map& map = *flow_.map;
    auto entry = map.find(FlowMapKey{typeid(*node), node->ID()});
    if (entry == map.end()) {
        return;
    }
    // The successor is created before the old node is left, so a null result throws while the
    // running node is still untouched.
    std::unique_ptr<ProcedureNodeBase> next = entry->second(flowOutPortId);
    if (next == nullptr) {
        throw std::runtime_error("流程" + TypeFullName(typeid(*node)) + "的" +
                                 std::to_string(flowOutPortId) + "号流程切换口,没有连接任何流程");
    }
    if (runningNode != nullptr) {
        runningNode->OnExit();
        retiredNodes_.push_back(std::move(runningNode));
    }
    // Set before OnEnter, which may itself exit at once and come back into ChangeProcedure.
    runningNode = std::move(next);
    runningNode->OnEnter();
}

void GameProcedure::EnterNodeForTests(std::unique_ptr<ProcedureNodeBase> node) {
    if (runningNode != nullptr) {
        runningNode->OnExit();
        retiredNodes_.push_back(std::move(runningNode));
    }
    runningNode = std::move(node);
    if (runningNode != nullptr) {
        runningNode->OnEnter();
    }
}

void GameProcedure::Update() {
    // Clearing comes before OnUpdate, so a node that leaves during its own update stays alive
    // until the next one.
    retiredNodes_.clear();
    if (runningNode != nullptr) {
        runningNode->OnUpdate(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
    }
}

}  // namespace game
