/*
 * Plays the game through synthetic pointer events. Each update either continues a drag already
 * under way or asks for the most urgent thing to do, waits out a random reaction time and then
 * taps or starts a new drag. Wants are worked out afresh from the forms and the running node, so
 * little state is carried over: the pending want, its timers and the drag. Taps and drags share
 * one pointer id, so they must not overlap; the drag branch at the top of the update keeps them
 * apart.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/car/CarControlInput.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/PlayerCarSetting.h"
#include "game/kernel/GameLayer.h"
#include "game/level/BeforeStartUpgradePropertiesNode.h"
#include "game/level/LevelRacingBaseNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/road/RoadSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/ControlForm.h"
#include "game/ui/forms/EvaluationForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/NoviceGuideForm.h"
#include "game/ui/forms/PlayerPropertyUpgradeButton.h"

namespace app {

namespace {

// While one of these is open it outranks every other want, because Decide tests it first.
bool HintPopupOpen() {
    using game::UIFormType;
    return game::UIUtility::IsFormOpened(UIFormType::TipsPopupForm()) ||
           game::UIUtility::IsFormOpened(UIFormType::TutorialPopupForm()) ||
           game::UIUtility::IsFormOpened(UIFormType::ObstaclePopupForm());
}

// Null when the running node is of another type, which Decide uses to tell the stages of the game
// apart.
game::BeforeStartUpgradePropertiesNode* UpgradeNode() {
    return dynamic_cast<game::BeforeStartUpgradePropertiesNode*>(
        game::GameProcedure::RunningNode());
}

// A card that takes a tap now, at the centre of its rect.
bool PressablePoint(const engine::Button* button, engine::Vector2& point) {
    // The point is written only on success, so callers must check the result before using it.
    if (button == nullptr || !button->IsInteractable()) {
        return false;
    }
    const auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr || !rect->IsOnScreen()) {
        return false;
    }
    const engine::Rect screen = rect->ScreenRect();
    // A rect at (100, 200) with size (80, 40) gives (140, 220).
    point = screen.Position() + screen.Size() * 0.5f;
    return true;
}

game::LevelRacingBaseNode* RacingNode() {
    return dynamic_cast<game::LevelRacingBaseNode*>(game::GameProcedure::RunningNode());
}

game::PlayerCarEntity* PlayerCar() {
    const game::LevelCarSystem* cars = game::LevelCarSystem::Get();
    return cars != nullptr ? cars->PlayerCar() : nullptr;
}

// The nearest hit of a box the size of a car swept down the lane, or infinity.
float NearestAlongLane(const engine::Vector3& from, std::uint32_t mask,
                       engine::QueryTriggerInteraction triggers) {
    // The hits are not assumed to come sorted, so the loop takes the minimum of the count
    // returned. With no hits the result stays infinity, which the lane scoring reads as a clear
    // lane.
    std::array<engine::RaycastHit, 8> hits{};
    const int count = engine::Physics::BoxCastNonAlloc(
        from, engine::Vector3(0.9f, 0.5f, 0.5f), engine::Vector3(0.0f, 0.0f, 1.0f), hits,
        engine::Quat::Identity(), AutopilotLanes::kLookahead, mask, triggers);
    float nearest = LaneView::kNothing;
    for (int i = 0; i < count; ++i) {
        nearest = std::min(nearest, hits[static_cast<std::size_t>(i)].distance);
    }
    return nearest;
}

}  // namespace

Autopilot::Autopilot(std::uint32_t seed) : random_(seed) {}

// Draws from the seeded generator, so the pauses depend on the seed and on how many draws came
// before.
float Autopilot::Reaction() {
    std::uniform_real_distribution<float> reaction(kMinReaction, kMaxReaction);
    return reaction(random_);
}

// Unscaled time keeps the reaction times in real seconds when the game runs in slow motion.
void Autopilot::UpdateThisFrame() {
    Update(engine::Time::UnscaledDeltaTime(), engine::Screen::Width(), engine::Screen::Height());
}

void Autopilot::Update(float unscaledDeltaTime, int screenWidth, int screenHeight) {
    // A running drag owns the pointer until its release. Nothing is decided meanwhile, and the
    // reaction, decision and pop-up timers stand still.
    if (dragging_) {
        AdvanceDrag();
        return;
    }
    const Want want = Decide(unscaledDeltaTime);
    if (want != pending_) {
        // Something new to do: a person notices it only after a moment.
        pending_ = want;
        // Steering starts without a pause because the decision timer and the wait set after each
        // drag already pace it.
        wait_ = want == Want::Steer ? 0.0f : Reaction();
    }
    // The pending want is now Nothing as well, so a want that vanishes and comes back gets a fresh
    // reaction time.
    if (want == Want::Nothing) {
        return;
    }
    wait_ -= unscaledDeltaTime;
    if (wait_ > 0.0f) {
        return;
    }
    const engine::Vector2 centre(screenWidth * 0.5f, screenHeight * 0.5f);
    switch (want) {
        case Want::TapPopup:
            Tap(centre);
            // Clearing the pending want makes the same want count as new on the next frame. If the
            // pop-up is still open, the next tap therefore comes after another reaction time, not
            // on every frame. The other tapping cases rely on this too.
            pending_ = Want::Nothing;
            break;
        case Want::TapGuide:
        case Want::BuyUpgrade: {
            // Looked up again after the pause: the screen may have moved on.
            engine::Vector2 point;
            // The cheapest card is chosen again here, so it may differ from the one that raised
            // the want. If no card can be pressed any more, there is no tap and the purchase count
            // stays as it is.
            if (want == Want::TapGuide ? GuideCardPoint(point) : AffordableCardPoint(point)) {
                Tap(point);
                ++purchases_;
            }
            pending_ = Want::Nothing;
            break;
        }
        case Want::CollectReward: {
            engine::Vector2 point;
            if (RewardButtonPoint(point)) {
                Tap(point);
                ++rewardTaps_;
            }
            pending_ = Want::Nothing;
            break;
        }
        case Want::StartFromHome: {
            engine::Vector2 point;
            // When no open spot is found the want is dropped and tried again after a new reaction
            // time.
            if (OpenRoadPoint(screenWidth, screenHeight, point)) {
                Tap(point);
            }
            pending_ = Want::Nothing;
            break;
        }
        case Want::FirstTouch:
            Tap(engine::Vector2(screenWidth * 0.5f, screenHeight * 0.3f));
            pending_ = Want::Nothing;
            break;
        case Want::Steer:
            // Runs down only once the wait is over. At 60 frames a second the lanes are judged
            // about every 12 frames.
            decisionTimer_ -= unscaledDeltaTime;
            if (decisionTimer_ <= 0.0f) {
                decisionTimer_ = kDecisionInterval;
                if (PlanSteering(screenWidth, screenHeight)) {
                    // Half a reaction time, 0.125 to 0.3 seconds, has to pass after the drag ends
                    // before the decision timer runs again.
                    wait_ = Reaction() * 0.5f;
                }
            }
            break;
        case Want::Nothing:
            break;
    }
}

// The order of the tests is the priority: pop-up, guide card, reward, home screen, race. Call it
// once per frame, since it also advances the pop-up clock.
Autopilot::Want Autopilot::Decide(float unscaledDeltaTime) {
    if (HintPopupOpen()) {
        popupOpenSeconds_ += unscaledDeltaTime;
        // Returning Nothing while the pop-up is being read holds back everything below it. With
        // the reaction time added, the first tap comes about 3.45 to 3.8 seconds after the pop-up
        // is first seen.
        return popupOpenSeconds_ >= kPopupReadSeconds ? Want::TapPopup : Want::Nothing;
    }
    popupOpenSeconds_ = 0.0f;
    engine::Vector2 point;
    if (GuideCardPoint(point)) {
        return Want::TapGuide;
    }
    if (RewardButtonPoint(point)) {
        return Want::CollectReward;
    }
    if (const game::BeforeStartUpgradePropertiesNode* upgrade = UpgradeNode()) {
        const auto* home = game::UIUtility::GetForm<game::HomeForm>(game::UIFormType::HomeForm());
        // The home screen's cards and the start both wait for its opening animation.
        if (home == nullptr || !home->OpenAnimComplete()) {
            return Want::Nothing;
        }
        // Tested before the start, so the race begins only when no pressable card is affordable.
        if (AffordableCardPoint(point)) {
            return Want::BuyUpgrade;
        }
        return upgrade->WaitingForTouch() ? Want::StartFromHome : Want::Nothing;
    }
    game::LevelRacingBaseNode* racing = RacingNode();
    if (racing == nullptr) {
        return Want::Nothing;
    }
    // Asked for again until the node reports the touch as handled; steering waits for that.
    if (!racing->FirstTouchHandled()) {
        return Want::FirstTouch;
    }
    return PlayerCar() != nullptr ? Want::Steer : Want::Nothing;
}

// Fills one view per lane, lets ChooseLane pick, and turns the sideways distance to that lane into
// a drag. It only presses the pointer; AdvanceDrag does the moving and the release on later
// frames. True means a drag has begun.
bool Autopilot::PlanSteering(int screenWidth, int screenHeight) {
    game::PlayerCarEntity* car = PlayerCar();
    const game::RoadSystem* road = game::RoadSystem::Get();
    if (car == nullptr || road == nullptr) {
        return false;
    }
    auto* input = car->GetComponent<game::CarControlInput>(game::CarControlInput::UniqueId());
    const std::vector<float>& centres = road->RoadLaneCenterPositionXArray();
    // The lane array has eight fixed slots, so a road with more lanes is refused before the loop
    // could write past its end. An empty road would leave no centre to steer for.
    if (input == nullptr || centres.empty() || centres.size() > lanes_.size()) {
        return false;
    }
    const engine::Vector3 position = car->CachedTransform()->Position();
    // The sweeps start 2.6 units ahead of the car's position, and the distances count from there.
    const float front = position.z + 2.6f;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const engine::Vector3 from(centres[i], 0.7f, front);
        LaneView& lane = lanes_[i];
        lane.obstacleAhead = NearestAlongLane(from,
                                              game::GameLayerMask::StaticRoadObstacle |
                                                  game::GameLayerMask::DynamicRoadObstacle |
                                                  game::GameLayerMask::NpcCar,
                                              engine::QueryTriggerInteraction::Ignore);
        // Boost areas are swept with triggers included; the obstacle and enemy sweeps ignore
        // triggers.
        lane.boostAhead = NearestAlongLane(from, game::GameLayerMask::AccelerationArea,
                                           engine::QueryTriggerInteraction::Collide);
        lane.targetAhead = NearestAlongLane(from, game::GameLayerMask::EnemyCar,
                                            engine::QueryTriggerInteraction::Ignore);
    }
    const std::span<const LaneView> view(lanes_.data(), centres.size());
    // Uses the position being steered for, not where the car is now, so a car still sliding across
    // is judged by its destination.
    const int current =
        road->GetLaneIndexForPosition(engine::Vector3(input->ControlPositionX(), 0, 0));
    // The result is a valid index into the centres: the view is not empty, and ChooseLane clamps
    // the current lane to it. With the current lane blocked at 50 and its neighbour clear, the
    // neighbour scores 120 - 3 = 117 against 50 + 6 and wins.
    const int chosen = AutopilotLanes::ChooseLane(view, current);
    const float offset = centres[static_cast<std::size_t>(chosen)] - input->ControlPositionX();
    // Small offsets are left alone. The test is on distance, not on the lane index, so a target
    // 0.3 or more off the centre of its own lane is still corrected.
    if (std::abs(offset) < 0.3f) {
        return false;
    }
    // A drag across the whole control area moves the target by the car's side move distance.
    float panelWidth = static_cast<float>(screenWidth);
    if (const auto* form =
            game::UIUtility::GetForm<game::ControlForm>(game::UIFormType::ControlForm())) {
        panelWidth = form->ControlPanelSize().x;
    }
    const float sideMoveDistance = car->PlayerCarSetting().SpeedProperty().SideMoveDistance();
    // Rules out a division by zero, and a drag that would move nothing.
    if (sideMoveDistance <= 0.0f || panelWidth <= 0.0f) {
        return false;
    }
    // With an offset of 1.5, a side move distance of 6 and a panel 1080 pixels wide, the drag is
    // 270 pixels long, or 33.75 per frame over eight frames. A negative offset drags left.
    const float pixels = offset / sideMoveDistance * panelWidth;
    dragging_ = true;
    dragFramesLeft_ = kDragFrames;
    dragStep_ = pixels / static_cast<float>(kDragFrames);
    dragPosition_ = engine::Vector2(screenWidth * 0.5f, screenHeight * 0.3f);
    engine::EventSystem::Instance().PointerDown(kPointerId, dragPosition_);
    ++drags_;
    return true;
}

// Sends one event per call. With the press from PlanSteering, a drag takes ten frames: one press,
// eight moves and one release.
void Autopilot::AdvanceDrag() {
    engine::EventSystem& events = engine::EventSystem::Instance();
    if (dragFramesLeft_ > 0) {
        dragPosition_.x += dragStep_;
        events.PointerMove(kPointerId, dragPosition_);
        --dragFramesLeft_;
        return;
    }
    // The release has a frame of its own, at the point of the last move.
    events.PointerUp(kPointerId, dragPosition_);
    dragging_ = false;
}

bool Autopilot::GuideCardPoint(engine::Vector2& point) {
    const auto* guide =
        game::UIUtility::GetForm<game::NoviceGuideForm>(game::UIFormType::NoviceGuideForm());
    return guide != nullptr && PressablePoint(guide->GuideBoostUpgradeButton(), point);
}

// Checking the animation first keeps Decide from raising the want while the button is still
// growing.
bool Autopilot::RewardButtonPoint(engine::Vector2& point) {
    const auto* evaluation =
        game::UIUtility::GetForm<game::EvaluationForm>(game::UIFormType::EvaluationForm());
    // Tapped once it has grown in, as a person would wait for it.
    return evaluation != nullptr && !evaluation->IsOpenAnimationRunning() &&
           PressablePoint(evaluation->RewardButton(), point);
}

bool Autopilot::AffordableCardPoint(engine::Vector2& point) {
    const auto* home = game::UIUtility::GetForm<game::HomeForm>(game::UIFormType::HomeForm());
    if (home == nullptr) {
        return false;
    }
    const game::PlayerPropertyUpgradeButton* cheapest = nullptr;
    for (const game::PlayerPropertyUpgradeButton* card : home->UpgradeButtons()) {
        engine::Vector2 unused;
        // Cards that cannot be pressed are skipped here, so a cheap one does not hide a dearer one
        // that can. The strict comparison keeps the earlier card on equal prices: of 200, 150 and
        // 150 the second is taken.
        if (card != nullptr && card->CanUpgradeByCoin() && PressablePoint(card->Button(), unused) &&
            (cheapest == nullptr || card->CurrentPrice() < cheapest->CurrentPrice())) {
            cheapest = card;
        }
    }
    // The loop discards its points, so the winner's centre is worked out again for the caller.
    return cheapest != nullptr && PressablePoint(cheapest->Button(), point);
}

bool Autopilot::OpenRoadPoint(int screenWidth, int screenHeight, engine::Vector2& point) {
    const auto* control =
        game::UIUtility::GetForm<game::ControlForm>(game::UIFormType::ControlForm());
    if (control == nullptr || control->TouchRectTransform() == nullptr) {
        return false;
    }
    const engine::GameObject* road = &control->TouchRectTransform()->GetGameObject();
    // Up the middle of the screen (shares of its height from the bottom) until nothing above
    // the control screen takes the touch.
    for (const float height : {0.3f, 0.45f, 0.55f, 0.65f, 0.2f, 0.75f}) {
        const engine::Vector2 candidate(screenWidth * 0.5f, screenHeight * height);
        // The hit must be the control area itself; a button or panel on top returns another object
        // and the next height is tried. On a 1080 by 1920 screen the first candidate is (540,
        // 576).
        if (engine::EventSystem::Raycast(candidate).gameObject == road) {
            point = candidate;
            return true;
        }
    }
    return false;
}

// Press and release go out together at one point, so no pointer is left down. Must not be called
// during a drag, which uses the same id.
void Autopilot::Tap(const engine::Vector2& point) {
    engine::EventSystem& events = engine::EventSystem::Instance();
    events.PointerDown(kPointerId, point);
    events.PointerUp(kPointerId, point);
    ++taps_;
}

}  // namespace app
