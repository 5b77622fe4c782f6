/*
 * Checks the static record of a fatal failure: the first report is kept and passed to the
 * listener, later ones are merely logged, and exceptions are turned into one message. Reports come
 * in as text or as an exception_ptr, and ScopedLogCapture collects the error lines they cause.
 */
#include "game/kernel/GameFailure.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game {
namespace {

class GameFailureTest : public ::testing::Test {
protected:
    // The state is static, so a failure left behind would turn the next test's first report into a
    // later one.
    void TearDown() override { GameFailure::ResetForTests(); }
};

TEST_F(GameFailureTest, TheFirstReportStandsAndIsHandedOnOnce) {
    std::vector<std::string> heard;
    GameFailure::SetListener([&heard](const std::string& message) { heard.push_back(message); });
    engine::ScopedLogCapture log;
    EXPECT_FALSE(GameFailure::HasFailed());
    EXPECT_EQ(GameFailure::Message(), "");

    GameFailure::Report("无法载入Assets/Game/A.asset");
    GameFailure::Report("a later one");
    EXPECT_TRUE(GameFailure::HasFailed());
    EXPECT_EQ(GameFailure::Message(), "无法载入Assets/Game/A.asset");
    EXPECT_EQ(heard, std::vector<std::string>{"无法载入Assets/Game/A.asset"});
    // Every report is logged, so none is lost.
    EXPECT_EQ(log.Text(),
              "error: the game cannot go on: 无法载入Assets/Game/A.asset\n"
              "error: the game cannot go on: a later one\n");

    GameFailure::ResetForTests();
    EXPECT_FALSE(GameFailure::HasFailed());
    EXPECT_EQ(GameFailure::Message(), "");
}

TEST_F(GameFailureTest, AnExceptionIsReportedWithItsCauses) {
    try {
        try {
            throw std::runtime_error("Assets/Game/A.asset: /data/x: expected an integer");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("无法载入Assets/Game/A.asset"));
        }
    } catch (...) {
        engine::ScopedLogCapture log;
        GameFailure::Report(std::current_exception());
    }
    // The inner message starts with the path that ends the outer one, and the joined text names
    // that path once.
    EXPECT_EQ(GameFailure::Message(), "无法载入Assets/Game/A.asset: /data/x: expected an integer");
}

TEST_F(GameFailureTest, AListenerThatThrowsIsLoggedAndTheFailureStands) {
    GameFailure::SetListener([](const std::string&) { throw std::runtime_error("no screen"); });
    engine::ScopedLogCapture log;
    GameFailure::Report("broken");
    EXPECT_TRUE(GameFailure::HasFailed());
    // Searched for, not compared whole, because the report itself is logged as well.
    EXPECT_NE(log.Text().find("error: the error screen could not be shown: no screen\n"),
              std::string::npos)
        << log.Text();
}

}  // namespace
}  // namespace game
