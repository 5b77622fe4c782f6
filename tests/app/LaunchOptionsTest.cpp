#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(LaunchOptionsTest, ReadsEveryOption) {
    const ParseResult r = ParseLaunchOptions(
        {"--headless", "--autoplay",       "--frames",      "120",       "--seed",     "7",
         "--data-dir", "/tmp/x",           "--screenshot",  "shot.png",  "--at-frame", "30",
         "--editor",   "--console-action", "ClearSaveData", "--seconds", "2.5",        "--quality",
         "2",          "--frame-time",     "0.025"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_TRUE(r.options.editor);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.screenshotFile, "shot.png");
    EXPECT_EQ(r.options.screenshotFrame, 30);
    EXPECT_EQ(r.options.seconds, 2.5);
    EXPECT_EQ(r.options.consoleActions, std::vector<std::string>{"ClearSaveData"});
    EXPECT_EQ(r.options.quality, 2);
    EXPECT_FLOAT_EQ(r.options.frameTime.value_or(0.0f), 0.025f);
}

TEST(LaunchOptionsTest, DefaultsNeedNoArguments) {
    const ParseResult r = ParseLaunchOptions({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_EQ(r.options.screenshotFrame, 1);
    EXPECT_FALSE(r.options.quality.has_value());
}

TEST(LaunchOptionsTest, BadArgumentsAreNamedInTheError) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "-3"}, "'-3'"},
        {{"--seconds", "1s"}, "'1s'"},
        {{"--seed", "x"}, "'x'"},
        {{"--at-frame", "0"}, "'0'"},
        {{"--fly"}, "'--fly'"},
        {{"--quality"}, "--quality needs a value"},
        {{"--quality", "low"}, "'low'"},
        {{"--quality", "-1"}, "'-1'"},
        {{"--quality", "1.5"}, "'1.5'"},
        {{"--frame-time", "0"}, "'0'"},
        {{"--frame-time", "2"}, "'2'"},
        {{"--frame-time", "fast"}, "'fast'"},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseLaunchOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace app
