#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/RecyclingPool.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventHandler.h"
#include "framework/event/EventPoolMode.h"

namespace framework {

// Typed events by integer id, dispatched at once (FireNow) or queued (Fire, delivered by
// Update). Handlers may subscribe and unsubscribe while the pool dispatches: a handler removed
// during a dispatch is not called later in that dispatch. Records are pooled and released
// right after their dispatch, so handlers must not keep them. Handler and id entries recycle
// their memory, since components subscribe and unsubscribe all through a level.
template <typename T>
class EventPool {
public:
    using Handler = EventHandler<T>;

    explicit EventPool(EventPoolMode mode) : mode_(mode) {
        handlers_.reserve(kExpectedIds);
        dispatching_.reserve(kExpectedDispatchDepth);
    }
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    // Number of event ids with at least one handler.
    int EventHandlerCount() const {
        int count = 0;
        for (const auto& [id, list] : handlers_) {
            count += list.empty() ? 0 : 1;
        }
        return count;
    }
    // Number of queued events.
    int EventCount() const {
        std::lock_guard lock(queueMutex_);
        return static_cast<int>(queueCount_);
    }
    int Count(int id) const {
        auto it = handlers_.find(id);
        return it == handlers_.end() ? 0 : static_cast<int>(it->second.size());
    }

    bool Check(int id, const Handler& handler) const {
        RequireValid(handler);
        auto it = handlers_.find(id);
        if (it == handlers_.end()) {
            return false;
        }
        for (const Handler& h : it->second) {
            if (h == handler) {
                return true;
            }
        }
        return false;
    }

    void Subscribe(int id, const Handler& handler) {
        RequireValid(handler);
        HandlerList& list = handlers_[id];
        if (list.empty()) {
            list.push_back(handler);
        } else if (!HasFlag(mode_, EventPoolMode::AllowMultiHandler)) {
            throw GameFrameworkException("Event '" + std::to_string(id) +
                                         "' not allow multi handler.");
        } else if (HasFlag(mode_, EventPoolMode::AllowDuplicateHandler) || !Check(id, handler)) {
            list.push_back(handler);
        } else {
            throw GameFrameworkException("Event '" + std::to_string(id) +
                                         "' not allow duplicate handler.");
        }
    }

    void Unsubscribe(int id, const Handler& handler) {
        RequireValid(handler);
        // Step every dispatch in progress past the handler that is about to go, so the
        // dispatch neither calls it later nor walks a freed node.
        for (Dispatch& d : dispatching_) {
            if (d.id == id && d.next != d.list->end() && *d.next == handler) {
                ++d.next;
            }
        }
        auto it = handlers_.find(id);
        if (it != handlers_.end()) {
            for (auto node = it->second.begin(); node != it->second.end(); ++node) {
                if (*node == handler) {
                    it->second.erase(node);
                    return;
                }
            }
        }
        throw GameFrameworkException("Event '" + std::to_string(id) +
                                     "' not exists specified handler.");
    }

    void SetDefaultHandler(const Handler& handler) { defaultHandler_ = handler; }

    // Queues the event; it is dispatched by the next Update. Safe from any thread.
    void Fire(void* sender, T* e) {
        std::lock_guard lock(queueMutex_);
        if (queueCount_ == queue_.size()) {
            GrowQueue();
        }
        queue_[(queueHead_ + queueCount_) % queue_.size()] = QueuedEvent{sender, e};
        ++queueCount_;
    }

    // Dispatches the event now, inside this call.
    void FireNow(void* sender, T* e) { HandleEvent(sender, e); }

    // Dispatches every queued event in firing order, including events fired by the handlers.
    void Update(float elapseSeconds, float realElapseSeconds) {
        for (;;) {
            QueuedEvent item;
            {
                std::lock_guard lock(queueMutex_);
                if (queueCount_ == 0) {
                    return;
                }
                item = queue_[queueHead_];
                queueHead_ = (queueHead_ + 1) % queue_.size();
                --queueCount_;
            }
            HandleEvent(item.sender, item.e);
        }
    }

    // Drops the queued events without dispatching them.
    void Clear() {
        std::lock_guard lock(queueMutex_);
        queueHead_ = 0;
        queueCount_ = 0;
    }

    // Drops the queue, every handler and the default handler.
    void Shutdown() {
        Clear();
        for (Dispatch& d : dispatching_) {
            d.stopped = true;
        }
        for (auto& [id, list] : handlers_) {
            list.clear();
        }
        defaultHandler_ = Handler();
    }

private:
    using HandlerList = std::list<Handler, engine::RecyclingAllocator<Handler>>;
    // Ids an entity's channel holds without regrowing its table, and dispatches nested in
    // one another (a handler firing on the same pool) that need no regrowth.
    static constexpr std::size_t kExpectedIds = 16;
    static constexpr std::size_t kExpectedDispatchDepth = 4;

    struct QueuedEvent {
        void* sender = nullptr;
        T* e = nullptr;
    };
    struct Dispatch {
        int id;
        HandlerList* list;
        typename HandlerList::iterator next;
        bool stopped;
    };

    static void RequireValid(const Handler& handler) {
        if (!handler.IsValid()) {
            throw GameFrameworkException("Event handler is invalid.");
        }
    }

    void GrowQueue() {
        std::vector<QueuedEvent> grown(queue_.empty() ? 16 : queue_.size() * 2);
        for (std::size_t i = 0; i < queueCount_; ++i) {
            grown[i] = queue_[(queueHead_ + i) % queue_.size()];
        }
        queue_.swap(grown);
        queueHead_ = 0;
    }

    void HandleEvent(void* sender, T* e) {
        const int id = e->Id();
        bool noHandlerError = false;
        auto found = handlers_.find(id);
        if (found != handlers_.end() && !found->second.empty()) {
            HandlerList& list = found->second;
            const std::size_t slot = dispatching_.size();
            dispatching_.push_back(Dispatch{id, &list, list.begin(), false});
            struct PopDispatch {
                std::vector<Dispatch>& stack;
                ~PopDispatch() { stack.pop_back(); }
            } pop{dispatching_};
            while (!dispatching_[slot].stopped && dispatching_[slot].next != list.end()) {
                auto current = dispatching_[slot].next;
                ++dispatching_[slot].next;
                // A copy, since the handler may unsubscribe itself and free its node.
                const Handler handler = *current;
                handler(sender, *e);
            }
        } else if (defaultHandler_.IsValid()) {
            defaultHandler_(sender, *e);
        } else if (!HasFlag(mode_, EventPoolMode::AllowNoHandler)) {
            noHandlerError = true;
        }
        ReferencePool::Release(e);
        if (noHandlerError) {
            throw GameFrameworkException("Event '" + std::to_string(id) +
                                         "' not allow no handler.");
        }
    }

    EventPoolMode mode_;
    std::unordered_map<int, HandlerList, std::hash<int>, std::equal_to<int>,
                       engine::RecyclingAllocator<std::pair<const int, HandlerList>>>
        handlers_;
    std::vector<Dispatch> dispatching_;
    Handler defaultHandler_;
    mutable std::mutex queueMutex_;
    std::vector<QueuedEvent> queue_;
    std::size_t queueHead_ = 0;
    std::size_t queueCount_ = 0;
};

}  // namespace framework
