#include "game/entity/SettingAssetReference.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/car/PlayerCarEntity.h"
#include "tests/game/car/CarTestSupport.h"

namespace game::car_test {
namespace {

using ::testing::HasSubstr;
using SettingAssetReferenceTest = CarContentTest;

// A car whose setting cannot be had fails at init, and again whenever the setting is asked
// for later, with a message naming the car and what is wrong.
TEST_F(SettingAssetReferenceTest, AnUnusableSettingAssetIsAnErrorNamingThePathAndTheCar) {
    const std::string wrongType = WriteSetting("Camera", "CameraSetting");
    const std::string missing = "Assets/Game/Setting/CarSettings/Missing.asset";
    struct Case {
        // Also the template's file name: each case needs a template of its own.
        const char* name;
        std::string field;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"MissingFile", R"(, "playerCarSetting": ")" + missing + "\"", {missing}},
        {"AnotherRecord",
         R"(, "playerCarSetting": ")" + wrongType + "\"",
         {wrongType, "CameraSetting", "PlayerCarSetting"}},
        {"NoPath", "", {"PlayerCarSetting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* root = Instantiate(
            c.name,
            R"({"name": "BrokenCar", "components": [{"type": "PlayerCarEntity")" + c.field + "}]}");
        auto* car = root->GetComponent<PlayerCarEntity>();
        ASSERT_NE(car, nullptr);
        const std::string atInit = ErrorOf([car] { car->InternalInit(nullptr); });
        const std::string later = ErrorOf([car] { car->PlayerCarSetting(); });
        for (const std::string& error : {atInit, later}) {
            EXPECT_THAT(error, HasSubstr("BrokenCar"));
            for (const std::string& mention : c.mentions) {
                EXPECT_THAT(error, HasSubstr(mention));
            }
        }
        // A failed read holds nothing.
        EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(wrongType));
    }
}

// During a level's hold a settings file is read once however many cars ask for it, and the
// hold's end gives it back; outside a hold nothing is kept.
TEST_F(SettingAssetReferenceTest, AHoldKeepsEachSettingsAssetReadUntilItEnds) {
    const std::string path = WriteSetting(
        "Held", "PlayerCarSetting", R"({"damageProperty": {"healthDecreaseEachCollide": 4}})");
    engine::AssetDatabase& assets = engine::AssetDatabase::Instance();
    SettingAssetReference<PlayerCarSetting>(path).Get("Car");
    EXPECT_FALSE(assets.IsLoaded(path));

    SettingAssetHold::BeginHold();
    for (int car = 0; car < 3; ++car) {
        SettingAssetReference<PlayerCarSetting> reference(path);
        EXPECT_FLOAT_EQ(reference.Get("Car").DamageProperty().HealthDecreaseEachCollide(), 4.0f);
    }
    EXPECT_TRUE(assets.IsLoaded(path));
    EXPECT_EQ(SettingAssetHold::HeldCount(), 1u);
    SettingAssetHold::EndHold();
    EXPECT_FALSE(assets.IsLoaded(path));
    EXPECT_EQ(SettingAssetHold::HeldCount(), 0u);

    // A database reset under the hold leaves the hold nothing to give back.
    SettingAssetHold::BeginHold();
    SettingAssetReference<PlayerCarSetting>(path).Get("Car");
    assets.Reset();
    assets.SetRoot(tree.Root());
    SettingAssetHold::EndHold();
    EXPECT_FALSE(assets.IsLoaded(path));
}

TEST_F(SettingAssetReferenceTest, TheRecordOutlivesTheAssetAndANewPathDropsIt) {
    const std::string first = WriteSetting(
        "First", "PlayerCarSetting", R"({"damageProperty": {"healthDecreaseEachCollide": 2}})");
    const std::string second = WriteSetting(
        "Second", "PlayerCarSetting", R"({"damageProperty": {"healthDecreaseEachCollide": 3}})");
    SettingAssetReference<PlayerCarSetting> reference(first);
    const PlayerCarSetting& record = reference.Get("Car");
    engine::AssetDatabase::Instance().Reset();
    EXPECT_FLOAT_EQ(record.DamageProperty().HealthDecreaseEachCollide(), 2.0f);

    engine::AssetDatabase::Instance().SetRoot(tree.Root());
    engine::ReadContext ctx("template", engine::ReadMode::Lenient);
    engine::FieldCodec<SettingAssetReference<PlayerCarSetting>>::Read(engine::Json(second),
                                                                      reference, ctx);
    EXPECT_FALSE(reference.IsLoaded());
    EXPECT_FLOAT_EQ(reference.Get("Car").DamageProperty().HealthDecreaseEachCollide(), 3.0f);
}

}  // namespace
}  // namespace game::car_test
