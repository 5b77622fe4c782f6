#include "game/kernel/Framework.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/entity/GameEntityLogic.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

class FrameworkHubTest : public testing::SpineFixture {
protected:
    GameEntityLogic* MakeEntity(const std::string& name) {
        auto* object = engine::GameObject::Create(name);
        return object->AddComponent<GameEntityLogic>();
    }
};

std::string ErrorOf(void (*call)(IFrameworkUpdateEntity*), GameEntityLogic* entity) {
    try {
        call(entity);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(FrameworkHubTest, SetMembershipRulesAndTheirMessages) {
    struct Case {
        void (*first)(IFrameworkUpdateEntity*);
        void (*second)(IFrameworkUpdateEntity*);
        std::string error;
    };
    const Case cases[] = {
        {&Framework::AddLateUpdateEntity, &Framework::AddLateUpdateEntity,
         "重复添加entityPlayerCar 到late update列表"},
        {&Framework::AddFixedUpdateEntity, &Framework::AddFixedUpdateEntity,
         "重复添加entityPlayerCar 到fixed update列表"},
        {nullptr, &Framework::RemoveLateUpdateEntity, "移除不在late update列表中的entityPlayerCar"},
        {nullptr, &Framework::RemoveFixedUpdateEntity,
         "移除不在fixed update列表中的entityPlayerCar"},
    };
    for (const Case& c : cases) {
        GameEntityLogic* car = MakeEntity("PlayerCar");
        if (c.first != nullptr) {
            c.first(car);
        }
        EXPECT_EQ(ErrorOf(c.second, car), c.error);
    }
    // The refused second adds left one entity in each set.
    EXPECT_EQ(hub->LateUpdateEntityCount(), 1u);
    EXPECT_EQ(hub->FixedUpdateEntityCount(), 1u);
    // Null is ignored everywhere.
    EXPECT_EQ(ErrorOf(&Framework::AddLateUpdateEntity, nullptr), "");
    EXPECT_EQ(ErrorOf(&Framework::RemoveFixedUpdateEntity, nullptr), "");
}

TEST_F(FrameworkHubTest, QuittingSetsTheFlagForGood) {
    EXPECT_TRUE(Framework::FrameworkActiviting());
    EXPECT_FALSE(Framework::IsApplicationQuitting());
    engine::MainLoop::Instance().NotifyQuit();
    EXPECT_TRUE(Framework::IsApplicationQuitting());
}

}  // namespace
}  // namespace game
