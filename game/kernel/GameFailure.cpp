/*
 * Latches the first fatal error of a run and passes its message once to the listener. The
 * exception overload and the awaited load both end in the string overload of Report, which sets
 * the state.
 */
#include "game/kernel/GameFailure.h"

#include <utility>

#include "engine/core/ExceptionMessage.h"
#include "engine/core/Log.h"

namespace game {

void GameFailure::Report(const std::string& message) {
    engine::Log::Error("the game cannot go on: " + message);
    if (failed_) {
        return;
    }
    // Set before the listener runs, so a report made from inside the listener is only logged.
    failed_ = true;
    message_ = message;
    if (!listener_) {
        return;
    }
    // A copy, so a listener that replaces itself is not destroyed while it runs.
    const Listener listener = listener_;
    try {
        listener(message_);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the error screen could not be shown: ") + e.what());
    }
}

engine::Task<void> GameFailure::ReportFailureOf(engine::Task<void> load,
                                                std::weak_ptr<const void> owner) {
    std::exception_ptr failure;
    try {
        co_await std::move(load);
    } catch (...) {
        failure = std::current_exception();
    }
    // An owner that was never set counts as expired too, so its failure is dropped without a log.
    if (failure && !owner.expired()) {
        Report(failure);
    }
}

void GameFailure::Report(const std::exception_ptr& error) {
    Report(engine::ExceptionMessage(error));
}

void GameFailure::ResetForTests() {
    failed_ = false;
    message_.clear();
    listener_ = nullptr;
}

}  // namespace game
