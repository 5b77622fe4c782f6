/*
 * Greys images through UIUtility and texts by colour, from a list of original colours that matches
 * the text list index for index. SetGray makes sure the list is recorded first, so it also works
 * before Awake has run.
 */
#include "game/ui/widgets/UIGrayHandler.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIUtility.h"

namespace game {

engine::Color UIGrayHandler::GrayOf(const engine::Color& color) {
    // The weights add up to 1, so white stays white, while pure red becomes 0.299 in all three
    // channels.
    const float grey = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    return engine::Color(grey, grey, grey, color.a);
}

void UIGrayHandler::Awake() {
    RecordTextColors();
}

void UIGrayHandler::RecordTextColors() {
    if (recorded_) {
        return;
    }
    recorded_ = true;
    originTextColors_.clear();
    for (const engine::Text* text : tmpTexts_) {
        // A null text still takes an entry, so later indices keep matching.
        originTextColors_.push_back(text != nullptr ? text->Color() : engine::Color::White());
    }
}

void UIGrayHandler::SetGray(bool isGray) {
    RecordTextColors();
    isGray_ = isGray;
    for (engine::Image* image : images_) {
        UIUtility::SetGray(image, isGray);
    }
    for (std::size_t i = 0; i < tmpTexts_.size(); ++i) {
        if (engine::Text* text = tmpTexts_[i]) {
            // Both cases start from the recorded colour, so a colour given to the text since then
            // is overwritten.
            text->SetColor(isGray ? GrayOf(originTextColors_[i]) : originTextColors_[i]);
        }
    }
}

}  // namespace game
