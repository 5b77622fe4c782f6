/*
 * Plays a burst of flying item copies, using a coroutine for the launches, one tween per item for
 * the flight and a pool for the copies. PlayAnimation drops the old burst and starts the
 * coroutine; each launch takes a copy from the pool, and its tween returns it on landing. Complete
 * can cut this short at any point, and Dispose and Abandon both build on it. The tweens carry
 * their item as target, which is how a release finds and kills them.
 */
#include "game/ui/widgets/BurstItemAnimator.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/assets/ObjectCloner.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/widgets/CubicBezierPath.h"
#include "game/ui/widgets/UIRectUtility.h"
#include "game/utility/CommonUtility.h"

namespace game {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Called from the initialiser list, so a null template throws before the pool is built.
engine::GameObject* RequireTemplate(engine::GameObject* itemTemplate) {
    if (itemTemplate == nullptr) {
        throw GameLogicException("BurstItemAnimator 没有设置动画物体模板");
    }
    return itemTemplate;
}

// A UI item is laid out by its rect; anything else by its transform.
void PlaceAt(engine::GameObject& item, const engine::Vector3& position) {
    if (auto* rect = item.GetComponent<engine::RectTransform>()) {
        UIRectUtility::SetPivotWorldPosition(*rect, position);
    } else {
        item.GetTransform().SetPosition(position);
    }
}

engine::Vector3 InDisc(const engine::Vector3& centre, float radius) {
    const engine::Vector2 offset = engine::Random::InsideUnitCircle() * radius;
    return centre + engine::Vector3(offset.x, offset.y, 0.0f);
}

// The point lies on the circle itself, not inside it, and keeps the centre's z.
engine::Vector3 AtRandomAngle(const engine::Vector3& centre, float distance) {
    const float angle = engine::Random::Range(0.0f, kTwoPi);
    return centre + engine::Vector3(std::cos(angle), std::sin(angle), 0.0f) * distance;
}

}  // namespace

// The pool's four callbacks create, take out, take back and destroy a copy. They capture this, so
// the animator must stay at one address.
BurstItemAnimator::BurstItemAnimator(engine::GameObject* itemTemplate)
    : itemTemplate_(RequireTemplate(itemTemplate)),
      itemPool_(
          [this] {
              return engine::ObjectCloner::Clone(*itemTemplate_,
                                                 itemTemplate_->GetTransform().Parent());
          },
          [](engine::GameObject* item) { item->SetActive(true); },
          [this](engine::GameObject* item) {
              // An item sent back in mid-flight would otherwise still be moved by its old tween
              // after being reused.
              engine::TweenManager::Instance().KillTarget(item);
              if (!abandoned_) {
                  item->SetActive(false);
              }
          },
          [this](engine::GameObject* item) {
              if (!abandoned_) {
                  engine::GameObject::Destroy(item);
              }
          }) {
    itemTemplate_->SetActive(false);
}

BurstItemAnimator::~BurstItemAnimator() {
    Dispose();
}

void BurstItemAnimator::PlayAnimation(int spawnCount, const engine::Vector3& startPosition,
                                      float randomStartRange, float startControlPointRange,
                                      const engine::Vector3& endPosition, float randomEndRange,
                                      float endControlPointRange, float eachBurstAnimTime,
                                      float burstInterval, Callback onComplete,
                                      Callback onEachItemMoveComplete) {
    if (abandoned_) {
        return;
    }
    // Has to come before the new state is set, because it marks the animation complete and clears
    // the stored completion.
    Complete(false);
    isAnimationComplete_ = false;
    onAnimationComplete_ = std::move(onComplete);
    cor_ = CommonUtility::StartCoroutine(Burst(spawnCount, startPosition, randomStartRange,
                                               startControlPointRange, endPosition, randomEndRange,
                                               endControlPointRange, eachBurstAnimTime,
                                               burstInterval, std::move(onEachItemMoveComplete)));
}

