#pragma once

#include "game/kernel/SystemBase.h"

namespace game {

// Adds the game's own action to the developer console: "清空存档" clears the save data and quits.
class DebugConsoleSystem : public SpecificSystemBase<DebugConsoleSystem> {
public:
    static constexpr const char* kClearSaveDataAction = "清空存档";

    void OnEnable() override;
};

}  // namespace game
