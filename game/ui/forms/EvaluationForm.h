#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/assets/SpriteAsset.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ContentTaskUI;

// The title's entrance: it appears at startPoint, drops to moveBottomPoint while it grows and
// fades in, then settles at moveUpPoint. Points are anchored positions in the title's parent.
struct TitleShowEffect {
    engine::Vector2 startPoint{0.0f, 0.0f};
    engine::Vector2 moveBottomPoint{0.0f, 0.0f};
    // Seconds of real time.
    float moveDownDuration = 0.15f;
    engine::Vector2 moveUpPoint{0.0f, 0.0f};
    // Seconds of real time.
    float moveUpDuration = 0.25f;

    static constexpr auto Fields() {
        using S = TitleShowEffect;
        return std::make_tuple(engine::Field("startPoint", &S::startPoint),
                               engine::Field("moveBottomPoint", &S::moveBottomPoint),
                               engine::Field("moveDownDuration", &S::moveDownDuration),
                               engine::Field("moveUpPoint", &S::moveUpPoint),
                               engine::Field("moveUpDuration", &S::moveUpDuration));
    }
};

// The reward button's exit on a tap: it fades out while it grows.
struct RewardButtonClickEffect {
    engine::CanvasGroup* rewardButtonCanvasGroup = nullptr;
    // Times the button's size it grows to.
    float scaleUpFactor = 1.5f;
    // Seconds of real time.
    float scaleUpDuration = 0.5f;

    static constexpr auto Fields() {
        using S = RewardButtonClickEffect;
        return std::make_tuple(
            engine::Field("rewardButtonCanvasGroup", &S::rewardButtonCanvasGroup),
            engine::Field("scaleUpFactor", &S::scaleUpFactor),
            engine::Field("scaleUpDuration", &S::scaleUpDuration));
    }
};

// The result screen after every level. It animates in three steps, all on real time because a
// chase evaluation stops the game's time: the title with the pass time counting up, the
// content with the best time and one star per rated task the level met, and the reward
// button with the coins won. A tap on the button flies the coins into the coin counter; once
// they have landed the screen tells the evaluation and closes itself.
class EvaluationForm : public GameUIFormLogic {
public:
    // Every tween of this screen carries this id.
    static constexpr std::string_view kTweenId = "evaluation";
    // Real seconds between two writes of a counting time text.
    static constexpr float kTextRefreshSeconds = 0.06f;
    // Real seconds before a met task shows its star.
    static constexpr float kTaskStarDelaySeconds = 0.2f;
    // A met task's value and star grow to this scale and back, kTaskPulseSeconds each way.
    static constexpr float kTaskPulseScale = 1.2f;
    static constexpr float kTaskPulseSeconds = 0.25f;
    // A new best time pulses to this scale and back, kBestTimePulseSeconds each way, for ever.
    static constexpr float kBestTimePulseScale = 1.2f;
    static constexpr float kBestTimePulseSeconds = 0.5f;
    // Real seconds the reward button takes to grow in.
    static constexpr float kRewardButtonShowSeconds = 0.4f;
    static constexpr const char* kTitlePrefix = "TIME:";
    static constexpr const char* kBadTaskTypeMessage = "PlayerTaskRateType 解析不出";

    // Handed to the open as its user data by the evaluation nodes.
    struct OpenParameter {
        // Called once the reward has been collected, before the screen closes.
        std::function<void()> onComplete;
        std::int32_t gainCoinCount = 0;
        // The level's race time, seconds.
        float levelPassTime = 0.0f;
    };

    int FormType() const override;

    // "mm:ss:ff", ff in sixtieths of a second.
    static std::string FormatTime(float seconds);
    // Whether a task of that type and value is met by the pass time; throws
    // GameLogicException "PlayerTaskRateType 解析不出" for a type that names no member.
    static bool IsTaskMet(const std::string& taskType, int taskValue, float levelPassTime);

