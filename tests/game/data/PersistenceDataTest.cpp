/*
 * These tests pin down how a PersistenceData record becomes JSON text and save bytes, and what is
 * accepted on the way back. FromJsonText is strict: one unusable field rejects the whole text,
 * though missing keys fall back to defaults. ReadJsonText keeps the good fields and lists each one
 * it had to reset, and MendRanges then covers values of the right type that lie outside the usable
 * range. EncodeSaveBytes and DecodeSaveBytes wrap the same text in a repeating-key XOR. Most tests
 * start from one fully filled record and compare whole records.
 */
#include "game/data/PersistenceData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace game {

// GoogleTest finds this printer through argument-dependent lookup, so it has to sit in the
// namespace of PersistenceData; inside the unnamed namespace below it would not be found. It makes
// failed comparisons show JSON.
static void PrintTo(const PersistenceData& data, std::ostream* out) {
    *out << data.ToJsonText();
}

namespace {

using nlohmann::ordered_json;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Every field differs from its default, so a field that is dropped in writing or reading shows up
// as an inequality. A field added to the record needs a non-default value here too.
PersistenceData Played() {
    PersistenceData data;
    data.dataVersion = 1;
    data.variantVersion = 3;
    data.variantName = "Fast start \xe2\x9c\x93";
    // Above 2147483647, so it survives only if the field is handled as unsigned.
    data.totalGameTime = 4000000000u;
    data.gameLaunchTimes = 12;
    data.firstLaunchGameUnixTime = 1700000000.0;
    data.lastLeaveGameUnixTime = 1700086400.0;
    data.QualityLevel = 2;
    data.isMute = true;
    data.level = 20;
    data.currentLevel = 57;
    data.coin = 1234;
    data.boostLevel = 4;
    data.damageLevel = 5;
    data.bonusLevel = 6;
    data.boostUpgradeCountInCurrentLevel = 2;
    data.damageUpgradeCountInCurrentLevel = 1;
    data.clickedForceGuideUpgrade = true;
    data.bestGamePassTime = 35.2f;
    return data;
}

TEST(PersistenceDataTest, TextHasEveryFieldInOrderWithTheDefaults) {
    // ordered_json keeps the keys in the order of the text; the plain json type would sort them
    // and hide a change of order.
    const ordered_json json = ordered_json::parse(PersistenceData().ToJsonText());
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "dataVersion", "variantVersion", "variantName", "totalGameTime",
                        "gameLaunchTimes", "firstLaunchGameUnixTime", "lastLeaveGameUnixTime",
                        "QualityLevel", "isMute", "level", "currentLevel", "coin", "boostLevel",
                        "damageLevel", "bonusLevel", "boostUpgradeCountInCurrentLevel",
                        "damageUpgradeCountInCurrentLevel", "clickedForceGuideUpgrade",
                        "bestGamePassTime"}));
    EXPECT_EQ(json["dataVersion"], -1);
    EXPECT_EQ(json["variantName"], "Default");
    EXPECT_EQ(json["lastLeaveGameUnixTime"], -1.0);
    EXPECT_EQ(json["level"], 1);
    EXPECT_EQ(json["boostLevel"], 1);
    EXPECT_EQ(json["bestGamePassTime"].get<double>(), 2147483648.0);
}

TEST(PersistenceDataTest, EveryFieldSurvivesAWriteAndARead) {
    const PersistenceData played = Played();
    const std::string text = played.ToJsonText();
    // The read gives an optional, and an empty one equals no record, so this also fails when the
    // text is rejected.
    EXPECT_EQ(PersistenceData::FromJsonText(text), played);
    // Indented, and floats in their short form.
    EXPECT_NE(text.find("\n  \"coin\": 1234,\n"), std::string::npos) << text;
    // 35.2 has no exact float form, and widening it to double before printing would give a longer
    // number such as 35.20000076. No comma follows because this is the last field.
    EXPECT_NE(text.find("\"bestGamePassTime\": 35.2\n"), std::string::npos) << text;
}

