#pragma once

#include <functional>
#include <tuple>

#include "engine/assets/Record.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace game {

// A part of a screen that slides in from off screen and back out again: the root moves
// between two marker rects of the layout, the point it shows at and the point it hides at.
// The moves run on game time.
class MoveInAndOutPanel : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    // Seconds.
    static constexpr float kDefaultMoveTime = 1.0f;

    // Puts the root at the outside point and slides it to the inside point in moveInTime
    // seconds; onComplete runs on arrival. A move under way is dropped.
    void MoveIn(Callback onComplete);
    // Slides the root from where it is to the outside point in moveOutTime seconds.
    void MoveOut(Callback onComplete);
    bool IsMoving() const { return isMoving_; }

    engine::RectTransform* RootTransform() const { return rootTransform_; }
    engine::RectTransform* InsidePoint() const { return insidePoint_; }
    engine::RectTransform* OutsidePoint() const { return outsidePoint_; }
    float MoveInTime() const { return moveInTime_; }
    engine::Ease MoveInEaseType() const { return moveInEaseType_; }
    float MoveOutTime() const { return moveOutTime_; }
    engine::Ease MoveOutEaseType() const { return moveOutEaseType_; }

    static constexpr auto Fields() {
        using S = MoveInAndOutPanel;
        return std::make_tuple(engine::Field("rootTransform", &S::rootTransform_),
                               engine::Field("insidePoint", &S::insidePoint_),
                               engine::Field("outsidePoint", &S::outsidePoint_),
                               engine::Field("moveInTime", &S::moveInTime_),
                               engine::Field("moveInEaseType", &S::moveInEaseType_),
                               engine::Field("moveOutTime", &S::moveOutTime_),
                               engine::Field("moveOutEaseType", &S::moveOutEaseType_));
    }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The root's anchored position that puts it on the marker; the current one without a
    // marker or when the marker is not on screen.
    engine::Vector2 AnchoredPositionOf(const engine::RectTransform* marker) const;
    void MoveTo(const engine::Vector2& target, float seconds, engine::Ease ease,
                Callback onComplete);

    engine::RectTransform* rootTransform_ = nullptr;
    engine::RectTransform* insidePoint_ = nullptr;
    engine::RectTransform* outsidePoint_ = nullptr;
    // Seconds of game time for each way.
    float moveInTime_ = kDefaultMoveTime;
    engine::Ease moveInEaseType_ = engine::Ease::OutCubic;
    float moveOutTime_ = kDefaultMoveTime;
    engine::Ease moveOutEaseType_ = engine::Ease::InCubic;
    bool isMoving_ = false;
    engine::TweenHandle move_;
};

}  // namespace game
