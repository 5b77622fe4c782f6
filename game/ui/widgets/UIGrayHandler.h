#pragma once

#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// Greys out a control that cannot be used now: its images draw with the grey material and
// its texts take the grey of their own colours. The texts' colours are taken when the handler
// wakes, so ungreying gives them back.
class UIGrayHandler : public engine::Behaviour {
public:
    // The luminance grey of a colour (0.299 red + 0.587 green + 0.114 blue), alpha kept.
    static engine::Color GrayOf(const engine::Color& color);

    void SetGray(bool isGray);
    bool IsGray() const { return isGray_; }

    const std::vector<engine::Image*>& Images() const { return images_; }
    const std::vector<engine::Text*>& TMPTexts() const { return tmpTexts_; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("images", &UIGrayHandler::images_),
                               engine::Field("tmpTexts", &UIGrayHandler::tmpTexts_));
    }

protected:
    void Awake() override;

private:
    // Once, before the first change.
    void RecordTextColors();

    std::vector<engine::Image*> images_;
    std::vector<engine::Text*> tmpTexts_;
    std::vector<engine::Color> originTextColors_;
    bool recorded_ = false;
    bool isGray_ = false;
};

}  // namespace game