// Points and callback are taken by value because the coroutine outlives the PlayAnimation call
// that passed them. Three items 0.1 seconds apart with a flight of 0.5 launch at 0, 0.1 and 0.2,
// and the completion runs at about 0.7. With a count of 0 nothing flies, but the completion still
// comes after one flight time.
engine::Routine BurstItemAnimator::Burst(int spawnCount, engine::Vector3 startPosition,
                                         float randomStartRange, float startControlPointRange,
                                         engine::Vector3 endPosition, float randomEndRange,
                                         float endControlPointRange, float eachBurstAnimTime,
                                         float burstInterval, Callback onEachItemMoveComplete) {
    for (int i = 0; i < spawnCount; ++i) {
        const engine::Vector3 start = InDisc(startPosition, randomStartRange);
        const engine::Vector3 end = InDisc(endPosition, randomEndRange);
        const engine::Vector3 control1 = AtRandomAngle(start, startControlPointRange);
        const engine::Vector3 control2 = AtRandomAngle(end, endControlPointRange);
        Fly(itemPool_.Spawn(), start, control1, control2, end, eachBurstAnimTime,
            onEachItemMoveComplete);
        if (i + 1 < spawnCount) {
            co_yield engine::Routine::WaitForSecondsRealtime{burstInterval};
        }
    }
    // The last item lands now.
    co_yield engine::Routine::WaitForSecondsRealtime{eachBurstAnimTime};
    isAnimationComplete_ = true;
    // Dropped before the completion runs: a PlayAnimation called from there goes through Complete,
    // which would otherwise stop the very routine that is still executing.
    cor_ = {};
    // Taken out first: the completion may start the next burst.
    Callback onComplete = std::exchange(onAnimationComplete_, nullptr);
    if (onComplete) {
        onComplete();
    }
}

void BurstItemAnimator::Fly(engine::GameObject* item, const engine::Vector3& start,
                            const engine::Vector3& control1, const engine::Vector3& control2,
                            const engine::Vector3& end, float seconds, const Callback& onArrived) {
    // A reused copy still sits where it last landed, so it is moved before the tween's first step.
    PlaceAt(*item, start);
    auto path = std::make_shared<const CubicBezierPath>(start, control1, control2, end);
    auto progress = std::make_shared<float>(0.0f);
    // The tween runs a share from 0 to 1, held in shared storage because the getter and setter
    // outlive this call. InOutCubic gives 4 * 0.25^3 = 0.0625 at a quarter of the time and 0.5 at
    // half, so items start and land slowly.
    engine::Tweens::To([progress] { return *progress; },
                       [progress, path, item](float share) {
                           *progress = share;
                           PlaceAt(*item, path->Evaluate(share));
                       },
                       1.0f, seconds)
        .SetEase(engine::Ease::InOutCubic)
        .SetUpdate(true)
        .SetTarget(item)
        .OnComplete([this, item, onArrived] {
            // Released first, so the copy is already back in the pool when the arrival callback
            // runs.
            itemPool_.Release(item);
            if (onArrived) {
                onArrived();
            }
        });
}

void BurstItemAnimator::Complete(bool callCompleteCallback) {
    isAnimationComplete_ = true;
    // The coroutine stops before the items are released, so no further item is launched from the
    // dropped burst.
    CommonUtility::StopCoroutine(std::exchange(cor_, {}));
    itemPool_.ReleaseAllObtainedObjects();
    // Emptying the member first means a second call finds nothing to run, and the callback may
    // start a new burst.
    Callback onComplete = std::exchange(onAnimationComplete_, nullptr);
    if (callCompleteCallback && onComplete) {
        onComplete();
    }
}

void BurstItemAnimator::Dispose() {
    Complete(false);
    itemPool_.Dispose();
}

void BurstItemAnimator::Abandon() {
    // Must be set before the calls below: the pool's callbacks check it and then neither
    // deactivate nor destroy an item. Their tweens are still killed, so none goes on moving an
    // item that is gone.
    abandoned_ = true;
    // Tweens are found by their target's address alone, so a gone item is no danger here.
    Complete(false);
    itemPool_.Dispose();
}

}  // namespace game