    engine::GameObject* TitleGameObject() const { return titleGameObject_; }
    engine::Text* TitlePassTimeText() const { return titlePassTimeText_; }
    engine::GameObject* ContentGameObject() const { return contentGameObject_; }
    engine::GameObject* ContentBestTimeBox() const { return contentBestTimeBox_; }
    engine::Text* ContentBestTimeText() const { return contentBestTimeText_; }
    const std::vector<engine::Image*>& ContentStarImages() const { return contentStarImages_; }
    const std::vector<ContentTaskUI*>& ContentTaskBox() const { return contentTaskBox_; }
    const std::vector<engine::AssetRef<engine::SpriteAsset>>& StarSprites() const {
        return starSprites_;
    }
    engine::Button* RewardButton() const { return rewardButton_; }
    engine::Text* RewardCoinText() const { return rewardCoinText_; }
    const TitleShowEffect& GetTitleShowEffect() const { return titleShowEffect_; }
    const RewardButtonClickEffect& GetRewardButtonClickEffect() const {
        return rewardButtonClickEffect_;
    }
    float FadeDuration() const { return fadeDuration_; }
    const OpenParameter& GetOpenParameter() const { return openParameter_; }
    float DynamicTimeCount() const { return dynamicTimeCount_; }
    bool IsOpenAnimationRunning() const { return openAnimationCoroutine_.IsRunning(); }
    bool IsTextRefreshing() const { return textRefreshCoroutine_.IsRunning(); }
    // Which star images show the earned star, in order.
    const std::vector<bool>& EarnedStars() const { return earnedStars_; }

    // The tap on the reward button (its click handler).
    void OnRewardButtonClick();

    static constexpr auto Fields() {
        using S = EvaluationForm;
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(engine::Field("titleGameObject", &S::titleGameObject_),
                            engine::Field("titlePassTimeText", &S::titlePassTimeText_),
                            engine::Field("contentGameObject", &S::contentGameObject_),
                            engine::Field("contentBestTimeBox", &S::contentBestTimeBox_),
                            engine::Field("contentBestTimeText", &S::contentBestTimeText_),
                            engine::Field("contentStarImages", &S::contentStarImages_),
                            engine::Field("contentTaskBox", &S::contentTaskBox_),
                            engine::Field("starSprites", &S::starSprites_),
                            engine::Field("rewardButton", &S::rewardButton_),
                            engine::Field("rewardCoinText", &S::rewardCoinText_),
                            engine::Field("titleShowEffect", &S::titleShowEffect_),
                            engine::Field("rewardButtonClickEffect", &S::rewardButtonClickEffect_),
                            engine::Field("fadeDuration", &S::fadeDuration_)));
    }

protected:
    void OnInit(void* userData) override;
    // Null user data opens the screen hidden and still.
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    struct LoadedSprite {
        int resourceId = -1;
        engine::SpriteAsset* asset = nullptr;
    };

    engine::Routine OpenAnimation();
    engine::Routine TextRefresh(engine::Text* text, std::string prefix);
    void StartTextRefresh(engine::Text* text, std::string prefix);
    void StopTextRefresh();
    void StopRoutines();
    // Starts the title's tweens; returns the handles to wait for.
    std::vector<engine::TweenHandleBase> PlayTitle();
    // Starts the content's fade and best-time count; returns the handles to wait for.
    std::vector<engine::TweenHandleBase> PlayContentFade(float best);
    void PrepareTasks(const std::vector<int>& rateIds);
    void ShowTaskMet(ContentTaskUI* row, engine::Image* star);
    engine::TweenHandle PlayRewardButton();
    void SetStar(std::size_t index, bool earned);
    void ApplyStarSprite(std::size_t index);
    void PulseOnce(engine::Transform* target);
    engine::TweenHandle CountTo(float to, float duration);
    engine::Transform* RewardButtonTransform() const;

    engine::GameObject* titleGameObject_ = nullptr;
    engine::Text* titlePassTimeText_ = nullptr;
    engine::GameObject* contentGameObject_ = nullptr;
    engine::GameObject* contentBestTimeBox_ = nullptr;
    engine::Text* contentBestTimeText_ = nullptr;
    std::vector<engine::Image*> contentStarImages_;
    std::vector<ContentTaskUI*> contentTaskBox_;
    // Element 0 the earned star, element 1 the empty one.
    std::vector<engine::AssetRef<engine::SpriteAsset>> starSprites_;
    engine::Button* rewardButton_ = nullptr;
    engine::Text* rewardCoinText_ = nullptr;
    TitleShowEffect titleShowEffect_;
    RewardButtonClickEffect rewardButtonClickEffect_;
    // Seconds of real time the content takes to fade in.
    float fadeDuration_ = 1.0f;

    OpenParameter openParameter_;
    bool hasOpenParameter_ = false;
    float dynamicTimeCount_ = 0.0f;
    engine::RoutineHandle textRefreshCoroutine_;
    engine::RoutineHandle openAnimationCoroutine_;
    std::vector<LoadedSprite> loadedSprites_;
    // What the open animation's current step waits for.
    std::vector<engine::TweenHandleBase> waitedTweens_;
    std::vector<bool> earnedStars_;
    // The level's rated tasks, and the rows in use this time, the first rateIds.size() of
    // contentTaskBox_.
    std::vector<int> rateIds_;
    std::size_t usedTaskRows_ = 0;
    bool collected_ = false;
};

}  // namespace game
