/*
 * Keeps named actions in order of first registration and finds them by exact name with a linear
 * scan. Registering a known name swaps the action in place, so names stay unique and keep their
 * position.
 */
#include "engine/core/DebugConsole.h"

#include <algorithm>

namespace engine {

DebugConsole& DebugConsole::Instance() {
    static DebugConsole console;
    return console;
}

void DebugConsole::RegisterAction(std::string name, Action action) {
    for (Entry& entry : actions_) {
        if (entry.name == name) {
            entry.action = std::move(action);
            return;
        }
    }
    actions_.push_back(Entry{std::move(name), std::move(action)});
}

bool DebugConsole::HasAction(std::string_view name) const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [name](const Entry& e) { return e.name == name; });
}

bool DebugConsole::RunAction(std::string_view name) {
    for (const Entry& entry : actions_) {
        if (entry.name == name) {
            // A copy: the action may re-register or clear the console.
            const Action action = entry.action;
            // Calling an empty std::function throws, so an empty action is skipped, yet its name
            // still counts as found and the result is true.
            if (action) {
                action();
            }
            return true;
        }
    }
    return false;
}

std::vector<std::string> DebugConsole::ActionNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : actions_) {
        names.push_back(entry.name);
    }
    return names;
}

void DebugConsole::Clear() {
    actions_.clear();
}

}  // namespace engine
