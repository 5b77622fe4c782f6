#pragma once

#include "engine/async/Task.h"
#include "game/data/PersistenceData.h"

namespace engine {
class GameObject;
}

namespace game {

// The steps of the game's start-up, each an awaitable that completes when its work is done.
// An error in any step ends the chain; the start-up node's caller reports it.
class GameStartUtility {
public:
    // The whole chain: resources, save data, variant, then groups, settings, tables, systems
    // and the first screens.
    static engine::Task<> StartLoadAsync();
    // Prepares the asset loader: at once in editor resource mode, otherwise it asks the
    // framework's resource service and waits (checking once per frame) for its callback.
    static engine::Task<> InitResourceAsync();
    // The four entity groups, the seven UI groups, the settings, the tables (the save data is
    // then held to their limits), the global systems in their update order, the UI camera, the
    // black fade screen and the grey material.
    static engine::Task<> GameStartUpAsync();
    // Puts the UI camera (kUICameraPath) into the start scene, where it stays for the whole
    // run, and gives it to the UI system. It must come before any form opens (forms draw with
    // it) and before any level's main camera is enabled (which stacks it). A missing template
    // fails with "无法载入" + path. Returns the camera's object.
    static engine::Task<engine::GameObject*> CreateUICameraAsync();
    static constexpr const char* kUICameraPath = "UI/UICamera.prefab";
    // Reads the data tables "Level", "UpgradePrice" and "Task", one after the other: load
    // "Table/<name>.bytes", parse it, unload it. A missing table fails with "无法载入" + path.
    static engine::Task<> LoadTables();
    // What the loaded tables and settings allow the save data to hold: upgrade levels up to
    // one past the upgrade price table's last id, and the quality setting's levels. A limit
    // whose table or setting is not loaded is left unknown.
    static PersistenceData::ContentLimits SaveDataLimits();

private:
    GameStartUtility() = delete;
};

}  // namespace game
