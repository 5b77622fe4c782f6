#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// An ordered list of callbacks invoked together (a button's clicks, an event trigger entry).
// Invoking works on a snapshot, so a callback may add or remove listeners, or clear the list,
// without disturbing the call that is under way; newly added ones run from the next call.
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    // Returns a handle for RemoveListener; std::function cannot be compared, so the handle is
    // how a single listener is taken off again. Empty callbacks are ignored (handle 0).
    int AddListener(Callback callback) {
        if (!callback) {
            return 0;
        }
        listeners_.push_back(Listener{++lastHandle_, std::move(callback)});
        return lastHandle_;
    }

    bool RemoveListener(int handle) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->handle == handle) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() { listeners_.clear(); }
    int Count() const { return static_cast<int>(listeners_.size()); }
    bool Empty() const { return listeners_.empty(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) {
            return;
        }
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot) {
            listener.callback(args...);
        }
    }

private:
    struct Listener {
        int handle;
        Callback callback;
    };
    std::vector<Listener> listeners_;
    int lastHandle_ = 0;
};

}  // namespace engine
