/*
 * Passes the entity manager's calls for one instance on to the GameEntityLogic on the same game
 * object. A warm-up may come first and stores nothing but reserved room. The first init caches the
 * group and the logic, later inits of the reused instance replace only the id and the name, and
 * the recycle goes through the cached logic.
 */
#include "game/entity/GameEntity.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

void GameEntity::OnWarm(const std::string& entityAssetName) {
    entityAssetName_.reserve(entityAssetName.size());
    // Looked up afresh, because logic_ is not set until the first OnInit.
    GameEntityLogic* logic = GetGameObject().GetComponent<GameEntityLogic>();
    if (logic == nullptr) {
        return;
    }
    // What fails here fails again in the first init, which reports it with the entity's name.
    try {
        logic->OnWarm();
    } catch (const std::exception&) {
    }
}

void GameEntity::OnInit(std::int32_t entityId, const std::string& entityAssetName,
                        framework::IEntityGroup* entityGroup, bool isNewInstance, void* userData) {
    // Stored before the logic runs, so the warnings below can name the entity.
    entityAssetName_ = entityAssetName;
    id_ = entityId;
    if (!isNewInstance) {
        return;
    }
    entityGroup_ = entityGroup;
    logic_ = GetGameObject().GetComponent<GameEntityLogic>();
    if (logic_ == nullptr) {
        return;
    }
    // A broken logic must not stop the manager from finishing the show.
    try {
        logic_->InternalInit(userData);
    } catch (const std::exception& e) {
        engine::Log::Warning("实体 " + entityAssetName_ + " 初始化失败: " + e.what());
    } catch (...) {
        engine::Log::Warning("实体 " + entityAssetName_ + " 初始化失败");
    }
}

void GameEntity::OnRecycle() {
    if (logic_ != nullptr) {
        try {
            logic_->InternalRecycle();
        } catch (const std::exception& e) {
            engine::Log::Warning("实体 " + entityAssetName_ + " 回收失败: " + e.what());
        } catch (...) {
            engine::Log::Warning("实体 " + entityAssetName_ + " 回收失败");
        }
    }
    // Reached after a failed recycle too, since the handlers above swallow the exception.
    id_ = 0;
}

}  // namespace game
