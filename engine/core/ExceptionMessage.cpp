/*
 * Builds the message by rethrowing the exception, reading its text and recursing into each nested
 * cause until there is none. A null pointer gives an empty string.
 */
#include "engine/core/ExceptionMessage.h"

#include <string_view>

namespace engine {
namespace {

// Appends a cause, leaving out its leading "<path>: " when the text already ends with that
// path.
void AppendCause(std::string& text, std::string_view cause) {
    const std::size_t colon = cause.find(": ");
    // With text ending in "A.asset" and the cause "A.asset: bad", colon is 7, so 9 characters go
    // and ": bad" is appended.
    if (colon != std::string_view::npos && colon > 0 && text.ends_with(cause.substr(0, colon))) {
        cause.remove_prefix(colon + 2);
    }
    text += ": ";
    text += cause;
}

void Describe(const std::exception_ptr& error, std::string& text, bool outermost) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (outermost) {
            text = e.what();
        } else {
            AppendCause(text, e.what());
        }
        // std::throw_with_nested mixes nested_exception into the thrown type, hence the cast. Its
        // pointer is null when no exception was being handled, and rethrowing null is undefined.
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
            nested != nullptr && nested->nested_ptr() != nullptr) {
            Describe(nested->nested_ptr(), text, false);
        }
    } catch (...) {
        if (outermost) {
            text = "unknown exception";
        } else {
            AppendCause(text, "unknown exception");
        }
    }
}

}  // namespace

std::string ExceptionMessage(const std::exception_ptr& error) {
    std::string text;
    if (error != nullptr) {
        Describe(error, text, true);
    }
    return text;
}

}  // namespace engine
