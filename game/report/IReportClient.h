#pragma once

#include <string>
#include <string_view>

#include "game/report/ReportParameters.h"

namespace game {

// The two analytics services. Each gets its own copy of every event.
enum class ReportService {
    Attribution,  // install attribution and campaign tracking
    Social,       // the social network's app analytics
};

// "attribution" or "social", as the analytics file names the service.
std::string_view ReportServiceName(ReportService service);

// What a client is started with. The developer key is a credential: a client hands it to its
// service and never writes or logs it.
struct ReportClientSetup {
    std::string_view developerKey;
    std::string_view applicationId;
};

// One service's client library as the report system sees it: started once, then only asked
// to send events. Delivery, retries and failures are the client's own business.
class IReportClient {
public:
    virtual ~IReportClient() = default;

    virtual ReportService Service() const = 0;
    // The attribution client gets the developer key and the application identifier; the
    // social client gets an empty setup (it is started without callbacks).
    virtual void Initialize(const ReportClientSetup& setup) = 0;
    virtual void SendEvent(const std::string& eventName, const ReportParameters& parameters) = 0;
};

}  // namespace game
