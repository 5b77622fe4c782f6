#pragma once

#include "engine/routine/Routine.h"
#include "game/kernel/SystemBase.h"

namespace engine {
class GameObject;
class RoutineRunner;
}  // namespace engine

namespace game {

// Runs timed routines that belong to no screen or entity: they live on an object of their own
// in the start scene, so closing a form or unloading a level never cuts them short. Game code
// reaches it through CommonUtility::StartCoroutine and CommonUtility::StopCoroutine.
class CoroutineSystem : public SpecificSystemBase<CoroutineSystem> {
public:
    CoroutineSystem() = default;
    ~CoroutineSystem() override;

    // Creates the "CoroutineRoot" object with its routine runner.
    void OnEnable() override;
    // Stops every routine and destroys "CoroutineRoot".
    void OnDisable() override;

    // The routine's handle, or the null handle (and nothing runs) when the routine is invalid
    // or the runner is gone.
    engine::RoutineHandle StartCoroutine(engine::Routine routine);
    // Nothing for a null handle or once the runner is gone.
    void StopCoroutine(engine::RoutineHandle routine);

    engine::GameObject* CoroutineRoot() const { return coroutineRoot; }
    engine::RoutineRunner* CoroutineHelper() const { return coroutineHelper; }

private:
    friend class CoroutineRootRunner;

    void DestroyRoot();

    // Both null before OnEnable, after OnDisable and once something else destroyed the root.
    engine::GameObject* coroutineRoot = nullptr;
    engine::RoutineRunner* coroutineHelper = nullptr;
};

}  // namespace game
