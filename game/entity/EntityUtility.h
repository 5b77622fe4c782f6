#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

// The static front of EntitySystem. Every member looks the system up first and does nothing
// (or returns -1, or completes with null) when there is none: before start-up has made it
// or after shutdown.
class EntityUtility {
public:
    using ShowCompleteCallback = std::function<void(GameEntityLogic*)>;

    // The new entity id, or -1.
    static std::int32_t ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                                   ShowCompleteCallback onShowComplete);

    // Completes with the shown entity's logic, inside the manager's completion and before
    // onComplete (which may be empty) runs with the same logic. A show that fails (a missing
    // or broken template) or is cancelled completes with null; the manager has logged why,
    // naming the template path, and onComplete is not called.
    static engine::Task<GameEntityLogic*> ShowEntityAsync(const std::string& entityAssetPath,
                                                          const std::string& groupName,
                                                          ShowCompleteCallback onComplete);
    // The same, converted to T; null when the shown logic is not a T.
    template <typename T>
    static engine::Task<T*> ShowEntityAsync(const std::string& entityAssetPath,
                                            const std::string& groupName,
                                            std::function<void(T*)> onComplete) {
        ShowCompleteCallback untyped;
        if (onComplete) {
            untyped = [onComplete = std::move(onComplete)](GameEntityLogic* logic) {
                onComplete(dynamic_cast<T*>(logic));
            };
        }
        return Convert<T>(ShowEntityAsync(entityAssetPath, groupName, std::move(untyped)));
    }

    // Nothing for ids of 0 and below.
    static void HideEntity(std::int32_t entityId);
    static void HideEntity(GameEntityLogic* entity);
    // Cancels the show of an entity that is still loading; a shown one is left alone.
    static void TryStopEntityLoading(std::int32_t entityId);

private:
    template <typename T>
    static engine::Task<T*> Convert(engine::Task<GameEntityLogic*> shown) {
        GameEntityLogic* logic = co_await std::move(shown);
        co_return dynamic_cast<T*>(logic);
    }
};

}  // namespace game
