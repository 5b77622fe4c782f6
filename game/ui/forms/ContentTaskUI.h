#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UITextColorChangeHandler;

// One task row of the evaluation screen: the task's label and value, and a tick shown once the
// level met it. Its texts take the handler's defined colour while the task counts as not met.
class ContentTaskUI : public engine::Behaviour {
public:
    UITextColorChangeHandler* TextColorChangeHandler() const { return textColorChangeHandler_; }
    engine::Text* StarName() const { return starName_; }
    engine::Text* StarTime() const { return starTime_; }
    engine::GameObject* IconYes() const { return iconYes_; }

    static constexpr auto Fields() {
        using S = ContentTaskUI;
        return std::make_tuple(engine::Field("textColorChangeHandler", &S::textColorChangeHandler_),
                               engine::Field("starName", &S::starName_),
                               engine::Field("starTime", &S::starTime_),
                               engine::Field("iconYes", &S::iconYes_));
    }

private:
    UITextColorChangeHandler* textColorChangeHandler_ = nullptr;
    engine::Text* starName_ = nullptr;
    engine::Text* starTime_ = nullptr;
    engine::GameObject* iconYes_ = nullptr;
};

}  // namespace game