TEST(PersistenceDataTest, MissingKeysKeepTheDefaultsAndUnknownKeysAreIgnored) {
    ordered_json json = ordered_json::parse(Played().ToJsonText());
    json.erase("coin");
    json.erase("bestGamePassTime");
    json["someLaterField"] = {1, 2, 3};

    const auto loaded = PersistenceData::FromJsonText(json.dump());
    // Stops the test here if the read failed, since the optional is dereferenced below.
    ASSERT_TRUE(loaded);
    PersistenceData expected = Played();
    expected.coin = 0;
    expected.bestGamePassTime = PersistenceData::kNoPassTime;
    EXPECT_EQ(*loaded, expected);
}

TEST(PersistenceDataTest, TextsWrittenByOtherWritersLoad) {
    struct Case {
        const char* text;
        PersistenceData expected;
    };
    PersistenceData wholeNumbers;
    wholeNumbers.coin = 12;
    wholeNumbers.totalGameTime = 4294967295u;
    wholeNumbers.lastLeaveGameUnixTime = 1700000000.0;
    PersistenceData defaults;
    // Only dataVersion has to be set: the text gives 1 where a fresh record has -1, and its other
    // values equal the defaults.
    defaults.dataVersion = 1;
    // A double is fine for an integer field when it has no fraction, as with 12.0. The last case
    // is a UTF-8 byte order mark before an empty object: the mark is skipped and every field keeps
    // its default.
    const Case cases[] = {
        // Integers written as doubles, doubles written as integers.
        {R"({"coin": 12.0, "totalGameTime": 4294967295, "lastLeaveGameUnixTime": 1700000000})",
         wholeNumbers},
        // The defaults as a writer that knows them would put them.
        {R"({"dataVersion":1,"variantVersion":0,"variantName":"Default","totalGameTime":0,
             "gameLaunchTimes":0,"firstLaunchGameUnixTime":0,"lastLeaveGameUnixTime":-1,
             "QualityLevel":0,"isMute":false,"level":1,"currentLevel":1,"coin":0,
             "boostLevel":1,"damageLevel":1,"bonusLevel":1,"boostUpgradeCountInCurrentLevel":0,
             "damageUpgradeCountInCurrentLevel":0,"clickedForceGuideUpgrade":false,
             "bestGamePassTime":2147483648})",
         defaults},
        {"\xef\xbb\xbf{}", PersistenceData()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PersistenceData::FromJsonText(c.text), c.expected) << c.text;
    }
}

TEST(PersistenceDataTest, TextsThatAreNotARecordGiveNothing) {
    // The groups are: roots that are not objects, broken or trailing text, wrong types and values
    // that do not fit. 2147483648 and -2147483649 lie one step outside the signed 32-bit range,
    // and 4294967296 one step outside the unsigned one. 1e39 fits a double but not a float, and
    // 1e400 fits neither. In the last case 0xC3 opens a two-byte UTF-8 sequence that 0x28 cannot
    // continue.
    const char* cases[] = {
        "",
        "null",
        "[]",
        "42",
        "\"text\"",
        "{",
        "{\"coin\": 5} trailing",
        R"({"coin": "5"})",
        R"({"coin": 5.5})",
        R"({"coin": 2147483648})",
        R"({"coin": -2147483649})",
        R"({"coin": null})",
        R"({"totalGameTime": -1})",
        R"({"gameLaunchTimes": 4294967296})",
        R"({"isMute": 1})",
        R"({"variantName": 3})",
        R"({"firstLaunchGameUnixTime": "yesterday"})",
        R"({"bestGamePassTime": 1e39})",
        R"({"bestGamePassTime": 1e400})",
        "{\"variantName\": \"\xc3\x28\"}",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(PersistenceData::FromJsonText(text)) << text;
    }
}

