#include "tools/content_check/ContentTypes.h"

#include "engine/assets/ContentChecker.h"
#include "game/data/ContentTypes.h"

void RegisterContentTypes(engine::ContentChecker& checker) {
    game::RegisterGameContentTypes(checker);
}
