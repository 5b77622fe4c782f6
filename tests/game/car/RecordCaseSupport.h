#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/AnimationCurve.h"

namespace game::record_test {

// One field of a settings record family: where it sits in the JSON ("a/b" for a nested
// record), what a new record holds, what the case writes and what the record then answers.
template <typename Record>
struct FieldCase {
    std::string path;
    engine::Json defaultValue;
    engine::Json given;
    engine::Json expectedGiven;
    std::function<engine::Json(const Record&)> read;
};

// A curve is compared by its values at 0, 0.5 and 1.
inline engine::Json Samples(const engine::AnimationCurve& curve) {
    return engine::Json::array({curve.Evaluate(0.0f), curve.Evaluate(0.5f), curve.Evaluate(1.0f)});
}

// Builds the cases of one record family. Given values are distinct per field and exact in
// float, so a field read under another field's name shows up.
template <typename Record>
class FieldCases {
public:
    template <typename Get>
    FieldCases& Float(std::string path, float defaultValue, Get get) {
        const float given = 1000.0f + 0.25f * static_cast<float>(cases_.size());
        return Add(std::move(path), defaultValue, given, given,
                   [get](const Record& r) { return engine::Json(get(r)); });
    }
    template <typename Get>
    FieldCases& Int(std::string path, std::int32_t defaultValue, Get get) {
        const auto given = static_cast<std::int32_t>(1000 + cases_.size());
        return Add(std::move(path), defaultValue, given, given,
                   [get](const Record& r) { return engine::Json(get(r)); });
    }
    // defaultSamples: the default curve at 0, 0.5 and 1. The case writes a flat curve.
    template <typename Get>
    FieldCases& Curve(std::string path, std::vector<float> defaultSamples, Get get) {
        const float level = 1000.0f + 0.25f * static_cast<float>(cases_.size());
        const engine::Json given = {
            {"keys", {{0.0f, level, 0.0f, 0.0f}, {1.0f, level, 0.0f, 0.0f}}}};
        return Add(std::move(path), defaultSamples, given,
                   engine::Json::array({level, level, level}),
                   [get](const Record& r) { return Samples(get(r)); });
    }
    template <typename Get>
    FieldCases& Strings(std::string path, std::vector<std::string> defaultValue, Get get) {
        const std::vector<std::string> given = {"State" + std::to_string(cases_.size()), "Other"};
        return Add(std::move(path), defaultValue, given, given,
                   [get](const Record& r) { return engine::Json(get(r)); });
    }

    const std::vector<FieldCase<Record>>& Cases() const { return cases_; }

private:
    FieldCases& Add(std::string path, engine::Json defaultValue, engine::Json given,
                    engine::Json expectedGiven, std::function<engine::Json(const Record&)> read) {
        cases_.push_back({std::move(path), std::move(defaultValue), std::move(given),
                          std::move(expectedGiven), std::move(read)});
        return *this;
    }

    std::vector<FieldCase<Record>> cases_;
};

inline void SetAtPath(engine::Json& document, const std::string& path, const engine::Json& value) {
    engine::Json* node = &document;
    std::stringstream parts(path);
    std::string part;
    std::vector<std::string> keys;
    while (std::getline(parts, part, '/')) {
        keys.push_back(part);
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        node = &(*node)[keys[i]];
    }
    (*node)[keys.back()] = value;
}

// A new record holds every default. Then, twice, the JSON gives every other field (nested
// records given in part): the given fields take their values and the others, siblings in a
// nested record included, keep their defaults. The reads are strict, so a key the record
// does not know fails too.
template <typename Record>
void ExpectReadKeepsDefaultsAndTakesGivenFields(const FieldCases<Record>& table) {
    const auto& cases = table.Cases();
    const Record fresh{};
    for (const FieldCase<Record>& c : cases) {
        EXPECT_EQ(c.read(fresh), c.defaultValue) << "default of " << c.path;
    }
    for (std::size_t parity = 0; parity < 2; ++parity) {
        engine::Json document = engine::Json::object();
        for (std::size_t i = parity; i < cases.size(); i += 2) {
            SetAtPath(document, cases[i].path, cases[i].given);
        }
        Record record{};
        std::vector<std::string> problems;
        engine::ReadContext ctx("record", engine::ReadMode::Strict, &problems);
        engine::ReadRecord(document, record, ctx);
        EXPECT_THAT(problems, ::testing::IsEmpty());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const bool given = i % 2 == parity;
            EXPECT_EQ(cases[i].read(record), given ? cases[i].expectedGiven : cases[i].defaultValue)
                << cases[i].path << (given ? " given" : " left out");
        }
    }
}

}  // namespace game::record_test
