#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/report/IReportClient.h"
#include "game/report/ReportParameters.h"

namespace game {

// Builds one event at a time and sends it to every client: StartWrite, one AddParameter per
// parameter, FlushEvent. The attribution client gets appsflyerValues and the social client
// facebookValues; both hold the same keys and texts.
class EventWriter {
public:
    // The clients belong to the report system, which outlives its writer.
    explicit EventWriter(const std::vector<std::unique_ptr<IReportClient>>& clients);

    // The identifier the events name the device by: the game's own device identifier, which
    // is derived from the machine's and never reveals it. Empty when the platform has none.
    static const std::string& DeviceUniqueIdentifier();

    // Clears both dictionaries, adds the five defaults from the save data to each and
    // remembers the name. Without the save-data system: GameLogicException
    // "ReportEventSystem 需要 GameDataSystem".
    void StartWrite(std::string_view eventName);
    // Adds the pair to both dictionaries; a key already there throws std::invalid_argument.
    void AddParameter(std::string_view key, std::string_view value);
    // Sends the event to the attribution clients, then to the social ones, and forgets the
    // name. Without a name: GameLogicException "无法发送事件,没有设置事件名称".
    void FlushEvent();

    const ReportParameters& AppsflyerValues() const { return appsflyerValues_; }
    const ReportParameters& FacebookValues() const { return facebookValues_; }
    // The name of the event being written; nothing between events.
    std::optional<std::string_view> CurrentEventName() const {
        return hasEventName_ ? std::optional<std::string_view>(currentEventName_) : std::nullopt;
    }

private:
    const std::vector<std::unique_ptr<IReportClient>>& clients_;
    ReportParameters appsflyerValues_;
    ReportParameters facebookValues_;
    // Kept for their capacity: a steering gesture reports an event during play.
    std::string currentEventName_;
    std::string sendingEventName_;
    bool hasEventName_ = false;
};

}  // namespace game
