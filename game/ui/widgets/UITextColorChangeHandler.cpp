/*
 * Gives a list of texts one shared colour or puts their recorded colours back. The record is made
 * once, by Awake or the first SetToDefinedColor, whichever comes first.
 */
#include "game/ui/widgets/UITextColorChangeHandler.h"

#include "engine/ui/Text.h"

namespace game {

void UITextColorChangeHandler::Awake() {
    RecordTextColors();
}

void UITextColorChangeHandler::RecordTextColors() {
    if (recorded_) {
        return;
    }
    recorded_ = true;
    for (const engine::Text* text : tmpTexts_) {
        // White holds the place of a null text, so both lists keep the same indices.
        originTextColors_.push_back(text != nullptr ? text->Color() : engine::Color::White());
    }
}

void UITextColorChangeHandler::SetToDefinedColor(bool toDefinedColor) {
    RecordTextColors();
    for (std::size_t i = 0; i < tmpTexts_.size(); ++i) {
        if (engine::Text* text = tmpTexts_[i]) {
            text->SetColor(toDefinedColor ? textDefindeColor_ : originTextColors_[i]);
        }
    }
}

}  // namespace game
