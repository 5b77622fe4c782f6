#pragma once

#include "engine/async/Task.h"

namespace game {

// The steps of the game's start-up, each an awaitable that completes when its work is done.
class GameStartUtility {
public:
    // Prepares the asset loader: at once in editor resource mode, otherwise it asks the
    // framework's resource service and waits (checking once per frame) for its callback.
    static engine::Task<> InitResourceAsync();
    // Reads the data tables "Level", "UpgradePrice" and "Task", one after the other: load
    // "Table/<name>.bytes", parse it, unload it. A missing table fails with "无法载入" + path.
    static engine::Task<> LoadTables();

private:
    GameStartUtility() = delete;
};

}  // namespace game
