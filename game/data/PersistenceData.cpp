/*
 * Turns the save record into JSON text and XORed bytes, and back. Reading undoes the XOR, replaces
 * bare non-numbers, parses the text and lets one reader per key fill a default record, while a
 * shared list collects what did not fit. The strict read runs the lenient one and refuses a record
 * with anything on that list. The two range-mending methods are separate steps that no read here
 * calls: a caller runs them on a record it has read, the content one once the limits are known.
 */
#include "game/data/PersistenceData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/utility/ByteXor.h"

namespace game {
namespace {

using Json = nlohmann::json;

constexpr int kIndent = 2;

// A float goes into JSON as the double closest to its shortest decimal form, so the file
// reads 35.2 and still gives back the same float.
double FloatForJson(float value) {
    const double exact = value;
    // Whole floats such as 2147483648 are already exact as doubles, and infinities and NaN have no
    // digits to shorten. The JSON library writes the latter as null, which ReadFloat later reports
    // as not a number.
    if (!std::isfinite(exact) || std::trunc(exact) == exact) {
        return exact;
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = exact;
    // Widened directly, the float 35.2 would be 35.200000762939453. Its shortest text is "35.2",
    // and parsing that as a double gives a value that prints as 35.2 and narrows to the same
    // float.
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// The shortest text that reads back as the float: 35.2, 2147483648.
std::string FloatText(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// A value from the file as a log line shows it: JSON, ASCII only, cut short.
std::string Shown(const Json& value) {
    // The longest value shown, in characters.
    constexpr std::size_t kMaxShown = 40;
    // The arguments ask for one line, escapes for non-ASCII characters, and replacement of invalid
    // UTF-8 instead of an exception. Since the result is ASCII, the cut below cannot split a
    // multi-byte character.
    std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
    // A text of 41 characters keeps its first 37 and gets three dots, which makes 40 again.
    if (text.size() > kMaxShown) {
        text = text.substr(0, kMaxShown - 3) + "...";
    }
    return text;
}

// What the lenient read had to mend, and whether it had to.
class Mends {
public:
    void Add(const char* key, const std::string& shown, const std::string& problem,
             const std::string& now) {
        lines_.push_back(std::string(key) + " " + shown + " " + problem + " (now " + now + ")");
    }
    // Moves the lines out, so it is called once, after the last reader has run.
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

// The overloads write a field's current value for the "now" part of a line. There is none for
// 32-bit integers, and passing one would be ambiguous, so ReadInteger widens to 64 bits first.
std::string Now(std::int64_t value) {
    return std::to_string(value);
}
std::string Now(std::uint64_t value) {
    return std::to_string(value);
}
std::string Now(double value) {
    return Json(value).dump();
}
std::string Now(float value) {
    return FloatText(value);
}
std::string Now(bool value) {
    return value ? "true" : "false";
}
std::string Now(const std::string& value) {
    return Json(value).dump(-1, ' ', true, Json::error_handler_t::replace);
}

// Each reader leaves the field alone when the key is missing; a value the field cannot hold
// also leaves it alone (at its default) and is noted.
template <typename Int>
void ReadInteger(const Json& object, const char* key, Int& field, Mends& mends) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    constexpr auto lowest = std::numeric_limits<Int>::lowest();
    constexpr auto highest = std::numeric_limits<Int>::max();
    const char* fits = std::is_signed_v<Int> ? "does not fit a signed 32-bit whole number"
                                             : "does not fit an unsigned 32-bit whole number";
    // Run only when a value is refused, at which point the field still holds what it had before
    // the read, normally its default.
    const auto now = [&field] {
        if constexpr (std::is_signed_v<Int>) {
            return Now(static_cast<std::int64_t>(field));
        } else {
            return Now(static_cast<std::uint64_t>(field));
        }
    };
    // Unsigned has to be tested first, because is_number_integer is also true for unsigned values
    // and reading a huge one as signed would change it. The parser stores non-negative integers
    // this way: 4294967295 fits totalGameTime, but for coin it exceeds 2147483647 and is noted.
    if (it->is_number_unsigned()) {
        const auto value = it->template get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(highest)) {
            mends.Add(key, Shown(*it), fits, now());
            return;
        }
        field = static_cast<Int>(value);
        return;
    }
    // From parsed text only negative integers get here. For an unsigned field the lowest value is
    // 0, so -1 is refused instead of wrapping to 4294967295.
    if (it->is_number_integer()) {
        const auto value = it->template get<std::int64_t>();
        if (value < static_cast<std::int64_t>(lowest) ||
            value > static_cast<std::int64_t>(highest)) {
            mends.Add(key, Shown(*it), fits, now());
            return;
        }
        field = static_cast<Int>(value);
        return;
    }
    if (it->is_number_float()) {
        // 12.0 is an integer written by a writer that knows only doubles; 12.5 is not.
        const double value = it->template get<double>();
        if (std::trunc(value) != value) {
            mends.Add(key, Shown(*it), "is not a whole number", now());
            return;
        }
        // The range is tested before the cast, since converting a double that the integer type
        // cannot hold is undefined. A double represents both 32-bit limits exactly, so the
        // comparison loses nothing. Integers too long for 64 bits also arrive here, because the
        // parser turns them into doubles.
        if (value < static_cast<double>(lowest) || value > static_cast<double>(highest)) {
            mends.Add(key, Shown(*it), fits, now());
            return;
        }
        field = static_cast<Int>(value);
        return;
    }
    // Texts, booleans, null, arrays and objects end here. A quoted "12" is not converted.
    mends.Add(key, Shown(*it), "is not a whole number", now());
}

void ReadDouble(const Json& object, const char* key, double& field, Mends& mends) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    // The type test must come first, as get<double> throws on a value that is not a number.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        mends.Add(key, Shown(*it), "is not a number", Now(field));
        return;
    }
    field = it->get<double>();
}

void ReadFloat(const Json& object, const char* key, float& field, Mends& mends) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    if (!it->is_number()) {
        mends.Add(key, Shown(*it), "is not a number", Now(field));
        return;
    }
    const double value = it->get<double>();
    // Tested in double before narrowing: 1e39 is above the largest float, about 3.4e38, and is
    // refused. Writing the test as a negated <= also refuses NaN, for which every ordered
    // comparison is false.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        mends.Add(key, Shown(*it), "does not fit a 32-bit float", Now(field));
        return;
    }
    field = static_cast<float>(value);
}

