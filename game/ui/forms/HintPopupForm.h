#pragma once

#include <string>
#include <tuple>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "game/data/LevelContentSetting.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A pop-up that shows one hint of the current level until the player taps anywhere on it.
// The hint fades in at once; the line inviting the tap only after a while, so the player reads
// first. A tap closes the pop-up at any time, also before that line shows.
//
// The three hint pop-ups share everything but their form type, the hint they pick and the
// clock their fades run on; the subclasses below say which.
class HintPopupForm : public GameUIFormLogic {
public:
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kTapToContinueDelaySeconds = 3.0f;

    // The index in the current level's hint list that the pop-up of this form type shows when
    // opened now: the tips pop-up takes the second hint on the obstacle level (the save data's
    // content level, so later passes count too) and while time stands still, every other case
    // the first.
    static int HintIndexFor(int formType);
    // The current level's hint at that index; null when the level has no hint there (or no
    // level content is loaded).
    static const LevelContentSetting::UIHint* LevelHint(int index);
    // content with every occurrence of highlight wrapped in a colour tag of the colour's six
    // upper-case hex digits. An empty highlight has nothing to look for and leaves content as
    // it is.
    static std::string HighlightContent(const std::string& content, const std::string& highlight,
                                        const engine::Color& color);
    // The same, written into out (whose storage is reused).
    static void HighlightContentInto(const std::string& content, const std::string& highlight,
                                     const engine::Color& color, std::string& out);

    // The hint index picked by the last open; -1 when the level had no hint there, so the
    // texts were left empty.
    int ShownHintIndex() const { return shownHintIndex_; }

    engine::GameObject* TouchArea() const { return touchArea_; }
    engine::CanvasGroup* ContentCanvasGroup() const { return contentCanvasGroup_; }
    engine::CanvasGroup* TapToContinueCanvasGroup() const { return tapToContinueCanvasGroup_; }
    engine::Text* Title() const { return title_; }
    engine::Text* Content() const { return content_; }

    static constexpr auto Fields() {
        using S = HintPopupForm;
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(
                engine::Field("touchArea", &S::touchArea_),
                engine::Field("contentCanvasGroup", &S::contentCanvasGroup_),
                engine::Field("tapToContinueCanvasGroup", &S::tapToContinueCanvasGroup_),
                engine::Field("title", &S::title_), engine::Field("content", &S::content_)));
    }

protected:
    // Real time keeps the fades going while the game clock stands still.
    virtual bool FadesInRealTime() const { return false; }

    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    void ShowHint();
    engine::TweenHandle FadeIn(engine::CanvasGroup* group, float delay);
    void KillFades();

    engine::GameObject* touchArea_ = nullptr;
    engine::CanvasGroup* contentCanvasGroup_ = nullptr;
    engine::CanvasGroup* tapToContinueCanvasGroup_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* content_ = nullptr;
    int shownHintIndex_ = -1;
    engine::TweenHandle contentFade_;
    engine::TweenHandle tapToContinueFade_;
    // Bytes of hint text (colour tags included) the content keeps room for.
    static constexpr std::size_t kContentRoom = 256;
    // The content text of the hint shown, built in storage kept from the form's init on.
    std::string shownContent_;
};

// The level's tip. Besides the tutorial it is opened by the time stop of the chase, while the
// time scale is 0, so its fades run on real time.
class TipsPopupForm final : public HintPopupForm {
public:
    int FormType() const override;

protected:
    bool FadesInRealTime() const override { return true; }
};

// Introduces racing on the race level.
class TutorialPopupForm final : public HintPopupForm {
public:
    int FormType() const override;
};

// Introduces obstacles on the obstacle level, before that level's tip.
class ObstaclePopupForm final : public HintPopupForm {
public:
    int FormType() const override;
};

}  // namespace game
