/*
 * Provides the two desktop clients, which pass their events to a shared AnalyticsLogFile under
 * their own service name. The factory creates the file object and hands it to both clients, so it
 * lives until the last of them is gone.
 */
#include "game/report/DesktopReportClients.h"

#include <utility>

#include "game/report/AnalyticsLogFile.h"

namespace game {

AttributionReportClient::AttributionReportClient(std::shared_ptr<AnalyticsLogFile> file)
    : file_(std::move(file)) {}

// Only sets the flag that Started returns; SendEvent does not look at it.
void AttributionReportClient::Initialize(const ReportClientSetup& setup) {
    started_ = true;
}

void AttributionReportClient::SendEvent(const std::string& eventName,
                                        const ReportParameters& parameters) {
    // The result of Append is dropped: the caller is not told about a lost line, and the file
    // object does the warning.
    file_->Append(ReportServiceName(Service()), eventName, parameters);
}

SocialReportClient::SocialReportClient(std::shared_ptr<AnalyticsLogFile> file)
    : file_(std::move(file)) {}

void SocialReportClient::Initialize(const ReportClientSetup& setup) {
    started_ = true;
}

void SocialReportClient::SendEvent(const std::string& eventName,
                                   const ReportParameters& parameters) {
    file_->Append(ReportServiceName(Service()), eventName, parameters);
}

std::vector<std::unique_ptr<IReportClient>> CreateDesktopReportClients(
    const std::string& dataFolder) {
    std::vector<std::unique_ptr<IReportClient>> clients;
    // With an empty folder the path would become "/analytics.jsonl", in the root of the file
    // system.
    if (dataFolder.empty()) {
        return clients;
    }
    // Shared: both services' lines go to the one file, which warns once for both.
    auto file = std::make_shared<AnalyticsLogFile>(dataFolder);
    clients.push_back(std::make_unique<AttributionReportClient>(file));
    clients.push_back(std::make_unique<SocialReportClient>(file));
    return clients;
}

}  // namespace game