void ReadBool(const Json& object, const char* key, bool& field, Mends& mends) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    // Numbers are not taken as booleans, so 1 is noted and the field stays as it was.
    if (!it->is_boolean()) {
        mends.Add(key, Shown(*it), "is not true or false", Now(field));
        return;
    }
    field = it->get<bool>();
}

void ReadString(const Json& object, const char* key, std::string& field, Mends& mends) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    if (!it->is_string()) {
        mends.Add(key, Shown(*it), "is not a text", Now(field));
        return;
    }
    field = it->get<std::string>();
}

// The text with the bare NaN, Infinity and -Infinity that some writers put outside strings
// turned into null, which the JSON reader takes and the field readers then mend.
std::string WithoutBareNonNumbers(std::string_view text) {
    // The form with the minus needs its own entry. The scan meets the minus first and replaces the
    // whole token; with "Infinity" alone the result would be "-null", which is not JSON.
    constexpr std::string_view kTokens[] = {"-Infinity", "Infinity", "NaN"};
    // A token counts only when no such character touches it, so "NaNs" or "1NaN" stays as it is
    // and the parser rejects it.
    const auto isWordChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    };
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string and a NaN inside a text value is left alone.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        bool replaced = false;
        if (i == 0 || !isWordChar(text[i - 1])) {
            for (const std::string_view token : kTokens) {
                const std::size_t end = i + token.size();
                if (text.substr(i, token.size()) == token &&
                    (end == text.size() || !isWordChar(text[end]))) {
                    out += "null";
                    // Stops on the token's last character because the loop's own increment then
                    // steps past it.
                    i = end - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += c;
        }
    }
    return out;
}

