#pragma once

#include <optional>
#include <string_view>

namespace game {

// How an evaluation task is rated; TaskTable names the member as text.
enum class PlayerTaskRateType {
    None = 0,
    // Met when the level pass time is below the task value in seconds.
    PassTime = 1,
};

// The member with exactly this name, or nothing: the table text must match case and all.
constexpr std::optional<PlayerTaskRateType> ParsePlayerTaskRateType(std::string_view name) {
    if (name == "None") {
        return PlayerTaskRateType::None;
    }
    if (name == "PassTime") {
        return PlayerTaskRateType::PassTime;
    }
    return std::nullopt;
}

}  // namespace game
