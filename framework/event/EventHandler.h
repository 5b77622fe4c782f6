#pragma once

namespace framework {

// A handler is a method of a receiver object. Two handlers are equal when they call the same
// method on the same receiver, so code can unsubscribe with a freshly made handler:
//   pool.Unsubscribe(id, EventHandler<GameEventArgs>::Create<&Car::OnHit>(this));
// Free functions work too (no receiver). A default-constructed handler is invalid.
template <typename T>
class EventHandler {
public:
    using Invoker = void (*)(void* receiver, void* sender, T& e);
    using Function = void (*)(void* sender, T& e);

    EventHandler() = default;

    template <auto Method, typename Receiver>
    static EventHandler Create(Receiver* receiver) {
        EventHandler handler;
        handler.receiver_ = receiver;
        handler.invoker_ = &InvokeMethod<Receiver, Method>;
        return handler;
    }

    static EventHandler FromFunction(Function function) {
        EventHandler handler;
        handler.function_ = function;
        handler.invoker_ = function != nullptr ? &InvokeFunction : nullptr;
        return handler;
    }

    bool IsValid() const { return invoker_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    void* Receiver() const { return receiver_; }

    void operator()(void* sender, T& e) const {
        if (function_ != nullptr) {
            function_(sender, e);
        } else {
            invoker_(receiver_, sender, e);
        }
    }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.receiver_ == b.receiver_ && a.invoker_ == b.invoker_ && a.function_ == b.function_;
    }

private:
    template <typename Receiver, auto Method>
    static void InvokeMethod(void* receiver, void* sender, T& e) {
        (static_cast<Receiver*>(receiver)->*Method)(sender, e);
    }
    static void InvokeFunction(void*, void*, T&) {}

    void* receiver_ = nullptr;
    // One invoker instantiation per (receiver type, method), so its address names the method.
    Invoker invoker_ = nullptr;
    Function function_ = nullptr;
};

}  // namespace framework
