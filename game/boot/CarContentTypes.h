#pragma once

namespace game {

// Registers the car and level camera types content may name: the component types
// "CarColliderLink", "PlayerCarEntity", "EnemyCarEntity", "NpcCarEntity", "RacingNpcCarEntity"
// and "LevelCameraEntity" with the engine's ComponentRegistry, and the settings records
// "PlayerCarSetting", "EnemyCarSetting", "NpcCarSetting", "RacingNpcCarSetting" and
// "CameraSetting" with its RecordRegistry. Safe to call again.
void RegisterCarContentTypes();

}  // namespace game
