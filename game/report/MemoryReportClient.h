#pragma once

#include <string>
#include <vector>

#include "game/report/IReportClient.h"

namespace game {

// Keeps what it is sent, in memory: tests watch the events a service would get with it.
class MemoryReportClient final : public IReportClient {
public:
    struct Event {
        std::string name;
        ReportParameters parameters;
        bool operator==(const Event&) const = default;
    };
    struct Setup {
        std::string developerKey;
        std::string applicationId;
    };

    explicit MemoryReportClient(ReportService service) : service_(service) {}

    ReportService Service() const override { return service_; }
    void Initialize(const ReportClientSetup& setup) override {
        setups_.push_back(Setup{std::string(setup.developerKey), std::string(setup.applicationId)});
    }
    void SendEvent(const std::string& eventName, const ReportParameters& parameters) override {
        events_.push_back(Event{eventName, parameters});
    }

    // Every Initialize call, in order.
    const std::vector<Setup>& Setups() const { return setups_; }
    // Every event sent, in order.
    const std::vector<Event>& Events() const { return events_; }
    // The events of one name, in order.
    std::vector<Event> EventsNamed(const std::string& name) const {
        std::vector<Event> named;
        for (const Event& event : events_) {
            if (event.name == name) {
                named.push_back(event);
            }
        }
        return named;
    }
    void Clear() { events_.clear(); }

private:
    ReportService service_;
    std::vector<Setup> setups_;
    std::vector<Event> events_;
};

}  // namespace game