TEST(PersistenceDataTest, ALenientReadKeepsEveryGoodFieldAndListsEachBadOne) {
    struct Case {
        const char* text;
        PersistenceData expected;
        std::vector<std::string> mended;
    };
    // The name is the text NaN itself, to show that only bare tokens are replaced and quoted ones
    // stay as they are.
    PersistenceData kept;
    kept.level = 7;
    kept.variantName = "NaN";
    // The escaped quotes check that the scan for bare tokens does not take \" for the end of the
    // string.
    PersistenceData quoted;
    quoted.variantName = "say \"NaN\", Infinity";
    // Bare NaN, Infinity and -Infinity are read as null, which is why the messages say null. A
    // field that cannot be used gets its default and one line in mended. The long value shows the
    // cut: the opening quote and 36 digits, then three dots, 40 characters in all.
    const Case cases[] = {
        {R"({"level": 7, "variantName": "NaN", "coin": NaN})",
         kept,
         {"coin null is not a whole number (now 0)"}},
        {R"({"variantName": "say \"NaN\", Infinity", "coin": Infinity})",
         quoted,
         {"coin null is not a whole number (now 0)"}},
        {R"({"level": 7, "variantName": "NaN", "bestGamePassTime": -Infinity})",
         kept,
         {"bestGamePassTime null is not a number (now 2147483648)"}},
        {R"({"level": 7, "variantName": "NaN", "coin": [1], "isMute": "yes"})",
         kept,
         // In the record's order.
         {R"(isMute "yes" is not true or false (now false))",
          "coin [1] is not a whole number (now 0)"}},
        // Long values are cut short in the line.
        {R"({"level": 7, "variantName": "NaN", "coin": "0123456789012345678901234567890123456789"})",
         kept,
         {R"(coin "012345678901234567890123456789012345... is not a whole number (now 0))"}},
    };
    for (const Case& c : cases) {
        const auto read = PersistenceData::ReadJsonText(c.text);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->data, c.expected) << c.text;
        EXPECT_EQ(read->mended, c.mended) << c.text;
        // The strict read takes none of them.
        EXPECT_FALSE(PersistenceData::FromJsonText(c.text)) << c.text;
    }
    // Leniency stops at the field level. A bare NaN is still no object, NaNa and xNaN are not
    // whole tokens, and empty or unclosed text gives nothing.
    for (const char* text : {"NaN", "{\"coin\": NaNa}", "{\"coin\": xNaN}", "", "{"}) {
        EXPECT_FALSE(PersistenceData::ReadJsonText(text)) << text;
    }
}

TEST(PersistenceDataTest, RangesAreMendedToWhatTheGameCanUse) {
    PersistenceData data = Played();
    // A record already in range must come back unchanged and with no messages.
    EXPECT_TRUE(data.MendRanges().empty());
    EXPECT_EQ(data, Played());

    data.level = 0;
    data.currentLevel = -2;
    data.coin = -1;
    data.boostLevel = 0;
    data.damageLevel = -7;
    // The smallest 32-bit value checks that the message prints it in full and the comparison copes
    // with it.
    data.bonusLevel = std::numeric_limits<std::int32_t>::lowest();
    data.boostUpgradeCountInCurrentLevel = -1;
    data.damageUpgradeCountInCurrentLevel = -3;
    data.bestGamePassTime = 0.0f;
    // The record is changed in place, and the returned lines follow the record's field order.
    // Levels have a floor of 1, the coin and the upgrade counts a floor of 0. A best time of 0
    // becomes kNoPassTime, since 0 would otherwise beat every real time.
    EXPECT_EQ(data.MendRanges(),
              (std::vector<std::string>{
                  "level 0 is below 1 (now 1)", "currentLevel -2 is below 1 (now 1)",
                  "coin -1 is below 0 (now 0)", "boostLevel 0 is below 1 (now 1)",
                  "damageLevel -7 is below 1 (now 1)", "bonusLevel -2147483648 is below 1 (now 1)",
                  "boostUpgradeCountInCurrentLevel -1 is below 0 (now 0)",
                  "damageUpgradeCountInCurrentLevel -3 is below 0 (now 0)",
                  "bestGamePassTime 0 is not above 0 (now 2147483648)"}));
    PersistenceData expected = Played();
    expected.level = 1;
    expected.currentLevel = 1;
    expected.coin = 0;
    expected.boostLevel = 1;
    expected.damageLevel = 1;
    expected.bonusLevel = 1;
    expected.boostUpgradeCountInCurrentLevel = 0;
    expected.damageUpgradeCountInCurrentLevel = 0;
    expected.bestGamePassTime = PersistenceData::kNoPassTime;
    EXPECT_EQ(data, expected);
    // A second pass finds nothing, so the replacement values are themselves in range.
    EXPECT_TRUE(data.MendRanges().empty());
}

