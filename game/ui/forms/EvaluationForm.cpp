/*
 * Plays the result screen as a script: the title with the pass time counting up, the content with
 * its task rows and best time, a star for each met task, then the reward button. OpenAnimation is
 * the coroutine that drives it; the Play methods start tweens and return handles, and the
 * coroutine waits until none is active. Both count-ups share dynamicTimeCount_, which TextRefresh
 * prints, so they must not overlap. A click on the button sends the reward to CoinForm, whose
 * completion callback closes the screen. The tweens share one id, so a single Kill stops them.
 */
#include "game/ui/forms/EvaluationForm.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelTable.h"
#include "game/data/PlayerTaskRateType.h"
#include "game/data/TaskTable.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CoinForm.h"
#include "game/ui/forms/ContentTaskUI.h"
#include "game/ui/widgets/UIRectUtility.h"
#include "game/ui/widgets/UITextColorChangeHandler.h"
#include "game/utility/CommonUtility.h"
#include "game/utility/ResourceUtility.h"

namespace game {

namespace {

// Positions of the two star looks in starSprites_, which loadedSprites_ mirrors index for index.
constexpr std::size_t kEarnedStar = 0;
constexpr std::size_t kEmptyStar = 1;

// Gives null for a missing object as well as for one without a group, so callers need a single
// check before they fade.
engine::CanvasGroup* GroupOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<engine::CanvasGroup>() : nullptr;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// Tweens on this screen run on real time and carry its id.
template <typename Handle>
Handle& Mark(Handle& handle) {
    // Through the shared id the form can kill tweens whose handles it doesn't keep, such as the
    // pulses. A tween left unmarked would survive the close.
    handle.SetId(std::string(EvaluationForm::kTweenId)).SetUpdate(true);
    return handle;
}

// The target is captured as a raw pointer and must outlive the tween; killing by id on close and
// destroy sees to that.
engine::TweenHandle ScaleTo(engine::Transform* target, float scale, float duration) {
    return engine::Tweens::To([target] { return target->LocalScale(); },
                              [target](engine::Vector3 value) { target->SetLocalScale(value); },
                              engine::Vector3(scale), duration);
}

engine::TweenHandle MoveTo(engine::RectTransform* rect, engine::Vector2 to, float duration) {
    // The position travels in x and y of a Vector3, the type ScaleTo tweens as well, with z held
    // at 0.
    return engine::Tweens::To(
        [rect] {
            const engine::Vector2 at = rect->AnchoredPosition();
            return engine::Vector3(at.x, at.y, 0.0f);
        },
        [rect](engine::Vector3 value) {
            rect->SetAnchoredPosition(engine::Vector2(value.x, value.y));
        },
        engine::Vector3(to.x, to.y, 0.0f), duration);
}

engine::TweenHandle FadeTo(engine::CanvasGroup* group, float alpha, float duration) {
    return engine::Tweens::To([group] { return group->Alpha(); },
                              [group](float value) { group->SetAlpha(value); }, alpha, duration);
}

bool AllOver(const std::vector<engine::TweenHandleBase>& tweens) {
    // An empty list counts as over, so a stage with nothing to play doesn't hold up the script.
    return std::none_of(tweens.begin(), tweens.end(),
                        [](const engine::TweenHandleBase& tween) { return tween.IsActive(); });
}

int CurrentLevel() {
    const GameDataSystem* data = GameDataSystem::Get();
    return data != nullptr ? data->CurrentLevel() : 0;
}

}  // namespace

int EvaluationForm::FormType() const {
    return UIFormType::EvaluationForm();
}

std::string EvaluationForm::FormatTime(float seconds) {
    return CommonUtility::FormatFloatSecondTime(seconds, true);
}

bool EvaluationForm::IsTaskMet(const std::string& taskType, int taskValue, float levelPassTime) {
    const std::optional<PlayerTaskRateType> type = ParsePlayerTaskRateType(taskType);
    if (!type) {
        throw GameLogicException(kBadTaskTypeMessage);
    }
    return *type == PlayerTaskRateType::PassTime && levelPassTime < static_cast<float>(taskValue);
}

void EvaluationForm::OnInit(void* userData) {
    GameUIFormLogic::OnInit(userData);
    // Added once on init and not on open, or each reopening would add another listener and one
    // click would run the handler several times.
    if (rewardButton_ != nullptr) {
        rewardButton_->OnClick().AddListener([this] { OnRewardButtonClick(); });
    }
    // Both lists get their final size before any load starts, because the load callbacks index
    // into them. earnedStars_ runs parallel to contentStarImages_.
    loadedSprites_.assign(starSprites_.size(), LoadedSprite{});
    earnedStars_.assign(contentStarImages_.size(), false);
    for (std::size_t i = 0; i < starSprites_.size(); ++i) {
        if (starSprites_[i].Empty()) {
            continue;
        }
        loadedSprites_[i].resourceId =
            ResourceUtility::LoadAssetWithAbsolutePath<engine::SpriteAsset>(
                starSprites_[i].Path(), [this, i](engine::SpriteAsset* asset) {
                    // The load has ended, so OnDestroy must no longer try to stop it under the old
                    // id.
                    loadedSprites_[i].resourceId = -1;
                    loadedSprites_[i].asset = asset;
                    // The sprite may arrive after the stars were set, so every star is applied
                    // again and picks its look from its earned flag.
                    for (std::size_t star = 0; star < contentStarImages_.size(); ++star) {
                        ApplyStarSprite(star);
                    }
                });
    }
}

void EvaluationForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    // Everything starts hidden, and OpenAnimation reveals each part when its turn comes.
    SetActive(titleGameObject_, false);
    SetActive(contentGameObject_, false);
    if (rewardButton_ != nullptr) {
        rewardButton_->GetGameObject().SetActive(false);
    }
    // Routines and tweens have to go together: a coroutine left waiting on killed tweens would
    // find them all over and move on to the next stage.
    StopRoutines();
    engine::TweenManager::Instance().Kill(kTweenId);
    // A click fades this group to 0 and scales the button, so both are put back for the next
    // showing.
    if (engine::CanvasGroup* group = rewardButtonClickEffect_.rewardButtonCanvasGroup) {
        group->SetAlpha(1.0f);
    }
    if (engine::Transform* button = RewardButtonTransform()) {
        button->SetLocalScale(engine::Vector3(1.0f));
    }
    // A pulse cut short by the last close leaves its scale behind.
    if (contentBestTimeBox_ != nullptr) {
        for (engine::Transform* child : contentBestTimeBox_->GetTransform().Children()) {
            child->SetLocalScale(engine::Vector3(1.0f));
        }
    }
    dynamicTimeCount_ = 0.0f;
    collected_ = false;
    // Opened without a parameter, the screen stays hidden: no animation starts, and the flag makes
    // OnRewardButtonClick return early.
    hasOpenParameter_ = userData != nullptr;
    if (!hasOpenParameter_) {
        openParameter_ = OpenParameter{};
        return;
    }
    // Copied, because the animation and the click read it long after this call has returned.
    openParameter_ = *static_cast<const OpenParameter*>(userData);
    if (rewardCoinText_ != nullptr) {
        rewardCoinText_->SetText("+" + std::to_string(openParameter_.gainCoinCount));
    }
    openAnimationCoroutine_ = CommonUtility::StartCoroutine(OpenAnimation());
}

