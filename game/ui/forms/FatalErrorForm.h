#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "game/ui/GameUIFormLogic.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The short error screen of a game that cannot go on (GameFailure): a dark panel over
// everything, with the failure's message. It stays until the window is closed and takes every
// touch, so nothing below it seems to go on.
class FatalErrorForm : public GameUIFormLogic {
public:
    // Message lines are broken to at most this many columns (a CJK character takes two), so
    // they fit the panel at the prefab's font size.
    static constexpr std::size_t kMessageColumns = 50;
    // The camera Show makes when there is no screen camera to draw the UI over.
    static constexpr const char* kCameraName = "ErrorScreenCamera";

    int FormType() const override;

    // Opens the screen, first making what a start-up that stopped early did not make yet: a
    // screen camera, the UI groups, the form registry and the UI system. Nothing without the
    // framework's form manager. The message is GameFailure's.
    static void Show();

    // The text broken into lines of at most columns columns: at spaces where it can, else
    // after a '/', else anywhere. Its own line breaks stay.
    static std::string WrapLines(std::string_view text, std::size_t columns);

    engine::Text* MessageText() const { return messageText_; }

    static constexpr auto Fields() {
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(engine::Field("messageText", &FatalErrorForm::messageText_)));
    }

protected:
    void OnOpen(void* userData) override;

private:
    engine::Text* messageText_ = nullptr;
};

}  // namespace game
