#include "tools/content_check/ContentTypes.h"

#include "engine/assets/ContentChecker.h"

void RegisterContentTypes(engine::ContentChecker& checker) {
    // The engine has no component or record types of its own yet. When the game gains its
    // registration function (records, components, UI form files), call it here, so the
    // checker knows exactly what the game knows.
    static_cast<void>(checker);
}
