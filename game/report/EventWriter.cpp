/*
 * Collects one event's parameters and sends them to the report clients. StartWrite fills two
 * parameter sets with the default values, AddParameter extends both alike, and FlushEvent hands
 * one set to the attribution clients and the other to the social ones. The calls must come in that
 * order, and hasEventName_ records whether an event is open.
 */
#include "game/report/EventWriter.h"

#include "engine/core/Application.h"
#include "game/data/GameDataSystem.h"
#include "game/kernel/GameLogicException.h"
#include "game/report/ReportEnvironment.h"
#include "game/report/ReportParameterName.h"

namespace game {
// The vector is held by reference, so clients added to it later are reached by the next
// FlushEvent.
EventWriter::EventWriter(const std::vector<std::unique_ptr<IReportClient>>& clients)
    : clients_(clients) {}

const std::string& EventWriter::DeviceUniqueIdentifier() {
    return engine::Application::DeviceUniqueIdentifier();
}

void EventWriter::StartWrite(std::string_view eventName) {
    // Checked before anything is cleared, so this exception leaves the previous event's state
    // untouched.
    const GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    }
    appsflyerValues_.Clear();
    facebookValues_.Clear();
    const std::string& deviceId = DeviceUniqueIdentifier();
    for (ReportParameters* values : {&appsflyerValues_, &facebookValues_}) {
        values->Add(ReportParameterName::GameLaunchTimes,
                    ReportText::Integer(data->GameLaunchTimes()));
        // The saved play time, not a clock of this run, so seeded runs report alike.
        values->Add(ReportParameterName::TotalGameSeconds,
                    ReportText::Seconds(data->TotalGameTime()));
        values->Add(ReportParameterName::Version, ReportEnvironment::ApplicationVersion());
        values->Add(ReportParameterName::GameVariantName, data->VariantName());
        values->Add(ReportParameterName::DeviceId, deviceId);
    }
    currentEventName_.assign(eventName);
    hasEventName_ = true;
}

void EventWriter::AddParameter(std::string_view key, std::string_view value) {
    appsflyerValues_.Add(key, value);
    facebookValues_.Add(key, value);
}

void EventWriter::FlushEvent() {
    // An empty name is refused just like a missing StartWrite, before any client is called.
    if (!hasEventName_ || currentEventName_.empty()) {
        throw GameLogicException("无法发送事件,没有设置事件名称");
    }
    // Forgotten even when a client throws, so the next event starts clean.
    sendingEventName_.assign(currentEventName_);
    hasEventName_ = false;
    const std::string& name = sendingEventName_;
    // The outer loop fixes the order by service, whatever the order of the clients in the vector;
    // clients of the same service keep their vector order.
    for (ReportService service : {ReportService::Attribution, ReportService::Social}) {
        const ReportParameters& values =
            service == ReportService::Attribution ? appsflyerValues_ : facebookValues_;
        for (const std::unique_ptr<IReportClient>& client : clients_) {
            if (client->Service() == service) {
                client->SendEvent(name, values);
            }
        }
    }
}

}  // namespace game
