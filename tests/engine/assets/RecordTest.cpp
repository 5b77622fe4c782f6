/*
 * Checks how JSON is read into plain structs and written back, driven by the field lists given in
 * RecordFields or in a class's own Fields. A ReadContext carries the file name, the JSON path, the
 * mode and, optionally, a list of problems; each message is made of file, path and reason.
 * ReadLenient and LenientError show what a lenient read returns or throws, while StrictProblems
 * collects what a strict read finds. The remaining tests call the field codecs directly to pin
 * down colours, curves, object references and optional values.
 */
#include "engine/assets/Record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/SpriteAsset.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

// Has an EnumNames table below, so it is read and written by name.
enum class Weather { Sunny, Rain, Snow };
// Has no name table, so JSON holds its number: 0 for A, 1 for B.
enum class Plain { A, B };

struct Lane {
    int index = 0;
    float width = 2.5f;
};

// Gathers the supported field types in one record. Many defaults are set away from zero or empty,
// so a test can tell a kept default from a value that was merely cleared.
struct RoadRecord {
    int laneCount = 5;
    float speed = 12.5f;
    double length = 100.0;
    bool night = false;
    std::string label = "road";
    Vector2 tile{1.0f, 2.0f};
    Vector3 offset{0.0f, 1.0f, 0.0f};
    Quaternion turn = Quat::Identity();
    Color tint = Color::White();
    AnimationCurve speedCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Weather weather = Weather::Sunny;
    Plain plain = Plain::A;
    std::vector<int> ids{1, 2};
    std::vector<bool> flags;
    std::vector<Lane> lanes;
    Lane fastLane;
    AssetRef<SpriteAsset> sign;
    // Narrower than int, which gives the range check its limits of 0 and 255.
    std::uint8_t alpha = 255;
};

// Property fields go through the accessors.
class Gauge {
public:
    float Level() const { return level_; }
    // Counts its calls, so a test can tell whether the reader went through the setter and how
    // often.
    void SetLevel(float level) {
        level_ = level;
        ++sets;
    }
    int sets = 0;

    static constexpr auto Fields() {
        return std::make_tuple(Property("level", &Gauge::Level, &Gauge::SetLevel));
    }

private:
    float level_ = 0.5f;
};

}  // namespace

// Specializations must sit in a namespace that encloses the primary template, so the unnamed
// namespace is closed before them and opened again after. The order of the entries is also the
// order in which the error for an unknown name lists them.
template <>
struct EnumNames<Weather> {
    static constexpr std::pair<Weather, std::string_view> names[] = {
        {Weather::Sunny, "Sunny"}, {Weather::Rain, "Rain"}, {Weather::Snow, "Snow"}};
};

// Must be declared before any code that would instantiate the template for Lane. Lane needs its
// own list because RoadRecord holds lanes both directly and in a vector.
template <>
struct RecordFields<Lane> {
    static constexpr auto fields =
        std::make_tuple(Field("index", &Lane::index), Field("width", &Lane::width));
};

// The strings are the JSON keys and also the path parts in error messages. A new member has to be
// added here too, or its key is treated as unknown.
template <>
struct RecordFields<RoadRecord> {
    static constexpr auto fields = std::make_tuple(
        Field("laneCount", &RoadRecord::laneCount), Field("speed", &RoadRecord::speed),
        Field("length", &RoadRecord::length), Field("night", &RoadRecord::night),
        Field("label", &RoadRecord::label), Field("tile", &RoadRecord::tile),
        Field("offset", &RoadRecord::offset), Field("turn", &RoadRecord::turn),
        Field("tint", &RoadRecord::tint), Field("speedCurve", &RoadRecord::speedCurve),
        Field("weather", &RoadRecord::weather), Field("plain", &RoadRecord::plain),
        Field("ids", &RoadRecord::ids), Field("flags", &RoadRecord::flags),
        Field("lanes", &RoadRecord::lanes), Field("fastLane", &RoadRecord::fastLane),
        Field("sign", &RoadRecord::sign), Field("alpha", &RoadRecord::alpha));
};

