#pragma once

#include <functional>

#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "game/kernel/SimpleObjectPool.h"

namespace engine {
class GameObject;
}

namespace game {

// Flies copies of an item (a coin) from one point to another in a burst: one after another,
// each from a spot scattered around the start to a spot scattered around the end, along its
// own randomly bent curve. Positions are in the UI's world (screen pixels for screen-space
// UI, see UIRectUtility); the burst runs on real time, so it also plays while the game clock
// stands still. The copies are made under the template's parent as they are first needed and
// reused from a pool after that.
class BurstItemAnimator {
public:
    using Callback = std::function<void()>;

    // The template is hidden and stays the animator's; throws GameLogicException for null.
    explicit BurstItemAnimator(engine::GameObject* itemTemplate);
    // Disposes of the copies.
    ~BurstItemAnimator();
    BurstItemAnimator(const BurstItemAnimator&) = delete;
    BurstItemAnimator& operator=(const BurstItemAnimator&) = delete;

    // Drops a burst still running (without its completion) and starts a new one: spawnCount
    // items, burstInterval real seconds apart, each flying eachBurstAnimTime real seconds.
    // The ranges scatter the start and end points (inside a disc of that radius) and push the
    // curve's control points out from them (by exactly that distance), in world units.
    // onComplete runs once the last item has landed; onEachItemMoveComplete, when given, as
    // each one lands.
    void PlayAnimation(int spawnCount, const engine::Vector3& startPosition, float randomStartRange,
                       float startControlPointRange, const engine::Vector3& endPosition,
                       float randomEndRange, float endControlPointRange, float eachBurstAnimTime,
                       float burstInterval, Callback onComplete,
                       Callback onEachItemMoveComplete = nullptr);
    // Ends the burst now: every item goes back to the pool; the completion runs only when
    // asked for (and only once).
    void Complete(bool callCompleteCallback);
    // Complete without the completion, then destroys every copy.
    void Dispose();
    // For an owner whose copies are gone already (a form being destroyed loses its children
    // first): forgets the burst and every copy without touching them. The animator plays
    // nothing after this.
    void Abandon();
    bool IsAnimationComplete() const { return isAnimationComplete_; }

    engine::GameObject* ItemTemplate() const { return itemTemplate_; }
    const SimpleObjectPool<engine::GameObject*>& ItemPool() const { return itemPool_; }

private:
    engine::Routine Burst(int spawnCount, engine::Vector3 startPosition, float randomStartRange,
                          float startControlPointRange, engine::Vector3 endPosition,
                          float randomEndRange, float endControlPointRange, float eachBurstAnimTime,
                          float burstInterval, Callback onEachItemMoveComplete);
    void Fly(engine::GameObject* item, const engine::Vector3& start,
             const engine::Vector3& control1, const engine::Vector3& control2,
             const engine::Vector3& end, float seconds, const Callback& onArrived);

    engine::GameObject* itemTemplate_;
    SimpleObjectPool<engine::GameObject*> itemPool_;
    engine::RoutineHandle cor_;
    Callback onAnimationComplete_;
    bool isAnimationComplete_ = true;
    bool abandoned_ = false;
};

}  // namespace game
