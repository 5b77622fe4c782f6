/*
 * Hands the checker to the game's own function for registering content types.
 */
#include "tools/content_check/ContentTypes.h"

#include "engine/assets/ContentChecker.h"
#include "game/boot/ContentTypes.h"

void RegisterContentTypes(engine::ContentChecker& checker) {
    game::RegisterGameContentTypes(checker);
}
