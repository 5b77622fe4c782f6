#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PersistenceReadResult;

// The player's one persistent record. The JSON keys are the field names, written in the order
// below; keys a file lacks keep these defaults, keys the record lacks are ignored.
struct PersistenceData {
    // The best pass time that stands for "no pass time yet" (2^31 seconds).
    static constexpr float kNoPassTime = 2147483648.0f;

    std::int32_t dataVersion = -1;
    std::int32_t variantVersion = 0;
    std::string variantName = "Default";
    std::uint32_t totalGameTime = 0;
    std::uint32_t gameLaunchTimes = 0;
    double firstLaunchGameUnixTime = 0.0;
    double lastLeaveGameUnixTime = -1.0;
    std::int32_t QualityLevel = 0;
    bool isMute = false;
    std::int32_t level = 1;
    std::int32_t currentLevel = 1;
    std::int32_t coin = 0;
    std::int32_t boostLevel = 1;
    std::int32_t damageLevel = 1;
    std::int32_t bonusLevel = 1;
    std::int32_t boostUpgradeCountInCurrentLevel = 0;
    std::int32_t damageUpgradeCountInCurrentLevel = 0;
    bool clickedForceGuideUpgrade = false;
    float bestGamePassTime = kNoPassTime;

    // What the content allows, known only once the tables and settings are read; 0 is not
    // known yet, and such a limit is not applied.
    struct ContentLimits {
        // The highest upgrade level the upgrade price table leads to.
        std::int32_t maxUpgradeLevel = 0;
        // How many quality levels the quality setting lists.
        std::int32_t qualityLevelCount = 0;
    };

    // Indented JSON (two spaces). Floats are written in their shortest form (35.2, not
    // 35.200000762939453) and strings that are not valid UTF-8 get replacement characters,
    // so writing never fails.
    std::string ToJsonText() const;
    // The record of a JSON object: the defaults, then every known key of the text. Nothing
    // when the text is not a JSON object, or a known key holds the wrong type or a number
    // its field cannot hold (a fraction for an integer, an integer out of range).
    static std::optional<PersistenceData> FromJsonText(std::string_view text);
    // The same, but a known key whose value the field cannot hold keeps the field's default
    // (as a missing key does) and is listed, so one bad value costs only its own field. Bare
    // NaN and Infinity, which some JSON writers emit, count as such values. Nothing only when
    // the text is not a JSON object at all.
    static std::optional<PersistenceReadResult> ReadJsonText(std::string_view text);

    // Brings every field into the range the game can use: both levels and the upgrade
    // levels at least 1, coins and the per-level upgrade counts at least 0, a best pass time
    // above 0 (else no pass time). Returns a line per changed field, as ReadJsonText does.
    std::vector<std::string> MendRanges();
    // The same for the limits the content sets: upgrade levels at most maxUpgradeLevel and the
    // quality level within the quality list.
    std::vector<std::string> MendToContent(const ContentLimits& limits);

    bool operator==(const PersistenceData&) const = default;
};

// A record read leniently, and what had to be mended on the way, one line per field:
// "coin \"abc\" is not a whole number (now 0)".
struct PersistenceReadResult {
    PersistenceData data;
    std::vector<std::string> mended;
};

// The save file's bytes: the JSON text as UTF-8, byte i XORed with key byte (i mod key
// length). An empty key leaves the text plain, as the editor keeps it.
std::vector<std::uint8_t> EncodeSaveBytes(const PersistenceData& data,
                                          std::span<const std::uint8_t> key);
// The inverse of EncodeSaveBytes; nothing when the unscrambled bytes are not a record (another
// device's key gives such bytes, as does a torn or foreign file).
std::optional<PersistenceData> DecodeSaveBytes(std::span<const std::uint8_t> bytes,
                                               std::span<const std::uint8_t> key);
// The same through ReadJsonText: nothing only when the unscrambled bytes are no JSON object.
std::optional<PersistenceReadResult> DecodeSaveRecord(std::span<const std::uint8_t> bytes,
                                                      std::span<const std::uint8_t> key);

}  // namespace game
