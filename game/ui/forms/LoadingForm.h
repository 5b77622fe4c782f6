#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The loading screen: a percentage and a bar that fills with it, shown for one level load.
class LoadingForm : public GameUIFormLogic {
public:
    int FormType() const override;

    // Clamps percent to 0..100 and shows it at once, or counts up (or down) to it over
    // duration real seconds.
    void UpdateProgress(int percent, float duration);
    int CurrentProgress() const { return currentProgress_; }
    // Every percentage asked for since the screen opened, in order (what a player saw the bar
    // head for).
    const std::vector<int>& ProgressTargets() const { return progressTargets_; }

    engine::Text* ProgressText() const { return progressText_; }
    engine::Image* ProgressBar() const { return progressBar_; }

    // "05%", "42%", "100%".
    static std::string FormatProgress(int percent);

    static constexpr auto Fields() {
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(engine::Field("progressText", &LoadingForm::progressText_),
                            engine::Field("progressBar", &LoadingForm::progressBar_)));
    }

protected:
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    void ShowProgress(int percent);

    engine::Text* progressText_ = nullptr;
    // Optional: filled to the same fraction as the text.
    engine::Image* progressBar_ = nullptr;
    int currentProgress_ = 0;
    std::vector<int> progressTargets_;
    engine::TweenHandle countTween_;
};

}  // namespace game
