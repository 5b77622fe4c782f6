/*
 * Checks what the car types share through their base class: the body parts bound from a template,
 * the links from colliders back to the car, and the movement values read from a setting record.
 * The templates are put together from JSON pieces, with one common body and a varying component
 * type and setting field. The last test runs the same expectations over four car types, reaching
 * them through CarBaseEntity pointers.
 */
#include "game/car/CarBaseEntity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Transform.h"
#include "game/car/CarColliderLink.h"
#include "game/car/CarSteerProperty.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "tests/engine/math/MathTestHelpers.h"
#include "tests/game/car/CarTestSupport.h"

namespace game::car_test {
namespace {

using CarBaseEntityTest = CarContentTest;

// The body is scaled on its own, so the volume's world scale differs from its local one.
constexpr const char* kBody = R"(
    "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
    "bodyVolumeCollider": "@Body/Volume")";
// Two colliders sit under the body, one for the volume and one for the bumper. Their links name
// the owner as "@", the template's root, so they find the car however deep they are nested.
constexpr const char* kBodyChildren = R"(
    "children": [
        {"name": "Body", "position": [0, 0.2, 0], "scale": [2, 2, 2], "children": [
            {"name": "Volume", "position": [0, 0.5, 0], "scale": [1, 0.75, 2.5],
             "components": [{"type": "TestBoxCollider"},
                            {"type": "CarColliderLink", "ownerCar": "@"}]},
            {"name": "Bumper", "position": [0, 0.2, 1.3],
             "components": [{"type": "TestBoxCollider"},
                            {"type": "CarColliderLink", "ownerCar": "@"}]}]}])";

// Joins the caller's fields and the common body fields with a comma, so the fields must not be
// empty or end in a comma of their own.
std::string CarTemplate(const std::string& type, const std::string& fields) {
    return R"({"name": "Car", "components": [{"type": ")" + type + R"(", )" + fields + "," + kBody +
           "}]," + kBodyChildren + "}";
}

TEST_F(CarBaseEntityTest, TheTemplateBindsTheBodyAndTheBoxSizeIsTheVolumesWorldScale) {
    const std::string setting = WriteSetting("Player", "PlayerCarSetting");
    auto* car = MakeEntity<PlayerCarEntity>(
        "Player", CarTemplate("PlayerCarEntity", R"("playerCarSetting": ")" + setting + "\""));
    ASSERT_NE(car, nullptr);
    engine::Transform& root = car->GetTransform();
    EXPECT_EQ(car->BodyRoot(), root.Find("Body"));
    EXPECT_EQ(car->BodyVolumeTransform(), root.Find("Body/Volume"));
    ASSERT_NE(car->BodyVolumeCollider(), nullptr);
    // Compares the addresses of the game objects, which proves that the collider is the one on the
    // volume and not the one on the bumper.
    EXPECT_EQ(&car->BodyVolumeCollider()->GetGameObject(),
              &root.Find("Body/Volume")->GetGameObject());
    // The body's scale of 2 multiplies the volume's own scale: 2 * 1 = 2, 2 * 0.75 = 1.5 and 2 *
    // 2.5 = 5. Reading the local scale would give (1, 0.75, 2.5).
    EXPECT_TRUE(engine::testing::VectorsNear(car->BodyVolumeSize(), engine::Vector3(2, 1.5f, 5)));
}

TEST_F(CarBaseEntityTest, EveryColliderLinkFindsItsCar) {
    const std::string setting = WriteSetting("Player", "PlayerCarSetting");
    auto* car = MakeEntity<PlayerCarEntity>(
        "Player", CarTemplate("PlayerCarEntity", R"("playerCarSetting": ")" + setting + "\""));
    ASSERT_NE(car, nullptr);
    for (const char* path : {"Body/Volume", "Body/Bumper"}) {
        const auto* link =
            car->GetTransform().Find(path)->GetGameObject().GetComponent<CarColliderLink>();
        ASSERT_NE(link, nullptr) << path;
        EXPECT_EQ(link->OwnerCar(), car) << path;
    }
}