TEST(PersistenceDataTest, EveryCutOffSaveIsRejected) {
    // A write cut short must read as "no record", never as a record with lost fields.
    const std::string text = Played().ToJsonText();
    // Runs over every proper prefix, from empty to one character short. This holds only while the
    // closing brace is the last character: with a newline after it, the longest prefix would be a
    // complete record.
    for (std::size_t length = 0; length < text.size(); ++length) {
        ASSERT_FALSE(PersistenceData::FromJsonText(std::string_view(text).substr(0, length)))
            << length;
    }
}

TEST(PersistenceDataTest, SaveBytesAreTheTextXoredWithTheRepeatingKey) {
    const std::vector<std::uint8_t> key = Bytes("k3y");
    const std::string text = Played().ToJsonText();
    const std::vector<std::uint8_t> bytes = EncodeSaveBytes(Played(), key);

    ASSERT_EQ(bytes.size(), text.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The first byte is '{' (0x7B) with 'k' (0x6B), giving 0x10, and byte 3 uses 'k' again.
        // Without the cast, a char of 0x80 or more, such as those of the check mark in the name,
        // could be sign-extended and the comparison would fail.
        ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(text[i]) ^ key[i % key.size()]) << i;
    }
    EXPECT_EQ(DecodeSaveBytes(bytes, key), Played());
}

TEST(PersistenceDataTest, AnotherKeyOrNoKeyDoesNotReadTheBytes) {
    // The two keys differ only in their eighth byte, so seven of every eight bytes still decode
    // correctly; the few wrong ones must be enough for the record to be refused.
    const std::vector<std::uint8_t> bytes = EncodeSaveBytes(Played(), Bytes("device-A"));
    EXPECT_FALSE(DecodeSaveBytes(bytes, Bytes("device-B")));
    EXPECT_FALSE(DecodeSaveBytes(bytes, {}));
}

TEST(PersistenceDataTest, AnEmptyKeyKeepsThePlainText) {
    // An empty key has no byte to repeat, and taking an index modulo its size would divide by
    // zero, so it has to mean that the text passes through unchanged.
    const std::vector<std::uint8_t> bytes = EncodeSaveBytes(Played(), {});
    EXPECT_EQ(bytes, Bytes(Played().ToJsonText()));
    EXPECT_EQ(DecodeSaveBytes(bytes, {}), Played());
}

TEST(PersistenceDataTest, AStringThatIsNotUtf8StillWrites) {
    PersistenceData data;
    // A lone 0xC3 is an unfinished UTF-8 sequence, on which the JSON library's dump throws by
    // default. Writing puts the replacement character U+FFFD (EF BF BD) in its place, so the save
    // succeeds but the name does not come back byte for byte.
    data.variantName = "bad \xc3";
    const auto loaded = PersistenceData::FromJsonText(data.ToJsonText());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->variantName, "bad \xef\xbf\xbd");
}

}  // namespace
}  // namespace game
