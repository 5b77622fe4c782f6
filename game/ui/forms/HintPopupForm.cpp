/*
 * Fills a pop-up with one hint of the current level and fades it in. On open, the form type and
 * the state of the game pick a hint index, the level's content yields the hint, and its text is
 * rebuilt with colour tags before two fades start, one of them delayed. The fades write to canvas
 * groups through plain pointers, so they are killed on reopening, closing and destruction.
 */
#include "game/ui/forms/HintPopupForm.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/data/SettingUtility.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"

namespace game {

int HintPopupForm::HintIndexFor(int formType) {
    if (formType != UIFormType::TipsPopupForm()) {
        return 0;
    }
    const GameDataSystem* data = GameDataSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    // Missing save data or settings count as an ordinary level, so only a stopped clock can then
    // pick the second hint.
    const bool obstacleLevel =
        data != nullptr && setting != nullptr && data->Level() == setting->BarriadesNormalLevel();
    // The obstacle level's first hint belongs to the obstacle pop-up, and the time stop of the
    // chase has a hint of its own after the level's tip.
    return obstacleLevel || engine::Mathf::Approximately(engine::Time::TimeScale(), 0.0f) ? 1 : 0;
}

const LevelContentSetting::UIHint* HintPopupForm::LevelHint(int index) {
    const LevelContentSettingSystem* system = LevelContentSettingSystem::Get();
    const LevelContentSetting* level = system != nullptr ? system->LevelContentSetting() : nullptr;
    // The null test must come first, as the size is read through level. With two hints, indices 0
    // and 1 pass and 2 gives null.
    if (level == nullptr || index < 0 || index >= static_cast<int>(level->UIHintList().size())) {
        return nullptr;
    }
    return &level->UIHintList()[static_cast<std::size_t>(index)];
}

std::string HintPopupForm::HighlightContent(const std::string& content,
                                            const std::string& highlight,
                                            const engine::Color& color) {
    std::string result;
    HighlightContentInto(content, highlight, color, result);
    return result;
}

// Goes over content twice: first to count the matches and size the buffer, then to copy plain
// stretches and tagged matches in turn. out must be a different string from content and highlight,
// since it is cleared before they are read.
void HintPopupForm::HighlightContentInto(const std::string& content, const std::string& highlight,
                                         const engine::Color& color, std::string& out) {
    out.clear();
    // An empty string is found at every position without moving the search on, so the counting
    // loop below would never end.
    if (highlight.empty()) {
        out.append(content);
        return;
    }
    // The tag's colour fits a short string's own storage, and the result's length is known
    // before it is built, so the text is made in one allocation at most.
    const std::string hex = color.ToHex(false);
    constexpr std::string_view kOpen = "<color=#";
    constexpr std::string_view kClose = "</color>";
    const std::size_t taggedSize = kOpen.size() + hex.size() + 1 + highlight.size() + kClose.size();
    std::size_t matches = 0;
    // The search resumes behind the whole match, so matches never overlap: "aa" is found once in
    // "aaa". The copying loop must step the same way, or the reserved size is wrong.
    for (std::size_t at = content.find(highlight); at != std::string::npos;
         at = content.find(highlight, at + highlight.size())) {
        ++matches;
    }
    // For "go go" with highlight "go" and six hex digits, a tagged match takes 8 + 6 + 1 + 2 + 8 =
    // 25 characters, so 5 + 2 * (25 - 2) = 51 are reserved.
    out.reserve(content.size() + matches * (taggedSize - highlight.size()));
    std::size_t from = 0;
    for (std::size_t at = content.find(highlight); at != std::string::npos;
         at = content.find(highlight, from)) {
        out.append(content, from, at - from);
        out.append(kOpen).append(hex).append(1, '>').append(highlight).append(kClose);
        from = at + highlight.size();
    }
    // Adds the text behind the last match, or all of content when nothing matched. A match at the
    // very end leaves from equal to the size, which appends nothing.
    out.append(content, from, std::string::npos);
}

void HintPopupForm::OnInit(void* userData) {
    GameUIFormLogic::OnInit(userData);
    // A hint shown mid-race (the time-stop tip) then builds and sets its text in place.
    shownContent_.reserve(kContentRoom);
    if (content_ != nullptr) {
        content_->ReserveText(kContentRoom);
    }
    if (touchArea_ != nullptr) {
        UIUtility::AddEventListener(*touchArea_, engine::EventTriggerType::PointerClick,
                                    [this](engine::PointerEventData&) { CloseSelf(); });
    }
}

void HintPopupForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    ShowHint();
    KillFades();
    contentFade_ = FadeIn(contentCanvasGroup_, 0.0f);
    tapToContinueFade_ = FadeIn(tapToContinueCanvasGroup_, kTapToContinueDelaySeconds);
}

void HintPopupForm::OnClose(bool isShutdown, void* userData) {
    KillFades();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void HintPopupForm::OnDestroy() {
    // The fades' setters point at groups that go with this object.
    KillFades();
    GameUIFormLogic::OnDestroy();
}

void HintPopupForm::ShowHint() {
    const int index = HintIndexFor(FormType());
    const LevelContentSetting::UIHint* hint = LevelHint(index);
    shownHintIndex_ = hint != nullptr ? index : -1;
    if (hint == nullptr) {
        // Content error: a pop-up with empty texts still closes on a tap, so play goes on.
        const GameDataSystem* data = GameDataSystem::Get();
        engine::Log::Warning("level " + std::to_string(data != nullptr ? data->Level() : 0) +
                             " has no hint " + std::to_string(index + 1) + " for " + Name());
    }
    if (title_ != nullptr) {
        title_->SetText(hint != nullptr ? hint->HintTitle() : std::string());
    }
    if (content_ != nullptr) {
        // Cleared even without a hint, so that the text of an earlier open does not stay on
        // screen.
        shownContent_.clear();
        if (hint != nullptr) {
            HighlightContentInto(hint->HintContent(), hint->ChangeColorContent(),
                                 hint->ChangeColor(), shownContent_);
        }
        content_->AssignText(shownContent_);
    }
}

engine::TweenHandle HintPopupForm::FadeIn(engine::CanvasGroup* group, float delay) {
    if (group == nullptr) {
        return {};
    }
    // Set now and not when the tween starts, because a delayed group must stay invisible while it
    // waits. With a delay of 3 s and a fade of 0.3 s it is fully shown after 3.3 s.
    group->SetAlpha(0.0f);
    engine::TweenHandle fade =
        engine::Tweens::To([group] { return group->Alpha(); },
                           [group](float alpha) { group->SetAlpha(alpha); }, 1.0f, kFadeInSeconds)
            .SetUpdate(FadesInRealTime());
    if (delay > 0.0f) {
        fade.SetDelay(delay);
    }
    return fade;
}

void HintPopupForm::KillFades() {
    contentFade_.Kill();
    tapToContinueFade_.Kill();
}

// The one type for which HintIndexFor can return 1; the two pop-ups below get index 0 whatever the
// level or clock.
int TipsPopupForm::FormType() const {
    return UIFormType::TipsPopupForm();
}

int TutorialPopupForm::FormType() const {
    return UIFormType::TutorialPopupForm();
}

int ObstaclePopupForm::FormType() const {
    return UIFormType::ObstaclePopupForm();
}

}  // namespace game
