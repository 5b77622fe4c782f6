#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The parameters of one event: texts by key, in the order they were added. The services take
// a dictionary, so a key may appear once only. Clearing keeps the texts' storage, so an event
// written like an earlier one allocates nothing.
class ReportParameters {
public:
    using Entry = std::pair<std::string, std::string>;

    // Throws std::invalid_argument naming the key when it is already there.
    void Add(std::string_view key, std::string_view value);
    void Clear() { size_ = 0; }

    // The value of the key, or null.
    const std::string* Find(std::string_view key) const;
    std::span<const Entry> Entries() const { return {entries_.data(), size_}; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    bool operator==(const ReportParameters& other) const {
        const std::span<const Entry> mine = Entries();
        const std::span<const Entry> theirs = other.Entries();
        return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end());
    }

private:
    // The first size_ entries are the parameters; the rest keep storage for later ones.
    std::vector<Entry> entries_;
    std::size_t size_ = 0;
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
