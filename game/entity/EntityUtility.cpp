/*
 * Gives game code access to EntitySystem without checking that it exists: with no system, showing
 * yields -1 or a finished null task and hiding does nothing. ShowEntityAsync turns the system's
 * two callbacks into one task, which a failed or cancelled show ends with null.
 */
#include "game/entity/EntityUtility.h"

#include "engine/async/CompletionSource.h"
#include "game/entity/EntitySystem.h"

namespace game {
namespace {

engine::Task<GameEntityLogic*> Completed(GameEntityLogic* logic) {
    co_return logic;
}

}  // namespace

std::int32_t EntityUtility::ShowEntity(const std::string& entityAssetPath,
                                       const std::string& groupName,
                                       ShowCompleteCallback onShowComplete) {
    EntitySystem* system = EntitySystem::Get();
    if (system == nullptr) {
        return -1;
    }
    return system->ShowEntity(entityAssetPath, groupName, std::move(onShowComplete));
}

engine::Task<GameEntityLogic*> EntityUtility::ShowEntityAsync(const std::string& entityAssetPath,
                                                              const std::string& groupName,
                                                              ShowCompleteCallback onComplete) {
    EntitySystem* system = EntitySystem::Get();
    if (system == nullptr) {
        return Completed(nullptr);
    }
    // Both closures hold copies of the source, and whichever runs completes the task returned
    // below, so the copies must share one state.
    engine::CompletionSource<GameEntityLogic*> source;
    // An error thrown here reaches the caller directly rather than through the task, since this
    // function is not a coroutine.
    system->ShowEntity(
        entityAssetPath, groupName,
        [source, onComplete = std::move(onComplete)](GameEntityLogic* logic) mutable {
            // Keep the callback: the awaiting caller resumes inside TrySetResult and may end
            // whatever owns this closure.
            ShowCompleteCallback then = std::move(onComplete);
            source.TrySetResult(logic);
            if (then) {
                then(logic);
            }
        },
        [source]() mutable { source.TrySetResult(nullptr); });
    return source.GetTask();
}

void EntityUtility::HideEntity(std::int32_t entityId) {
    // Real ids start at 1, so the -1 from a ShowEntity without a system can be passed here without
    // effect.
    if (entityId <= 0) {
        return;
    }
    if (EntitySystem* system = EntitySystem::Get()) {
        system->HideEntity(entityId);
    }
}

void EntityUtility::HideEntity(GameEntityLogic* entity) {
    if (EntitySystem* system = EntitySystem::Get()) {
        system->HideEntity(entity);
    }
}

void EntityUtility::TryStopEntityLoading(std::int32_t entityId) {
    EntitySystem* system = EntitySystem::Get();
    // Only a request still loading is cancelled; an entity already shown stays.
    if (system != nullptr && system->IsEntityLoading(entityId)) {
        system->HideEntity(entityId);
    }
}

}  // namespace game
