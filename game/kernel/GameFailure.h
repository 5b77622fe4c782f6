#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Task.h"

namespace game {

// The errors the game does not go on from: a start-up or a level load that failed. The first
// one stands for the rest of the run: the host ends a headless run with its message and a
// non-zero exit, a window shows it on the error screen, and the save is no longer written, so
// a load that failed never changes what the player has. Main thread only.
class GameFailure {
public:
    using Listener = std::function<void(const std::string& message)>;

    // Logs "the game cannot go on: <message>" as an error. The first report also keeps the
    // message and hands it to the listener; later ones are only logged.
    static void Report(const std::string& message);
    // The same with the exception's message and its nested causes (engine::ExceptionMessage).
    static void Report(const std::exception_ptr& error);

    // Awaits load and reports what it throws, unless the watched owner (the node that started
    // the load) is gone by then: a load that was left behind is no longer the game's.
    static engine::Task<void> ReportFailureOf(engine::Task<void> load,
                                              std::weak_ptr<const void> owner);

    static bool HasFailed() { return failed_; }
    // The first report's message; empty before one.
    static const std::string& Message() { return message_; }

    // Told of the first report (the error screen); empty for nobody. A listener that throws is
    // logged, and the failure stands all the same.
    static void SetListener(Listener listener) { listener_ = std::move(listener); }

    // Back to a run without a failure, and without a listener (tests).
    static void ResetForTests();

private:
    GameFailure() = delete;

    static inline bool failed_ = false;
    static inline std::string message_;
    static inline Listener listener_;
};

}  // namespace game
