#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "app/AutopilotLanes.h"
#include "engine/math/MathTypes.h"

namespace app {

// Plays the game like a person through the real input path: it looks at the game to decide
// and acts only with pointer events on the screen, a little late and spread over frames as a
// finger would. It taps pop-ups away once they ask for a tap; on the home screen it makes the
// guide's Boost purchase, buys whatever upgrade its coins cover (the cheapest first) and then
// taps the road to start; it gives the race its first touch and drags on the control area to
// steer for the lane it judges best; on the evaluation screen it collects the reward once the
// reward button has grown in.
class Autopilot {
public:
    // Never used by a mouse, a finger or the keyboard pointer.
    static constexpr int kPointerId = 7;
    // A person needs this long to react, in real seconds.
    static constexpr float kMinReaction = 0.25f;
    static constexpr float kMaxReaction = 0.6f;
    // Hint pop-ups accept their tap once the tap-to-continue line shows.
    static constexpr float kPopupReadSeconds = 3.2f;
    // A steering drag is spread over this many frames.
    static constexpr int kDragFrames = 8;
    // Lanes are judged again this often (real seconds).
    static constexpr float kDecisionInterval = 0.2f;

    explicit Autopilot(std::uint32_t seed);

    // Called once per frame from the input phase, before the UI routes the frame's pointers.
    void Update(float unscaledDeltaTime, int screenWidth, int screenHeight);
    // The same with this frame's real time and the screen's size, as the hosts call it.
    void UpdateThisFrame();

    int Taps() const { return taps_; }
    int Drags() const { return drags_; }
    // Taps on the home screen's upgrade cards, the guide's card included.
    int Purchases() const { return purchases_; }
    // Taps on the evaluation screen's reward button.
    int RewardTaps() const { return rewardTaps_; }

private:
    enum class Want {
        Nothing,
        TapPopup,
        TapGuide,
        BuyUpgrade,
        StartFromHome,
        FirstTouch,
        Steer,
        CollectReward
    };

    Want Decide(float unscaledDeltaTime);
    // Starts a steering drag when the chosen lane differs from the car's target; false when
    // no steering is needed.
    bool PlanSteering(int screenWidth, int screenHeight);
    // The home screen's part: the guide's card, the cheapest card the coins cover, and a spot
    // of open road for the start; false when there is none.
    static bool GuideCardPoint(engine::Vector2& point);
    static bool AffordableCardPoint(engine::Vector2& point);
    // The evaluation screen's reward button, once it takes a tap.
    static bool RewardButtonPoint(engine::Vector2& point);
    static bool OpenRoadPoint(int screenWidth, int screenHeight, engine::Vector2& point);
    void Tap(const engine::Vector2& point);
    void AdvanceDrag();
    float Reaction();

    std::mt19937 random_;
    float wait_ = 0.0f;
    float decisionTimer_ = 0.0f;
    float popupOpenSeconds_ = 0.0f;
    Want pending_ = Want::Nothing;
    // The drag in progress.
    bool dragging_ = false;
    int dragFramesLeft_ = 0;
    engine::Vector2 dragPosition_{0.0f};
    float dragStep_ = 0.0f;
    int taps_ = 0;
    int drags_ = 0;
    int purchases_ = 0;
    int rewardTaps_ = 0;
    std::array<LaneView, 8> lanes_{};
};

}  // namespace app
