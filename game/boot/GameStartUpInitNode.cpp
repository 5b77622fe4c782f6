#include "game/boot/GameStartUpInitNode.h"

#include <clocale>
#include <exception>
#include <locale>

#include "game/boot/GameStartUtility.h"
#include "game/events/GameEventRecords.h"
#include "game/kernel/GameFailure.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIUtility.h"

namespace game {

const ProcedureGraphNodeAttribute& GameStartUpInitNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"游戏启动初始化", "游戏启动初始化", "",
                                                           true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> GameStartUpInitNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "载入完成", ""},
    };
    return ports;
}

void GameStartUpInitNode::OnEnter() {
    InitOrReportAsync().Forget();
}

engine::Task<> GameStartUpInitNode::InitOrReportAsync() {
    std::exception_ptr failure;
    try {
        co_await InitAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    // A game that could not start cannot go on: the host and the player are told, and the
    // flow stays on this node.
    if (failure) {
        GameFailure::Report(failure);
    }
}

engine::Task<> GameStartUpInitNode::InitAsync() {
    // Numbers are formatted and parsed the same way whatever the player's language.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    // Physics queries always see the latest transforms: the engine synchronises them before
    // every query, so there is no switch to turn on here.
    ReserveGameEventRecords();
    co_await GameStartUtility::StartLoadAsync();
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        report->ReportGameLaunch();
    }
    UIUtility::ShowBlackMask(0.3f);
    ExitProcedure(0);
}

}  // namespace game
