#include "game/report/ReportParameters.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace game {

void ReportParameters::Add(std::string_view key, std::string_view value) {
    if (Find(key) != nullptr) {
        throw std::invalid_argument("the report parameter \"" + std::string(key) +
                                    "\" is already set");
    }
    if (size_ < entries_.size()) {
        entries_[size_].first.assign(key);
        entries_[size_].second.assign(value);
    } else {
        entries_.emplace_back(std::string(key), std::string(value));
    }
    ++size_;
}

const std::string* ReportParameters::Find(std::string_view key) const {
    for (const Entry& entry : Entries()) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::string ReportText::Integer(std::int64_t value) {
    return std::to_string(value);
}

std::string ReportText::Float(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string ReportText::Seconds(std::uint32_t seconds) {
    // The saved play time is whole seconds, so the two decimals are always zero; writing them
    // as text keeps the pattern exact without a float on the way.
    return std::to_string(seconds) + ".00";
}

}  // namespace game
