/*
 * Checks the conversion of instants and civil dates to whole Unix seconds, and the helper that
 * sets an image's alpha. The two conversion overloads are held to the same known second,
 * 1577836800 for the start of 2020 in UTC, and both round down, also before the epoch.
 */
#include "game/utility/ExtensionUtility.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/kernel/GameLogicException.h"

namespace game {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

TEST(ExtensionUtilityTest, ConvertsAnInstantToWholeUnixSeconds) {
    const system_clock::time_point newYear2020{seconds{1577836800}};
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(system_clock::time_point{}), 0.0);
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(newYear2020), 1577836800.0);
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(newYear2020 + 999ms), 1577836800.0);
    // Flooring, not truncation: half a second before the epoch is second -1.
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(system_clock::time_point{} - 500ms), -1.0);
}

TEST(ExtensionUtilityTest, ConvertsACivilTimeWithItsUtcOffset) {
    const year_month_day newYear = 2020y / January / 1d;
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(newYear, 0s), 1577836800.0);
    // Eight in the morning at UTC+08:00 is midnight UTC.
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(newYear, 8h, minutes{480}), 1577836800.0);
    // 12:30:15.75 is 45015 whole seconds into the day, added to 951868800 for midnight on 1 March
    // 2000. That midnight already includes 29 February of a leap year.
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(2000y / March / 1d,
                                                       hours{12} + minutes{30} + 15.75s),
              951913815.0);
    // Half a second before the epoch is -0.5, which floors to -1, in line with the other overload.
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(1969y / December / 31d, 23h + 59min + 59.5s),
              -1.0);
}

TEST(ExtensionUtilityTest, RejectsAnInvalidDate) {
    // A year_month_day can hold a day that does not exist, such as 29 February in 2021, so the
    // conversion has to check it.
    EXPECT_THROW(ExtensionUtility::ConvertToUnixTimestamp(2021y / February / 29d, 0s),
                 GameLogicException);
}

TEST(ExtensionUtilityTest, SetAlphaChangesOnlyTheAlpha) {
    auto* image = engine::GameObject::Create("Image")->AddComponent<engine::Image>();
    image->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    ExtensionUtility::SetAlpha(image, 0.25f);
    EXPECT_EQ(image->Color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_NO_THROW(ExtensionUtility::SetAlpha(nullptr, 0.5f));
    // There is no fixture to clean up, so the image's object is removed from the shared world
    // here.
    engine::World::Instance().Reset();
}

}  // namespace
}  // namespace game
