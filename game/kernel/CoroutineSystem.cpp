#include "game/kernel/CoroutineSystem.h"

#include <utility>

#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

// The runner on "CoroutineRoot". It tells the system when the object goes, so that the system
// never holds a freed runner, whoever destroyed the object.
class CoroutineRootRunner final : public engine::RoutineRunner {
protected:
    void OnDestroy() override {
        RoutineRunner::OnDestroy();
        // Only a registered system can hold this runner: one that was removed or freed has
        // already let go of it.
        CoroutineSystem* system = CoroutineSystem::Get();
        if (system != nullptr && system->coroutineHelper == this) {
            system->coroutineHelper = nullptr;
            system->coroutineRoot = nullptr;
        }
    }
};

CoroutineSystem::~CoroutineSystem() {
    // A quitting application frees systems without disabling them.
    DestroyRoot();
}

void CoroutineSystem::OnEnable() {
    SystemBase::OnEnable();
    if (coroutineRoot != nullptr) {
        return;
    }
    // The start scene outlives every level scene, so the routines do too.
    coroutineRoot =
        engine::GameObject::Create("CoroutineRoot", &engine::World::Instance().StartScene());
    coroutineHelper = coroutineRoot->AddComponent<CoroutineRootRunner>();
}

void CoroutineSystem::OnDisable() {
    SystemBase::OnDisable();
    DestroyRoot();
}

engine::RoutineHandle CoroutineSystem::StartCoroutine(engine::Routine routine) {
    // A root that is being destroyed counts as gone already.
    if (!routine.IsValid() || coroutineHelper == nullptr || coroutineHelper->IsDestroying()) {
        return {};
    }
    return coroutineHelper->StartRoutine(std::move(routine));
}

void CoroutineSystem::StopCoroutine(engine::RoutineHandle routine) {
    if (routine && coroutineHelper != nullptr) {
        coroutineHelper->StopRoutine(routine);
    }
}

void CoroutineSystem::DestroyRoot() {
    // The object itself goes at the end of the frame; its routines stop now.
    if (coroutineHelper != nullptr) {
        coroutineHelper->StopAllRoutines();
    }
    engine::GameObject::Destroy(std::exchange(coroutineRoot, nullptr));
    coroutineHelper = nullptr;
}

}  // namespace game