// Raises field to least (or lowers it to most), noting the change with why.
template <typename Int>
void AtLeast(const char* key, Int& field, Int least, std::vector<std::string>& mended) {
    if (field < least) {
        mended.push_back(std::string(key) + " " + std::to_string(field) + " is below " +
                         std::to_string(least) + " (now " + std::to_string(least) + ")");
        field = least;
    }
}

}  // namespace

std::string PersistenceData::ToJsonText() const {
    // The ordered type keeps keys in the order they are assigned, where the plain one would sort
    // them. A new field needs a line here and one in ReadJsonText; without both it does not
    // survive a save and a load.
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
    // Here non-ASCII text stays as UTF-8, unlike in the log lines.
    return json.dump(kIndent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<PersistenceData> PersistenceData::FromJsonText(std::string_view text) {
    std::optional<PersistenceReadResult> read = ReadJsonText(text);
    // Any mended line means that a known key held a value its field could not take, which the
    // strict read refuses. Missing keys add no line and are accepted.
    if (!read || !read->mended.empty()) {
        return std::nullopt;
    }
    return std::move(read->data);
}

std::optional<PersistenceReadResult> PersistenceData::ReadJsonText(std::string_view text) {
    // No exceptions: any text at all may arrive here, and a bad one is an expected outcome.
    const std::string cleaned = WithoutBareNonNumbers(text);
    // The last argument turns exceptions off: malformed or empty text gives a discarded value,
    // which is not an object and fails the next test just as an array or a bare number does.
    const Json json = Json::parse(cleaned.begin(), cleaned.end(), nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    PersistenceReadResult result;
    PersistenceData& data = result.data;
    Mends mends;
    // Each call is independent of the others. For {"coin":"abc","level":3} the level becomes 3,
    // coin stays 0 and one line is noted. Lines come out in the order of these calls, not in the
    // order of the file.
    ReadInteger(json, "dataVersion", data.dataVersion, mends);
    ReadInteger(json, "variantVersion", data.variantVersion, mends);
    ReadString(json, "variantName", data.variantName, mends);
    ReadInteger(json, "totalGameTime", data.totalGameTime, mends);
    ReadInteger(json, "gameLaunchTimes", data.gameLaunchTimes, mends);
    ReadDouble(json, "firstLaunchGameUnixTime", data.firstLaunchGameUnixTime, mends);
    ReadDouble(json, "lastLeaveGameUnixTime", data.lastLeaveGameUnixTime, mends);
    ReadInteger(json, "QualityLevel", data.QualityLevel, mends);
    ReadBool(json, "isMute", data.isMute, mends);
    ReadInteger(json, "level", data.level, mends);
    ReadInteger(json, "currentLevel", data.currentLevel, mends);
    ReadInteger(json, "coin", data.coin, mends);
    ReadInteger(json, "boostLevel", data.boostLevel, mends);
    ReadInteger(json, "damageLevel", data.damageLevel, mends);
    ReadInteger(json, "bonusLevel", data.bonusLevel, mends);
    ReadInteger(json, "boostUpgradeCountInCurrentLevel", data.boostUpgradeCountInCurrentLevel,
                mends);
    ReadInteger(json, "damageUpgradeCountInCurrentLevel", data.damageUpgradeCountInCurrentLevel,
                mends);
    ReadBool(json, "clickedForceGuideUpgrade", data.clickedForceGuideUpgrade, mends);
    ReadFloat(json, "bestGamePassTime", data.bestGamePassTime, mends);
    result.mended = mends.Take();
    return result;
}

std::vector<std::string> PersistenceData::MendRanges() {
    std::vector<std::string> mended;
    // These lower bounds need no content data. A level of 0 becomes 1 and a coin count of -5
    // becomes 0, with one line for each; a field already in range adds none.
    AtLeast("level", level, 1, mended);
    AtLeast("currentLevel", currentLevel, 1, mended);
    AtLeast("coin", coin, 0, mended);
    AtLeast("boostLevel", boostLevel, 1, mended);
    AtLeast("damageLevel", damageLevel, 1, mended);
    AtLeast("bonusLevel", bonusLevel, 1, mended);
    AtLeast("boostUpgradeCountInCurrentLevel", boostUpgradeCountInCurrentLevel, 0, mended);
    AtLeast("damageUpgradeCountInCurrentLevel", damageUpgradeCountInCurrentLevel, 0, mended);
    // A stored time of 0 or less would turn away every real pass time.
    if (!(bestGamePassTime > 0.0f)) {
        // The negated comparison brings NaN here along with 0 and negative times.
        mended.push_back("bestGamePassTime " + FloatText(bestGamePassTime) +
                         " is not above 0 (now " + FloatText(kNoPassTime) + ")");
        bestGamePassTime = kNoPassTime;
    }
    return mended;
}

std::vector<std::string> PersistenceData::MendToContent(const ContentLimits& limits) {
    std::vector<std::string> mended;
    // An unknown limit of 0 has to skip this block, or every upgrade level would be pulled down to
    // 0, below the minimum MendRanges keeps. With a limit of 20, a boostLevel of 25 becomes 20 and
    // one of 20 stays.
    if (limits.maxUpgradeLevel > 0) {
        const std::string most = std::to_string(limits.maxUpgradeLevel);
        const auto atMost = [&](const char* key, std::int32_t& field) {
            if (field > limits.maxUpgradeLevel) {
                mended.push_back(std::string(key) + " " + std::to_string(field) + " is above " +
                                 most + ", the highest upgrade level (now " + most + ")");
                field = limits.maxUpgradeLevel;
            }
        };
        atMost("boostLevel", boostLevel);
        atMost("damageLevel", damageLevel);
        atMost("bonusLevel", bonusLevel);
    }
    if (limits.qualityLevelCount > 0 &&
        (QualityLevel < 0 || QualityLevel >= limits.qualityLevelCount)) {
        // Quality levels count from 0, so with three of them 7 becomes 2 and -1 becomes 0. The
        // test for a count above 0 also keeps the bounds in order, as std::clamp is undefined when
        // the upper one is below the lower.
        const std::int32_t now = std::clamp(QualityLevel, 0, limits.qualityLevelCount - 1);
        mended.push_back("QualityLevel " + std::to_string(QualityLevel) + " is not one of the " +
                         std::to_string(limits.qualityLevelCount) + " quality levels (now " +
                         std::to_string(now) + ")");
        QualityLevel = now;
    }
    return mended;
}

std::vector<std::uint8_t> EncodeSaveBytes(const PersistenceData& data,
                                          std::span<const std::uint8_t> key) {
    const std::string text = data.ToJsonText();
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Changes the bytes in place, so the text is copied into a byte vector first.
    framework::XorBytes(bytes, key);
    return bytes;
}

std::optional<PersistenceData> DecodeSaveBytes(std::span<const std::uint8_t> bytes,
                                               std::span<const std::uint8_t> key) {
    // The input is read-only, so the XOR works on a copy. Applying the same key a second time
    // restores the plain text, which is why decoding calls the same function as encoding.
    std::vector<std::uint8_t> plain(bytes.begin(), bytes.end());
    framework::XorBytes(plain, key);
    // The view points into the local copy, which outlives the call; the record returned owns its
    // strings.
    return PersistenceData::FromJsonText(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

std::optional<PersistenceReadResult> DecodeSaveRecord(std::span<const std::uint8_t> bytes,
                                                      std::span<const std::uint8_t> key) {
    std::vector<std::uint8_t> plain(bytes.begin(), bytes.end());
    framework::XorBytes(plain, key);
    // Takes the lenient path where DecodeSaveBytes takes the strict one, so a save with one bad
    // field still gives a record together with the list of what was mended.
    return PersistenceData::ReadJsonText(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

}  // namespace game
