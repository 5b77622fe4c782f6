/*
 * Checks how a caught exception and the causes nested in it become one line of text. Each case
 * throws from a lambda, Caught turns that into an exception_ptr, and ExceptionMessage joins the
 * messages from the outermost inwards with ": ".
 */
#include "engine/core/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// The exception thrown by throwIt, caught.
std::exception_ptr Caught(const std::function<void()>& throwIt) {
    try {
        throwIt();
    } catch (...) {
        // The exception_ptr keeps the exception alive after the handler ends, so it can be
        // examined later.
        return std::current_exception();
    }
    return nullptr;
}

// Throws outer with inner nested in it.
void ThrowNested(const std::string& inner, const std::string& outer) {
    try {
        throw std::runtime_error(inner);
    } catch (...) {
        // Must be called inside the handler: throw_with_nested stores the exception being handled
        // at that moment as the cause.
        std::throw_with_nested(std::runtime_error(outer));
    }
}

TEST(ExceptionMessageTest, CausesFollowTheMessageAndAPathIsNamedOnce) {
    struct Case {
        const char* name;
        std::function<void()> throwIt;
        std::string message;
    };
    // In the second case the outer message ends with "Assets/Game/Setting/A.asset" and the cause
    // begins with it, so the path appears once. In the third the cause begins with
    // "Assets/Game/Table/Level.bytes", which is not how the outer message ends, so both are kept
    // whole.
    const Case cases[] = {
        {"no cause", [] { throw std::runtime_error("lost"); }, "lost"},
        {"a cause that starts with the path the message ends with",
         [] {
             ThrowNested("Assets/Game/Setting/A.asset: /data/roadLaneCount: expected an integer",
                         "无法载入Assets/Game/Setting/A.asset");
         },
         "无法载入Assets/Game/Setting/A.asset: /data/roadLaneCount: expected an integer"},
        {"a cause about another file",
         [] {
             ThrowNested("Assets/Game/Table/Level.bytes: no such file",
                         "无法载入Table/Level.bytes");
         },
         "无法载入Table/Level.bytes: Assets/Game/Table/Level.bytes: no such file"},
        {"causes two deep",
         [] {
             try {
                 ThrowNested("c", "b");
             } catch (...) {
                 std::throw_with_nested(std::logic_error("a"));
             }
         },
         "a: b: c"},
        {"not a std::exception", [] { throw 42; }, "unknown exception"},
        {"a cause that is not a std::exception",
         [] {
             try {
                 throw 42;
             } catch (...) {
                 std::throw_with_nested(std::runtime_error("outer"));
             }
         },
         "outer: unknown exception"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExceptionMessage(Caught(c.throwIt)), c.message) << c.name;
    }
    // A null pointer means no exception, and gives empty text rather than "unknown exception".
    EXPECT_EQ(ExceptionMessage(nullptr), "");
}

}  // namespace
}  // namespace engine
