#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

namespace engine {

// An ordered list of callbacks invoked together (a button's clicks, an event trigger entry).
// Invoking works on a snapshot, so a callback may add or remove listeners, or clear the list,
// without disturbing the call that is under way; newly added ones run from the next call.
// The snapshot shares the callbacks and lives on the stack, so invoking allocates nothing
// (pointer events invoke every frame).
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using SharedCallback = std::shared_ptr<const Callback>;
    // Listeners a snapshot holds without touching the heap.
    static constexpr std::size_t kInlineSnapshot = 8;

    // A snapshot of one or more lists' callbacks; Collect() appends to it.
    class Snapshot {
    public:
        Snapshot() : arena_(storage_.data(), storage_.size()), callbacks_(&arena_) {
            callbacks_.reserve(kInlineSnapshot);
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

        void Invoke(Args... args) const {
            for (const SharedCallback& callback : callbacks_) {
                (*callback)(args...);
            }
        }
        bool Empty() const { return callbacks_.empty(); }

    private:
        friend class CallbackList;
        alignas(SharedCallback)
            std::array<std::byte, kInlineSnapshot * sizeof(SharedCallback)> storage_;
        std::pmr::monotonic_buffer_resource arena_;
        std::pmr::vector<SharedCallback> callbacks_;
    };

    // Returns a handle for RemoveListener; std::function cannot be compared, so the handle is
    // how a single listener is taken off again. Empty callbacks are ignored (handle 0).
    int AddListener(Callback callback) {
        if (!callback) {
            return 0;
        }
        listeners_.push_back(
            Listener{++lastHandle_, std::make_shared<const Callback>(std::move(callback))});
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

    // Appends the current listeners to the snapshot, in order.
    void Collect(Snapshot& snapshot) const {
        for (const Listener& listener : listeners_) {
            snapshot.callbacks_.push_back(listener.callback);
        }
    }

    void Invoke(Args... args) const {
        if (listeners_.empty()) {
            return;
        }
        Snapshot snapshot;
        Collect(snapshot);
        snapshot.Invoke(args...);
    }

private:
    struct Listener {
        int handle;
        SharedCallback callback;
    };
    std::vector<Listener> listeners_;
    int lastHandle_ = 0;
};

}  // namespace engine
