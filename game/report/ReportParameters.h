#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The parameters of one event: texts by key, in the order they were added. The services take
// a dictionary, so a key may appear once only.
class ReportParameters {
public:
    using Entry = std::pair<std::string, std::string>;

    // Throws std::invalid_argument naming the key when it is already there.
    void Add(std::string key, std::string value);
    void Clear() { entries_.clear(); }

    // The value of the key, or null.
    const std::string* Find(std::string_view key) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    bool operator==(const ReportParameters&) const = default;

private:
    std::vector<Entry> entries_;
};

// The texts of parameter values. Integers are decimal; floats take their shortest text that
// reads back as the same float ("1.5", "0.1"), whatever the locale, as the services have
// always been sent them.
struct ReportText {
    static std::string Integer(std::int64_t value);
    static std::string Float(float value);
    // Whole seconds with the "0.00" pattern: 125 is "125.00".
    static std::string Seconds(std::uint32_t seconds);

    ReportText() = delete;
};

}  // namespace game
