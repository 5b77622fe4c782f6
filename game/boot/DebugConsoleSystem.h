#pragma once

#include "game/kernel/SystemBase.h"

namespace game {

// Adds the game's own actions to the developer console: "清空存档" clears the save data and
// quits; "打开评价窗口" opens the rating window, which no game flow opens yet, once the screens of
// the level have settled, so it lies over them; "切换静音" flips the save's isMute, heard at once.
class DebugConsoleSystem : public SpecificSystemBase<DebugConsoleSystem> {
public:
    static constexpr const char* kClearSaveDataAction = "清空存档";
    static constexpr const char* kOpenAppScoreFormAction = "打开评价窗口";
    static constexpr const char* kToggleMuteAction = "切换静音";

    void OnEnable() override;
};

}  // namespace game
