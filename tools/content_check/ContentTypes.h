#pragma once

namespace engine {
class ContentChecker;
}

// Registers every record and component type content may name, and any extra file kinds,
// before the check runs: the same registrations the game makes at start-up.
void RegisterContentTypes(engine::ContentChecker& checker);