// A car without body references can still be created and answers null for its body root. The
// missing volume is reported when the size is asked for, and the message has to name both the
// entity and the field to fill in.
TEST_F(CarBaseEntityTest, ABodyVolumeIsRequiredForTheBoxSize) {
    const std::string setting = WriteSetting("Player", "PlayerCarSetting");
    auto* car = MakeEntity<PlayerCarEntity>(
        "Bare", R"({"name": "Bare", "components": [{"type": "PlayerCarEntity",
                    "playerCarSetting": ")" +
                    setting + "\"}]}");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->BodyRoot(), nullptr);
    const std::string error = ErrorOf([car] { car->BodyVolumeSize(); });
    EXPECT_NE(error.find("Bare"), std::string::npos) << error;
    EXPECT_NE(error.find("bodyVolumeTransform"), std::string::npos) << error;
}

// Each kind of car answers the sideways and steering values from its own settings record.
struct KindCase {
    const char* entityType;
    // Name of the field on the entity component that holds the path of the setting asset.
    const char* settingField;
    const char* recordType;
    // The record's data with reachSidePositionMaxDuration 0.5, sideSpeedStartDecelerateDistance
    // 3 and maxSteerAngle 12 wherever that kind keeps them.
    const char* data;
    // Fetches the entity by its concrete type and returns it as the base, since the type is a
    // template argument and cannot be picked from the string above at run time.
    std::function<CarBaseEntity*(engine::GameObject&)> entityOf;
};

template <typename T>
CarBaseEntity* EntityOf(engine::GameObject& root) {
    return root.GetComponent<T>();
}

TEST_F(CarBaseEntityTest, EachKindAnswersTheMovementValuesFromItsOwnSetting) {
    // The racing car keeps its speed values under "speedParameter", the others under
    // "speedProperty". The numbers are the same throughout, so one set of expectations fits the
    // whole table.
    const KindCase cases[] = {
        {"PlayerCarEntity", "playerCarSetting", "PlayerCarSetting",
         R"({"speedProperty": {"reachSidePositionMaxDuration": 0.5,
             "sideSpeedStartDecelerateDistance": 3}, "steerProperty": {"maxSteerAngle": 12}})",
         &EntityOf<PlayerCarEntity>},
        {"EnemyCarEntity", "enemyCarSetting", "EnemyCarSetting",
         R"({"speedProperty": {"reachSidePositionMaxDuration": 0.5,
             "sideSpeedStartDecelerateDistance": 3}, "steerProperty": {"maxSteerAngle": 12}})",
         &EntityOf<EnemyCarEntity>},
        {"NpcCarEntity", "npcCarSetting", "NpcCarSetting",
         R"({"speedProperty": {"reachSidePositionMaxDuration": 0.5,
             "sideSpeedStartDecelerateDistance": 3}, "steerProperty": {"maxSteerAngle": 12}})",
         &EntityOf<NpcCarEntity>},
        {"RacingNpcCarEntity", "racingNpcCarSetting", "RacingNpcCarSetting",
         R"({"speedParameter": {"reachSidePositionMaxDuration": 0.5,
             "sideSpeedStartDecelerateDistance": 3}, "steerProperty": {"maxSteerAngle": 12}})",
         &EntityOf<RacingNpcCarEntity>},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.entityType);
        // The record type also serves as the asset name, which gives each case a file of its own.
        const std::string setting = WriteSetting(c.recordType, c.recordType, c.data);
        // Builds the setting field as text, for example "npcCarSetting": "<path>", ready to be
        // placed before the body fields.
        engine::GameObject* root =
            Instantiate(c.entityType, CarTemplate(c.entityType, std::string("\"") + c.settingField +
                                                                    "\": \"" + setting + "\""));
        CarBaseEntity* car = c.entityOf(*root);
        ASSERT_NE(car, nullptr);
        // Instantiate yields just the object tree, so init is run by hand before the values are
        // asked for.
        car->InternalInit(nullptr);
        // The record is kept as a copy: the asset is not held by the car.
        EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(setting));
        EXPECT_FLOAT_EQ(car->ReachSidePositionMaxDuration(), 0.5f);
        EXPECT_FLOAT_EQ(car->SideSpeedStartDecelerateDistance(), 3.0f);
        EXPECT_FLOAT_EQ(car->SteerProperty().MAXSteerAngle(), 12.0f);
        // Fields the asset leaves out keep the record's defaults.
        EXPECT_FLOAT_EQ(car->SteerProperty().MAXSteerAngleCorrespondSideSpeed(), 20.0f);
    }
}

}  // namespace
}  // namespace game::car_test