namespace {

using testing::AssetTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// Only a label for messages: the records are parsed from text in the tests, and no test writes a
// file at this path.
constexpr const char* kFile = "Assets/Game/Setting/Road.asset";

RoadRecord ReadLenient(const char* text) {
    RoadRecord record;
    // Without a problem list, the first problem is thrown as an AssetError.
    ReadContext ctx(kFile, ReadMode::Lenient);
    ReadRecord(Json::parse(text), record, ctx);
    return record;
}

std::vector<std::string> StrictProblems(const char* text) {
    RoadRecord record;
    std::vector<std::string> problems;
    // With a list, problems are appended and reading goes on, so one call can return several.
    ReadContext ctx(kFile, ReadMode::Strict, &problems);
    ReadRecord(Json::parse(text), record, ctx);
    return problems;
}

// The message a lenient read throws, or "" when it does not.
std::string LenientError(const char* text) {
    // Only AssetError is turned into text. Malformed JSON throws the parser's own exception, which
    // passes through and fails the test.
    try {
        ReadLenient(text);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

// Files written through the inherited tree are named in JSON with Assets/Game/ in front, so
// "A.png" becomes "Assets/Game/A.png".
class RecordTest : public AssetTest {};

TEST_F(RecordTest, MissingKeysKeepTheConstructorDefaults) {
    const RoadRecord record = ReadLenient(R"({"laneCount": 3, "fastLane": {"index": 4}})");
    EXPECT_EQ(record.laneCount, 3);
    EXPECT_EQ(record.fastLane.index, 4);
    // The nested object gives only index, so it is read into the existing Lane and width keeps its
    // 2.5.
    EXPECT_FLOAT_EQ(record.fastLane.width, 2.5f);
    const RoadRecord defaults;
    EXPECT_FLOAT_EQ(record.speed, defaults.speed);
    EXPECT_EQ(record.label, "road");
    EXPECT_EQ(record.ids, defaults.ids);
    EXPECT_EQ(record.tint, Color::White());
    EXPECT_EQ(record.speedCurve.Length(), 2);
}

TEST_F(RecordTest, ReadsEveryFieldType) {
    tree.Write("Sprite/Sign.png", "x");
    const RoadRecord r = ReadLenient(R"({
        "laneCount": -2, "speed": 3.5, "length": 1e10, "night": true, "label": "Café",
        "tile": [3, 4], "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": "#FF000080",
        "speedCurve": {"keys": [[0, 1, 0, 0], [2, 3, 0, 0]]},
        "weather": "Rain", "plain": 1, "ids": [7, 8, 9], "flags": [true, false],
        "lanes": [{"index": 1}, {"width": 4}], "sign": "Assets/Game/Sprite/Sign.png",
        "alpha": 128})");
    EXPECT_EQ(r.laneCount, -2);
    EXPECT_FLOAT_EQ(r.speed, 3.5f);
    EXPECT_DOUBLE_EQ(r.length, 1e10);
    EXPECT_TRUE(r.night);
    EXPECT_EQ(r.label, "Café");
    EXPECT_EQ(r.tile, Vector2(3.0f, 4.0f));
    EXPECT_EQ(r.offset, Vector3(1.0f, 2.0f, 3.0f));
    // The three numbers are Euler angles in degrees: 90 about y turns the z axis (0, 0, 1) onto
    // the x axis (1, 0, 0).
    EXPECT_TRUE(testing::VectorsNear(r.turn * Vector3(0, 0, 1), Vector3(1, 0, 0)));
    EXPECT_FLOAT_EQ(r.tint.r, 1.0f);
    EXPECT_NEAR(r.tint.a, 128.0f / 255.0f, 1e-6);
    // Time 2 is the last key, written as [2, 3, 0, 0], so the curve gives that key's value, 3.
    EXPECT_FLOAT_EQ(r.speedCurve.Evaluate(2.0f), 3.0f);
    EXPECT_EQ(r.weather, Weather::Rain);
    EXPECT_EQ(r.plain, Plain::B);
    EXPECT_THAT(r.ids, ElementsAre(7, 8, 9));
    EXPECT_THAT(r.flags, ElementsAre(true, false));
    // Checked with ASSERT because the lines below index into the vector.
    ASSERT_EQ(r.lanes.size(), 2u);
    EXPECT_EQ(r.lanes[0].index, 1);
    // The first lane names only index, so its width comes from the default of a newly made Lane.
    EXPECT_FLOAT_EQ(r.lanes[0].width, 2.5f);
    EXPECT_FLOAT_EQ(r.lanes[1].width, 4.0f);
    EXPECT_EQ(r.sign.Path(), "Assets/Game/Sprite/Sign.png");
    EXPECT_EQ(r.alpha, 128);
}

TEST_F(RecordTest, WrittenRecordsReadBackTheSame) {
    // The strict read further down checks that the referenced file exists, so it has to be there
    // first.
    tree.Write("A.png", "x");
    RoadRecord original = ReadLenient(R"({
        "laneCount": 4, "label": "x", "turn": [10, 20, 30], "tint": "#12345678",
        "speedCurve": {"keys": [[0, 1, 0, "inf"], [2, 3, "-inf", 0.5]]},
        "weather": "Snow", "ids": [], "lanes": [{"index": 3, "width": 1}],
        "sign": "Assets/Game/A.png"})");
    const Json written = WriteRecord(original);
    EXPECT_EQ(written["weather"], "Snow");
    EXPECT_EQ(written["tint"], "#12345678");
    // Index 3 of a key is its outgoing tangent. JSON has no number for infinity, so it is written
    // as a string.
    EXPECT_EQ(written["speedCurve"]["keys"][0][3], "inf");
    // The input does not mention plain, yet it is written: the output holds default values too.
    EXPECT_EQ(written["plain"], 0);

    RoadRecord copy;
    // Put there so that the empty list in the JSON has to replace existing content; a reader that
    // skipped empty arrays or appended to the vector would leave the 5.
    copy.ids = {5};
    ReadContext ctx(kFile, ReadMode::Strict);
    ReadRecord(written, copy, ctx);
    // Euler angles drift in the last float bits on the way through a quaternion.
    EXPECT_TRUE(testing::RotationsNear(copy.turn, original.turn, 1e-4f));
    Json rewritten = WriteRecord(copy);
    Json expected = written;
    // The turn was compared with a tolerance above, so it is dropped from both sides and the rest
    // can be compared exactly.
    rewritten.erase("turn");
    expected.erase("turn");
    EXPECT_EQ(rewritten, expected);
    EXPECT_TRUE(copy.ids.empty());
}

TEST_F(RecordTest, StrictReadsNameUnknownKeysByJsonPath) {
    // Four unknown keys at different depths. The empty first lane puts the bad one at index 1,
    // which shows that list positions count from 0 in the path.
    const char* text = R"({"laneCont": 3, "fastLane": {"idx": 1},
                           "lanes": [{}, {"index": 2, "wide": 3}],
                           "speedCurve": {"keys": [], "loop": true}})";
    // Nested problems come as their fields are read; a level's own unknown keys after them.
    EXPECT_THAT(StrictProblems(text),
                UnorderedElementsAre(std::string(kFile) + ": /fastLane/idx: unknown field",
                                     std::string(kFile) + ": /lanes/1/wide: unknown field",
                                     std::string(kFile) + ": /speedCurve/loop: unknown field",
                                     std::string(kFile) + ": /laneCont: unknown field"));
    // The game itself skips them, so older builds still read newer content.
    EXPECT_EQ(LenientError(text), "");
}

