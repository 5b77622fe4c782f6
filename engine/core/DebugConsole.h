#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The developer console: named actions that a tester can run. The window host lists them when
// the console is opened; headless, the launcher runs one by name.
class DebugConsole {
public:
    using Action = std::function<void()>;

    static DebugConsole& Instance();

    // A second action under the same name replaces the first.
    void RegisterAction(std::string name, Action action);
    bool HasAction(std::string_view name) const;
    // Runs the action; false when no action has that name.
    bool RunAction(std::string_view name);
    std::vector<std::string> ActionNames() const;
    void Clear();

private:
    DebugConsole() = default;

    struct Entry {
        std::string name;
        Action action;
    };
    std::vector<Entry> actions_;
};

}  // namespace engine
