#pragma once

#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

// Switches a set of texts to one colour of the layout (a warning red, a highlight) and back.
// The texts' own colours are taken when the handler wakes.
class UITextColorChangeHandler : public engine::Behaviour {
public:
    // true: every text takes textDefindeColor; false: every text gets its own colour back.
    void SetToDefinedColor(bool toDefinedColor);

    const std::vector<engine::Text*>& TMPTexts() const { return tmpTexts_; }
    const engine::Color& TextDefindeColor() const { return textDefindeColor_; }

    static constexpr auto Fields() {
        using S = UITextColorChangeHandler;
        return std::make_tuple(engine::Field("tmpTexts", &S::tmpTexts_),
                               engine::Field("textDefindeColor", &S::textDefindeColor_));
    }

protected:
    void Awake() override;

private:
    void RecordTextColors();

    std::vector<engine::Text*> tmpTexts_;
    engine::Color textDefindeColor_ = engine::Color::White();
    std::vector<engine::Color> originTextColors_;
    bool recorded_ = false;
};

}  // namespace game
