#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "game/data/GameDataSystem.h"
#include "game/kernel/SystemBase.h"
#include "game/report/EventWriter.h"
#include "game/report/MemoryReportClient.h"
#include "game/report/ReportEventSystem.h"
#include "game/report/ReportParameterName.h"
#include "tests/game/SpineFixture.h"

namespace game::testing {

// The five default keys, in the order every event carries them.
inline const std::vector<std::string>& DefaultKeys() {
    static const std::vector<std::string> keys = {
        ReportParameterName::GameLaunchTimes, ReportParameterName::TotalGameSeconds,
        ReportParameterName::Version, ReportParameterName::GameVariantName,
        ReportParameterName::DeviceId};
    return keys;
}

inline std::vector<std::string> KeysOf(const ReportParameters& parameters) {
    std::vector<std::string> keys;
    for (const auto& entry : parameters.Entries()) {
        keys.push_back(entry.first);
    }
    return keys;
}

// The registry with a save-data system on a save of the test's choosing (kept as plain JSON
// in a scratch folder), and a report system whose attribution and social clients keep what
// they are sent.
class ReportFixture : public SpineFixture {
protected:
    static constexpr const char* kDeviceIdentifier = "report-test-device";

    void SetUp() override {
        SpineFixture::SetUp();
        char pattern[] = "/tmp/lanechase-report-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dataFolder = pattern;
        engine::Application::SetPersistentDataPath(dataFolder.string());
        engine::Application::SetDeviceUniqueIdentifier(kDeviceIdentifier);
        engine::Application::SetEditor(true);
    }
    void TearDown() override {
        SpineFixture::TearDown();
        engine::Application::Reset();
        std::error_code error;
        std::filesystem::remove_all(dataFolder, error);
    }

    // Writes the save the data system will load (a JSON object; empty is a fresh player).
    void WriteSave(const std::string& json) { std::ofstream(dataFolder / "save.dat") << json; }
    // The save-data system on the save written so far (its launch count goes up by one).
    GameDataSystem* StartData() {
        data = SystemBase::New<GameDataSystem>([] { return 1700000000.0; });
        return data;
    }
    // The report system with a recording attribution and social client.
    ReportEventSystem* StartReports() {
        ReportEventSystem::Clients clients;
        auto attributionClient = std::make_unique<MemoryReportClient>(ReportService::Attribution);
        auto socialClient = std::make_unique<MemoryReportClient>(ReportService::Social);
        attribution = attributionClient.get();
        social = socialClient.get();
        clients.push_back(std::move(attributionClient));
        clients.push_back(std::move(socialClient));
        report = SystemBase::New<ReportEventSystem>(std::move(clients));
        return report;
    }
    // A fresh player with both systems running.
    void StartFresh() {
        StartData();
        StartReports();
    }

    std::filesystem::path dataFolder;
    GameDataSystem* data = nullptr;
    ReportEventSystem* report = nullptr;
    MemoryReportClient* attribution = nullptr;
    MemoryReportClient* social = nullptr;
};

}  // namespace game::testing