void EvaluationForm::OnClose(bool isShutdown, void* userData) {
    StopRoutines();
    engine::TweenManager::Instance().Kill(kTweenId);
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void EvaluationForm::OnDestroy() {
    StopRoutines();
    engine::TweenManager::Instance().Kill(kTweenId);
    // A slot may still be loading or may already hold its asset, so both are released. Stopping
    // the load matters because its callback writes to this form.
    for (LoadedSprite& loaded : loadedSprites_) {
        ResourceUtility::TryStopLoadingResource(loaded.resourceId);
        ResourceUtility::UnLoadAsset(loaded.asset);
        loaded = {};
    }
    GameUIFormLogic::OnDestroy();
}

void EvaluationForm::StopRoutines() {
    StopTextRefresh();
    CommonUtility::StopCoroutine(openAnimationCoroutine_);
    openAnimationCoroutine_ = engine::RoutineHandle();
}

void EvaluationForm::StartTextRefresh(engine::Text* text, std::string prefix) {
    // One refresh runs at a time, since they all print the same counter. With a null text this
    // only stops the old one.
    StopTextRefresh();
    if (text != nullptr) {
        textRefreshCoroutine_ = CommonUtility::StartCoroutine(TextRefresh(text, std::move(prefix)));
    }
}

void EvaluationForm::StopTextRefresh() {
    CommonUtility::StopCoroutine(textRefreshCoroutine_);
    textRefreshCoroutine_ = engine::RoutineHandle();
}

// Loops until StopTextRefresh ends it, so text must stay alive that long. The prefix is taken by
// value so that the coroutine owns it; a reference could dangle after the first wait.
engine::Routine EvaluationForm::TextRefresh(engine::Text* text, std::string prefix) {
    while (true) {
        text->SetText(prefix + FormatTime(dynamicTimeCount_));
        co_yield engine::Routine::WaitForSecondsRealtime{kTextRefreshSeconds};
    }
}

engine::TweenHandle EvaluationForm::CountTo(float to, float duration) {
    // Reset before the tween is made, because the tween takes its start value from the counter.
    dynamicTimeCount_ = 0.0f;
    engine::TweenHandle count =
        engine::Tweens::To([this] { return dynamicTimeCount_; },
                           [this](float value) { dynamicTimeCount_ = value; }, to, duration);
    // A linear count rises at a steady rate: counting to 42 over 1.5 seconds, it stands at 28
    // after one second.
    count.SetEase(engine::Ease::Linear);
    return Mark(count);
}

engine::Transform* EvaluationForm::RewardButtonTransform() const {
    return rewardButton_ != nullptr ? &rewardButton_->GetGameObject().GetTransform() : nullptr;
}

// Starts the title at scale 0 and alpha 0 and brings it in by one sequence, while the pass time
// counts up beside it. Without a title object the count still runs, so the script keeps its
// timing.
std::vector<engine::TweenHandleBase> EvaluationForm::PlayTitle() {
    std::vector<engine::TweenHandleBase> tweens;
    const TitleShowEffect& effect = titleShowEffect_;
    if (titleGameObject_ != nullptr) {
        titleGameObject_->SetActive(true);
        engine::Transform* transform = &titleGameObject_->GetTransform();
        transform->SetLocalScale(engine::Vector3(0.0f));
        auto* rect = titleGameObject_->GetComponent<engine::RectTransform>();
        engine::CanvasGroup* group = GroupOf(titleGameObject_);
        if (group != nullptr) {
            group->SetAlpha(0.0f);
        }
        engine::SequenceHandle show = engine::Tweens::Sequence();
        // Growing, moving down and fading in run side by side because Join ties them to this step.
        // The move up is appended and waits for them.
        show.Append(ScaleTo(transform, 1.0f, effect.moveDownDuration));
        if (rect != nullptr) {
            rect->SetAnchoredPosition(effect.startPoint);
            show.Join(MoveTo(rect, effect.moveBottomPoint, effect.moveDownDuration));
        }
        if (group != nullptr) {
            show.Join(FadeTo(group, 1.0f, effect.moveDownDuration));
        }
        if (rect != nullptr) {
            show.Append(MoveTo(rect, effect.moveUpPoint, effect.moveUpDuration));
        } else {
            // Keeps the sequence as long as it would be with the move, and so as long as the count
            // below.
            show.AppendInterval(effect.moveUpDuration);
        }
        tweens.push_back(Mark(show));
    }
    StartTextRefresh(titlePassTimeText_, kTitlePrefix);
    engine::TweenHandle count =
        CountTo(openParameter_.levelPassTime, effect.moveDownDuration + effect.moveUpDuration);
    // The refresh writes only at intervals, so its last text can lag behind the final value. It is
    // stopped first and the exact time written here, then the counter is cleared for the best
    // time.
    count.OnComplete([this] {
        StopTextRefresh();
        if (titlePassTimeText_ != nullptr) {
            titlePassTimeText_->SetText(kTitlePrefix + FormatTime(dynamicTimeCount_));
        }
        dynamicTimeCount_ = 0.0f;
    });
    tweens.push_back(count);
    return tweens;
}

// Sets every row and star to its not met state before the content fades in. Surplus ids and
// surplus rows are both left out: 3 ids with 2 rows use 2 rows, and 2 ids with 3 rows hide the
// third.
void EvaluationForm::PrepareTasks(const std::vector<int>& rateIds) {
    usedTaskRows_ = std::min(rateIds.size(), contentTaskBox_.size());
    for (std::size_t i = 0; i < contentTaskBox_.size(); ++i) {
        ContentTaskUI* row = contentTaskBox_[i];
        if (row == nullptr) {
            continue;
        }
        row->GetGameObject().SetActive(i < usedTaskRows_);
        if (i >= usedTaskRows_) {
            continue;
        }
        const TaskTable::Value& task = TaskTable::GetValueOrThrErr(rateIds[i]);
        SetActive(row->IconYes(), false);
        if (row->StarName() != nullptr) {
            row->StarName()->SetText(task.TaskText());
        }
        if (row->StarTime() != nullptr) {
            row->StarTime()->SetText(std::to_string(task.TaskValue()) + task.TaskValueSuffix());
            row->StarTime()->GetTransform().SetLocalScale(engine::Vector3(1.0f));
        }
        if (row->TextColorChangeHandler() != nullptr) {
            row->TextColorChangeHandler()->SetToDefinedColor(true);
        }
    }
    for (std::size_t i = 0; i < contentStarImages_.size(); ++i) {
        if (engine::Image* star = contentStarImages_[i]) {
            // One star per rated task; a level without tasks shows none.
            star->GetGameObject().SetActive(i < usedTaskRows_);
            star->GetTransform().SetLocalScale(engine::Vector3(1.0f));
        }
        // Outside the null check, so the earned flag is cleared even where the image is missing.
        SetStar(i, false);
    }
}

// Fades the content in while the best time counts up over the same duration. The best time text
// has no prefix, unlike the title's.
std::vector<engine::TweenHandleBase> EvaluationForm::PlayContentFade(float best) {
    std::vector<engine::TweenHandleBase> tweens;
    if (engine::CanvasGroup* group = GroupOf(contentGameObject_)) {
        engine::TweenHandle fade = FadeTo(group, 1.0f, fadeDuration_);
        tweens.push_back(Mark(fade));
    }
    StartTextRefresh(contentBestTimeText_, "");
    engine::TweenHandle count = CountTo(best, fadeDuration_);
    // best is captured by value because the callback runs after this method has returned.
    count.OnComplete([this, best] {
        StopTextRefresh();
        if (contentBestTimeText_ != nullptr) {
            contentBestTimeText_->SetText(FormatTime(dynamicTimeCount_));
        }
        dynamicTimeCount_ = 0.0f;
        // A record shows as the best time being equal to this run's time, so the stored best must
        // already include this run when it is read.
        if (!engine::Mathf::Approximately(best, openParameter_.levelPassTime) ||
            contentBestTimeBox_ == nullptr) {
            return;
        }
        // A new record: the best time keeps pulsing until the screen goes.
        for (engine::Transform* child : contentBestTimeBox_->GetTransform().Children()) {
            child->SetLocalScale(engine::Vector3(1.0f));
            engine::TweenHandle pulse = ScaleTo(child, kBestTimePulseScale, kBestTimePulseSeconds);
            // Endless, and so left out of the returned handles: the coroutine would otherwise wait
            // forever and never show the reward button. The kill by id on close ends it.
            pulse.SetLoops(-1, engine::LoopType::Yoyo);
            Mark(pulse);
        }
    });
    tweens.push_back(count);
    return tweens;
}

void EvaluationForm::SetStar(std::size_t index, bool earned) {
    // There can be more met tasks than star images, and the extra ones are ignored here.
    if (index >= earnedStars_.size()) {
        return;
    }
    earnedStars_[index] = earned;
    ApplyStarSprite(index);
}

// The index must lie within earnedStars_, which is read without a check. SetStar tests it first,
// and the load callback loops over the star images, which have the same count.
void EvaluationForm::ApplyStarSprite(std::size_t index) {
    engine::Image* star = index < contentStarImages_.size() ? contentStarImages_[index] : nullptr;
    const std::size_t sprite = earnedStars_[index] ? kEarnedStar : kEmptyStar;
    if (star == nullptr || sprite >= starSprites_.size()) {
        return;
    }
    star->SetSpritePath(starSprites_[sprite].Path());
    // The asset is null until its load ends, and the load callback then comes back here to set it.
    star->SetSprite(loadedSprites_[sprite].asset);
}

void EvaluationForm::PulseOnce(engine::Transform* target) {
    if (target == nullptr) {
        return;
    }
    engine::TweenHandle pulse = ScaleTo(target, kTaskPulseScale, kTaskPulseSeconds);
    // Two yoyo loops go up and back, so the target ends at the scale it started from, after twice
    // kTaskPulseSeconds.
    pulse.SetLoops(2, engine::LoopType::Yoyo);
    Mark(pulse);
}

// Row and star are handled apart and either may be null, because a met task can lack a star image
// or a row.
void EvaluationForm::ShowTaskMet(ContentTaskUI* row, engine::Image* star) {
    if (row != nullptr) {
        SetActive(row->IconYes(), true);
        if (row->TextColorChangeHandler() != nullptr) {
            row->TextColorChangeHandler()->SetToDefinedColor(false);
        }
        PulseOnce(row->StarTime() != nullptr ? &row->StarTime()->GetTransform() : nullptr);
    }
    PulseOnce(star != nullptr ? &star->GetTransform() : nullptr);
}

engine::TweenHandle EvaluationForm::PlayRewardButton() {
    engine::Transform* transform = RewardButtonTransform();
    if (transform == nullptr) {
        return {};
    }
    rewardButton_->GetGameObject().SetActive(true);
    transform->SetLocalScale(engine::Vector3(0.0f));
    // The last click switched the button off, so it has to be made clickable again on each
    // showing.
    rewardButton_->SetInteractable(true);
    engine::TweenHandle grow = ScaleTo(transform, 1.0f, kRewardButtonShowSeconds);
    grow.SetEase(engine::Ease::OutBack);
    return Mark(grow);
}

engine::Routine EvaluationForm::OpenAnimation() {
    // The waits capture only this: GCC 12 destroys a temporary with a destructor inside a
    // co_yield expression twice.
    waitedTweens_ = PlayTitle();
    co_yield engine::Routine::WaitUntil{[this] { return AllOver(waitedTweens_); }};

    if (contentGameObject_ != nullptr) {
        contentGameObject_->SetActive(true);
        // Made transparent before the rows are filled, so the old contents don't show;
        // PlayContentFade raises the alpha.
        if (engine::CanvasGroup* group = GroupOf(contentGameObject_)) {
            group->SetAlpha(0.0f);
        }
    }
    rateIds_ = LevelTable::GetValueOrClampToMaxIdValue(CurrentLevel()).RateIdsArray();
    PrepareTasks(rateIds_);
    const GameDataSystem* data = GameDataSystem::Get();
    // Without game data this run's own time stands in as the best.
    const float best = data != nullptr ? data->BestGamePassTime() : openParameter_.levelPassTime;
    waitedTweens_ = PlayContentFade(best);
    co_yield engine::Routine::WaitUntil{[this] { return AllOver(waitedTweens_); }};

    std::size_t stars = 0;
    for (std::size_t j = 0; j < usedTaskRows_; ++j) {
        const TaskTable::Value& task = TaskTable::GetValueOrThrErr(rateIds_[j]);
        if (!IsTaskMet(task.TaskType(), task.TaskValue(), openParameter_.levelPassTime)) {
            // An unmet task is skipped before the delay and so costs no time.
            continue;
        }
        co_yield engine::Routine::WaitForSecondsRealtime{kTaskStarDelaySeconds};
        // Stars fill up in order of success and not by row: if the first and third of three tasks
        // are met, rows 0 and 2 get their tick while stars 0 and 1 light up.
        engine::Image* star =
            stars < contentStarImages_.size() ? contentStarImages_[stars] : nullptr;
        SetStar(stars, true);
        ShowTaskMet(contentTaskBox_[j], star);
        ++stars;
    }

    waitedTweens_ = {PlayRewardButton()};
    co_yield engine::Routine::WaitUntil{[this] { return AllOver(waitedTweens_); }};
}

void EvaluationForm::OnRewardButtonClick() {
    // collected_ lets a showing pay out once; it is cleared only by the next open.
    if (rewardButton_ == nullptr || collected_ || !hasOpenParameter_) {
        return;
    }
    // Set before the burst starts, so a second click while the coins are flying does nothing.
    collected_ = true;
    rewardButton_->SetInteractable(false);
    const RewardButtonClickEffect& effect = rewardButtonClickEffect_;
    if (effect.rewardButtonCanvasGroup != nullptr) {
        engine::TweenHandle fade =
            FadeTo(effect.rewardButtonCanvasGroup, 0.0f, effect.scaleUpDuration);
        Mark(fade);
    }
    engine::TweenHandle grow =
        ScaleTo(RewardButtonTransform(), effect.scaleUpFactor, effect.scaleUpDuration);
    Mark(grow);
    auto* coins = UIUtility::GetForm<CoinForm>(UIFormType::CoinForm());
    if (coins == nullptr) {
        // Nothing to fly into: the reward waits for a counter that never comes.
        return;
    }
    // The coins start at the button's pivot, or at the world origin if the button has no rect.
    const auto* rect = rewardButton_->GetGameObject().GetComponent<engine::RectTransform>();
    const engine::Vector3 from =
        rect != nullptr ? UIRectUtility::PivotWorldPosition(*rect) : engine::Vector3(0.0f);
    // Copied out so that the lambda owns the callback and needn't read openParameter_ later. It
    // runs before the screen is closed. A reward of 0 coins makes CoinForm call the lambda at
    // once, so the screen closes without a burst.
    const std::function<void()> onComplete = openParameter_.onComplete;
    // Touches nothing of this screen, which may have been closed by the time the coins land.
    coins->BurstCoinAndDiamondAnimation(openParameter_.gainCoinCount, 0, from, [onComplete] {
        if (onComplete) {
            onComplete();
        }
        UIUtility::CloseForm(UIFormType::EvaluationForm());
    });
}

}  // namespace game