TEST_F(RecordTest, ValuesOfTheWrongShapeAreReportedWithTheirPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one rule. For example, 2.5 is refused and not cut to 2, 3000000000 is above
    // the int limit of 2147483647, and 256 and -1 fall just outside the std::uint8_t range. Paths
    // go as deep as the bad value: a wrong array length is reported at /offset, a wrong element at
    // /offset/1.
    const Case cases[] = {
        {R"({"laneCount": "3"})", "/laneCount: expected an integer"},
        {R"({"laneCount": 2.5})", "/laneCount: expected an integer"},
        {R"({"laneCount": 3000000000})", "/laneCount: out of range"},
        {R"({"alpha": 256})", "/alpha: out of range (0 to 255)"},
        {R"({"alpha": -1})", "/alpha: out of range (0 to 255)"},
        {R"({"speed": true})", "/speed: expected a number"},
        {R"({"night": 1})", "/night: expected true or false"},
        {R"({"label": 5})", "/label: expected a string"},
        {R"({"offset": [1, 2]})", "/offset: expected an array of 3 numbers"},
        {R"({"offset": [1, "y", 3]})", "/offset/1: expected a number"},
        {R"({"turn": [0, 0, 0, 1]})", "/turn: expected an array of 3 numbers"},
        {R"({"ids": [1, "two"]})", "/ids/1: expected an integer"},
        {R"({"ids": 1})", "/ids: expected an array"},
        {R"({"lanes": [{"width": "wide"}]})", "/lanes/0/width: expected a number"},
        {R"({"fastLane": 3})", "/fastLane: expected an object"},
        {R"({"weather": "Fog"})",
         "/weather: unknown value \"Fog\" (expected one of Sunny, Rain, Snow)"},
        {R"({"weather": 7})", "/weather: unknown value 7"},
        {R"({"sign": 3})", "/sign: expected an asset path"},
        {R"({"sign": "Sprite/Sign.png"})", "/sign: invalid asset path"},
        {R"({"sign": "Assets/Game/Sign.wav"})",
         "/sign: Assets/Game/Sign.wav: a sprite is read from a .png file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the real message may be longer. If nothing was thrown, the text is empty, the
        // search gives npos and the check fails.
        EXPECT_EQ(LenientError(c.json).rfind(std::string(kFile) + ": " + c.message, 0), 0u)
            << LenientError(c.json);
    }
}

TEST_F(RecordTest, ColoursHaveOneHexForm) {
    struct Case {
        const char* json;
        bool accepted;
        Color expected;
    };
    // Eight digits include alpha and six mean full alpha, so "#00ff00" reads as alpha 1; lower
    // case is accepted too. A missing #, the three-digit form, digits that are not hex and number
    // arrays are all refused.
    const Case cases[] = {
        {R"("#FF000080")", true, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)},
        {R"("#00ff00")", true, Color(0.0f, 1.0f, 0.0f, 1.0f)},
        {R"("FF0000FF")", false, {}},
        {R"("#F00")", false, {}},
        {R"("#GG0000")", false, {}},
        {R"([1, 0, 0, 1])", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Gray is none of the accepted results, so finding it afterwards shows that a refused
        // value left the target alone.
        Color color = Color::Gray();
        std::vector<std::string> problems;
        ReadContext ctx(kFile, ReadMode::Strict, &problems);
        FieldCodec<Color>::Read(Json::parse(c.json), color, ctx);
        if (c.accepted) {
            EXPECT_TRUE(problems.empty());
            EXPECT_NEAR(color.r, c.expected.r, 1e-6);
            EXPECT_NEAR(color.g, c.expected.g, 1e-6);
            EXPECT_NEAR(color.a, c.expected.a, 1e-6);
        } else {
            EXPECT_THAT(problems, ElementsAre(HasSubstr("expected a colour \"#RRGGBBAA\"")));
            EXPECT_EQ(color, Color::Gray());
        }
    }
    // Writing uses the eight-digit form even when alpha is full.
    EXPECT_EQ(FieldCodec<Color>::Write(Color(1.0f, 0.0f, 0.0f, 1.0f)), "#FF0000FF");
}

TEST_F(RecordTest, CurvesAreKeyListsWithOptionalStepTangents) {
    AnimationCurve curve;
    ReadContext ctx(kFile, ReadMode::Strict);
    // The keys are given at times 1, 0 and 2 to show that the reader does not depend on their
    // order.
    FieldCodec<AnimationCurve>::Read(
        Json::parse(R"({"keys": [[1, 10, 0, "inf"], [0, 0, 0, 0], [2, 20, 0, 0]]})"), curve, ctx);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.0f);  // sorted by time
    // After sorting, the key at time 1 is at index 1, and its infinite tangent has moved with it.
    EXPECT_TRUE(std::isinf(curve.Keys()[1].outTangent));
    // Time 1.5 lies halfway between the values 10 and 20. With flat finite tangents the result
    // would be 15; the infinite one holds 10 until the next key.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 10.0f);  // the step holds the key's value

    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"([[0, 0, 0, 0]])", "/curve: expected a curve"},
        {R"({"keys": [[0, 0, 0]]})",
         "/curve/keys/0: expected [time, value, inTangent, outTangent]"},
        {R"({"keys": [[0, "a", 0, 0]]})", "/curve/keys/0/1: expected a number"},
        {R"({"keys": [[0, 0, "up", 0]]})",
         "/curve/keys/0/2: expected a number, \"inf\" or \"-inf\""},
        {R"({"keys": {}})", "/curve/keys: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A constant 5 that must survive the failed read, so a curve is not left half filled.
        AnimationCurve kept = AnimationCurve::Constant(0.0f, 1.0f, 5.0f);
        std::vector<std::string> problems;
        ReadContext strict(kFile, ReadMode::Strict, &problems);
        // Adds "curve" to the path for the messages. The result is kept in a variable so that it
        // lives through the read.
        auto scope = strict.Key("curve");
        FieldCodec<AnimationCurve>::Read(Json::parse(c.json), kept, strict);
        EXPECT_THAT(problems, ElementsAre(HasSubstr(std::string(kFile) + ": " + c.message)));
        EXPECT_FLOAT_EQ(kept.Evaluate(0.5f), 5.0f);
    }
}

TEST_F(RecordTest, CollectingGoesOnPastTheFirstProblem) {
    // The three are laneCount, speed and the index inside the first lane: neither a bad field nor
    // a bad nested one ends the read.
    EXPECT_EQ(
        StrictProblems(R"({"laneCount": "x", "speed": "y", "lanes": [{"index": false}]})").size(),
        3u);
}

TEST_F(RecordTest, StrictReadsWantReferencedAssetFilesToExist) {
    tree.Write("Sprite/There.png", "x");
    // The same kind of reference passes once its file is in the tree, so the error below comes
    // from the missing file and not from the path's form.
    EXPECT_TRUE(StrictProblems(R"({"sign": "Assets/Game/Sprite/There.png"})").empty());
    EXPECT_THAT(
        StrictProblems(R"({"sign": "Assets/Game/Sprite/Gone.png"})"),
        ElementsAre(std::string(kFile) + ": /sign: missing asset Assets/Game/Sprite/Gone.png"));
    // At run time a missing file shows up when it is loaded, not when it is named.
    EXPECT_EQ(ReadLenient(R"({"sign": "Assets/Game/Sprite/Gone.png"})").sign.Path(),
              "Assets/Game/Sprite/Gone.png");
    // Null is a valid way to say "no asset", unlike the number 3, which is refused as a path.
    EXPECT_TRUE(ReadLenient(R"({"sign": null})").sign.Empty());
}

TEST_F(RecordTest, ObjectReferencesAreRefusedOutsideTemplates) {
    struct Holder {
        GameObject* target = nullptr;
    };
    std::vector<std::string> problems;
    // The list makes even a lenient read collect its problem, so the message can be checked
    // without catching an exception.
    ReadContext ctx(kFile, ReadMode::Lenient, &problems);
    GameObject* target = nullptr;
    auto scope = ctx.Key("target");
    FieldCodec<GameObject*>::Read(Json("@Body"), target, ctx);
    EXPECT_THAT(problems, ElementsAre(HasSubstr("/target: object references (\"@...\") only work "
                                                "inside templates and scenes")));
}

TEST_F(RecordTest, PropertiesAreReadAndWrittenThroughTheirAccessors) {
    Gauge gauge;
    ReadContext ctx(kFile, ReadMode::Strict);
    // 0.75 differs from the gauge's initial 0.5, so the new value can only have come through the
    // setter.
    ReadRecord(Json::parse(R"({"level": 0.75})"), gauge, ctx);
    EXPECT_FLOAT_EQ(gauge.Level(), 0.75f);
    EXPECT_EQ(gauge.sets, 1);
    EXPECT_EQ(WriteRecord(gauge), Json::parse(R"({"level": 0.75})"));
    // With the key absent the setter is not called at all, so the count stays at 1; the reader
    // does not write the current value back.
    ReadRecord(Json::parse("{}"), gauge, ctx);
    EXPECT_EQ(gauge.sets, 1);
}

TEST_F(RecordTest, OptionalValuesAreNullOrTheValue) {
    std::vector<std::optional<Lane>> lanes;
    std::vector<std::string> problems;
    ReadContext ctx(kFile, ReadMode::Strict, &problems);
    auto scope = ctx.Key("lanes");
    // The last element has an unknown key. In strict mode that is reported, but the element is
    // still filled and the list keeps its three entries.
    FieldCodec<std::vector<std::optional<Lane>>>::Read(
        Json::parse(R"([{"index": 3}, null, {"width": 4, "speed": 1}])"), lanes, ctx);
    ASSERT_EQ(lanes.size(), 3u);
    ASSERT_TRUE(lanes[0].has_value());
    EXPECT_EQ(lanes[0]->index, 3);
    EXPECT_FLOAT_EQ(lanes[0]->width, 2.5f);
    EXPECT_FALSE(lanes[1].has_value());
    ASSERT_TRUE(lanes[2].has_value());
    EXPECT_FLOAT_EQ(lanes[2]->width, 4.0f);
    // A present value is read like any T, problems and all.
    EXPECT_THAT(problems, ElementsAre(std::string(kFile) + ": /lanes/2/speed: unknown field"));
    // Empty optionals are written as null, so positions in the list are kept. Present ones are
    // written with all their fields, including the defaults: the third lane gets index 0 although
    // its input did not name it.
    EXPECT_EQ(FieldCodec<std::vector<std::optional<Lane>>>::Write(lanes),
              Json::parse(R"([{"index": 3, "width": 2.5}, null, {"index": 0, "width": 4}])"));
}

}  // namespace
}  // namespace engine
