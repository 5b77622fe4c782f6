#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory_resource>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Delivers one event kind to handler components. A handler takes events while it is a
// Behaviour that is active and enabled, or any other component on an active object. A handler
// that throws is logged and the others still run, as the rest of the engine treats
// behaviours.
class ExecuteEvents {
public:
    static bool IsActiveHandler(const Component& component);

    // Whether the object has a handler for Handler that takes events now.
    template <typename Handler>
    static bool CanHandle(const GameObject* object) {
        if (object == nullptr) {
            return false;
        }
        for (const auto& component : object->Components()) {
            if (dynamic_cast<Handler*>(component.get()) != nullptr && IsActiveHandler(*component)) {
                return true;
            }
        }
        return false;
    }

    // Calls fn(handler, data) on every handler of the object, in component order. True when
    // there was at least one.
    template <typename Handler, typename Fn>
    static bool Execute(GameObject* target, PointerEventData& data, Fn&& fn) {
        if (target == nullptr) {
            return false;
        }
        // Collected first: a handler may add components to its object. The list lives on the
        // stack (the heap only past kInlineHandlers), since events are sent every frame and a
        // handler may send events of its own.
        alignas(Component*) std::array<std::byte, kInlineHandlers * sizeof(Component*)> storage;
        std::pmr::monotonic_buffer_resource arena(storage.data(), storage.size());
        std::pmr::vector<Component*> handlers(&arena);
        handlers.reserve(kInlineHandlers);
        for (const auto& component : target->Components()) {
            if (dynamic_cast<Handler*>(component.get()) != nullptr && IsActiveHandler(*component)) {
                handlers.push_back(component.get());
            }
        }
        for (Component* component : handlers) {
            // An earlier handler may have disabled or destroyed this one.
            if (!IsActiveHandler(*component)) {
                continue;
            }
            try {
                std::invoke(fn, *dynamic_cast<Handler*>(component), data);
            } catch (const std::exception& e) {
                ReportHandlerError(*target, Handler::kEventType, e.what());
            } catch (...) {
                ReportHandlerError(*target, Handler::kEventType, nullptr);
            }
        }
        return !handlers.empty();
    }

    // The nearest object from start upwards (start included) that can handle the kind.
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* start) {
        for (Transform* t = start != nullptr ? &start->GetTransform() : nullptr; t != nullptr;
             t = t->Parent()) {
            if (CanHandle<Handler>(&t->GetGameObject())) {
                return &t->GetGameObject();
            }
        }
        return nullptr;
    }

    // Executes on the nearest handling object from start upwards and returns it; nullptr
    // when nothing up the chain handles the kind.
    template <typename Handler, typename Fn>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, Fn&& fn) {
        GameObject* handler = GetEventHandler<Handler>(start);
        if (handler != nullptr) {
            Execute<Handler>(handler, data, fn);
        }
        return handler;
    }

    // The same, chosen by kind at run time (event forwarders). Kinds without a handler
    // interface (scroll, selection, navigation) reach nothing: false and nullptr.
    static bool Execute(EventTriggerType type, GameObject* target, PointerEventData& data);
    static GameObject* GetEventHandler(EventTriggerType type, GameObject* start);
    static GameObject* ExecuteHierarchy(EventTriggerType type, GameObject* start,
                                        PointerEventData& data);

private:
    // Handlers of one kind on one object that are collected without touching the heap.
    static constexpr std::size_t kInlineHandlers = 8;

    ExecuteEvents() = delete;
    static void ReportHandlerError(const GameObject& target, EventTriggerType type,
                                   const char* message);
};

}  // namespace engine
