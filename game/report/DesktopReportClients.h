#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/report/IReportClient.h"

namespace game {

class AnalyticsLogFile;

// The desktop builds have no service libraries; their clients keep the events in the
// analytics file instead, each line naming the service it was meant for.
class AttributionReportClient final : public IReportClient {
public:
    explicit AttributionReportClient(std::shared_ptr<AnalyticsLogFile> file);

    ReportService Service() const override { return ReportService::Attribution; }
    // The developer key would go to the service library; the file never sees it, so it is not
    // kept either.
    void Initialize(const ReportClientSetup& setup) override;
    void SendEvent(const std::string& eventName, const ReportParameters& parameters) override;

    bool Started() const { return started_; }

private:
    std::shared_ptr<AnalyticsLogFile> file_;
    bool started_ = false;
};

class SocialReportClient final : public IReportClient {
public:
    explicit SocialReportClient(std::shared_ptr<AnalyticsLogFile> file);

    ReportService Service() const override { return ReportService::Social; }
    void Initialize(const ReportClientSetup& setup) override;
    void SendEvent(const std::string& eventName, const ReportParameters& parameters) override;

    bool Started() const { return started_; }

private:
    std::shared_ptr<AnalyticsLogFile> file_;
    bool started_ = false;
};

// The attribution and the social client on one analytics file in dataFolder; none without a
// data folder, so the events then go nowhere.
std::vector<std::unique_ptr<IReportClient>> CreateDesktopReportClients(
    const std::string& dataFolder);

}  // namespace game
