#include "game/report/EventWriter.h"

#include <nettle/hmac.h>
#include <nettle/sha2.h>

#include <array>
#include <cstdint>

#include "engine/core/Application.h"
#include "game/data/GameDataSystem.h"
#include "game/kernel/GameLogicException.h"
#include "game/report/ReportEnvironment.h"
#include "game/report/ReportParameterName.h"

namespace game {
namespace {

// The message of the keyed hash names its use, so the report identifier shares nothing with
// any other value derived from the same platform identifier.
constexpr std::string_view kReportIdPurpose = "lanechase report device identifier v1";
// Bytes of the report identifier: 128 bits, as many as the platform identifier has.
constexpr std::size_t kReportIdBytes = 16;

}  // namespace

EventWriter::EventWriter(const std::vector<std::unique_ptr<IReportClient>>& clients)
    : clients_(clients) {}

std::string EventWriter::DeviceUniqueIdentifier() {
    return ReportIdentifierOf(engine::Application::DeviceUniqueIdentifier());
}

std::string EventWriter::ReportIdentifierOf(std::string_view platformIdentifier) {
    if (platformIdentifier.empty()) {
        return {};
    }
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, platformIdentifier.size(),
                        reinterpret_cast<const std::uint8_t*>(platformIdentifier.data()));
    hmac_sha256_update(&context, kReportIdPurpose.size(),
                       reinterpret_cast<const std::uint8_t*>(kReportIdPurpose.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    hmac_sha256_digest(&context, digest.size(), digest.data());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(kReportIdBytes * 2);
    for (std::size_t i = 0; i < kReportIdBytes; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0x0f];
    }
    return text;
}

void EventWriter::StartWrite(std::string_view eventName) {
    const GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    }
    appsflyerValues_.Clear();
    facebookValues_.Clear();
    const std::string deviceId = DeviceUniqueIdentifier();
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
    currentEventName_ = std::string(eventName);
}

void EventWriter::AddParameter(std::string_view key, std::string value) {
    appsflyerValues_.Add(std::string(key), value);
    facebookValues_.Add(std::string(key), std::move(value));
}

void EventWriter::FlushEvent() {
    if (!currentEventName_ || currentEventName_->empty()) {
        throw GameLogicException("无法发送事件,没有设置事件名称");
    }
    // Forgotten even when a client throws, so the next event starts clean.
    const std::string name = std::move(*currentEventName_);
    currentEventName_.reset();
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
