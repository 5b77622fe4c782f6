#include "game/data/PersistenceData.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "framework/utility/ByteXor.h"

namespace game {
namespace {

using Json = nlohmann::json;

constexpr int kIndent = 2;

// A float goes into JSON as the double closest to its shortest decimal form, so the file
// reads 35.2 and still gives back the same float.
double FloatForJson(float value) {
    const double exact = value;
    if (!std::isfinite(exact) || std::trunc(exact) == exact) {
        return exact;
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = exact;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// Each reader leaves the field alone when the key is missing and fails on a value the field
// cannot hold.
template <typename Int>
bool ReadInteger(const Json& object, const char* key, Int& field) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    constexpr auto lowest = std::numeric_limits<Int>::lowest();
    constexpr auto highest = std::numeric_limits<Int>::max();
    if (it->is_number_unsigned()) {
        const auto value = it->template get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(highest)) {
            return false;
        }
        field = static_cast<Int>(value);
        return true;
    }
    if (it->is_number_integer()) {
        const auto value = it->template get<std::int64_t>();
        if (value < static_cast<std::int64_t>(lowest) ||
            value > static_cast<std::int64_t>(highest)) {
            return false;
        }
        field = static_cast<Int>(value);
        return true;
    }
    if (it->is_number_float()) {
        // 12.0 is an integer written by a writer that knows only doubles; 12.5 is not.
        const double value = it->template get<double>();
        if (std::trunc(value) != value || value < static_cast<double>(lowest) ||
            value > static_cast<double>(highest)) {
            return false;
        }
        field = static_cast<Int>(value);
        return true;
    }
    return false;
}

bool ReadDouble(const Json& object, const char* key, double& field) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_number()) {
        return false;
    }
    field = it->get<double>();
    return true;
}

bool ReadFloat(const Json& object, const char* key, float& field) {
    double value = field;
    if (!ReadDouble(object, key, value) ||
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return false;
    }
    field = static_cast<float>(value);
    return true;
}

bool ReadBool(const Json& object, const char* key, bool& field) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_boolean()) {
        return false;
    }
    field = it->get<bool>();
    return true;
}

bool ReadString(const Json& object, const char* key, std::string& field) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    field = it->get<std::string>();
    return true;
}

}  // namespace

std::string PersistenceData::ToJsonText() const {
    nlohmann::ordered_json json;
    json["dataVersion"] = dataVersion;
    json["variantVersion"] = variantVersion;
    json["variantName"] = variantName;
    json["totalGameTime"] = totalGameTime;
    json["gameLaunchTimes"] = gameLaunchTimes;
    json["firstLaunchGameUnixTime"] = firstLaunchGameUnixTime;
    json["lastLeaveGameUnixTime"] = lastLeaveGameUnixTime;
    json["QualityLevel"] = QualityLevel;
    json["isMute"] = isMute;
    json["level"] = level;
    json["currentLevel"] = currentLevel;
    json["coin"] = coin;
    json["boostLevel"] = boostLevel;
    json["damageLevel"] = damageLevel;
    json["bonusLevel"] = bonusLevel;
    json["boostUpgradeCountInCurrentLevel"] = boostUpgradeCountInCurrentLevel;
    json["damageUpgradeCountInCurrentLevel"] = damageUpgradeCountInCurrentLevel;
    json["clickedForceGuideUpgrade"] = clickedForceGuideUpgrade;
    json["bestGamePassTime"] = FloatForJson(bestGamePassTime);
    return json.dump(kIndent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<PersistenceData> PersistenceData::FromJsonText(std::string_view text) {
    // No exceptions: any text at all may arrive here, and a bad one is an expected outcome.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    PersistenceData data;
    const bool ok =
        ReadInteger(json, "dataVersion", data.dataVersion) &&
        ReadInteger(json, "variantVersion", data.variantVersion) &&
        ReadString(json, "variantName", data.variantName) &&
        ReadInteger(json, "totalGameTime", data.totalGameTime) &&
        ReadInteger(json, "gameLaunchTimes", data.gameLaunchTimes) &&
        ReadDouble(json, "firstLaunchGameUnixTime", data.firstLaunchGameUnixTime) &&
        ReadDouble(json, "lastLeaveGameUnixTime", data.lastLeaveGameUnixTime) &&
        ReadInteger(json, "QualityLevel", data.QualityLevel) &&
        ReadBool(json, "isMute", data.isMute) && ReadInteger(json, "level", data.level) &&
        ReadInteger(json, "currentLevel", data.currentLevel) &&
        ReadInteger(json, "coin", data.coin) && ReadInteger(json, "boostLevel", data.boostLevel) &&
        ReadInteger(json, "damageLevel", data.damageLevel) &&
        ReadInteger(json, "bonusLevel", data.bonusLevel) &&
        ReadInteger(json, "boostUpgradeCountInCurrentLevel",
                    data.boostUpgradeCountInCurrentLevel) &&
        ReadInteger(json, "damageUpgradeCountInCurrentLevel",
                    data.damageUpgradeCountInCurrentLevel) &&
        ReadBool(json, "clickedForceGuideUpgrade", data.clickedForceGuideUpgrade) &&
        ReadFloat(json, "bestGamePassTime", data.bestGamePassTime);
    if (!ok) {
        return std::nullopt;
    }
    return data;
}

std::vector<std::uint8_t> EncodeSaveBytes(const PersistenceData& data,
                                          std::span<const std::uint8_t> key) {
    const std::string text = data.ToJsonText();
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    framework::XorBytes(bytes, key);
    return bytes;
}

std::optional<PersistenceData> DecodeSaveBytes(std::span<const std::uint8_t> bytes,
                                               std::span<const std::uint8_t> key) {
    std::vector<std::uint8_t> plain(bytes.begin(), bytes.end());
    framework::XorBytes(plain, key);
    return PersistenceData::FromJsonText(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

}  // namespace game
