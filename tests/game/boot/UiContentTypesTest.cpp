#include "game/boot/UiContentTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ReadContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

class UiContentTypesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterUiContentTypes(); }
    void TearDown() override { engine::World::Instance().Reset(); }
};

TEST_F(UiContentTypesTest, ImageReadsItsCornerRadiusAndTheCheckerAcceptsIt) {
    const engine::Json json = {{"type", "Image"}, {"cornerRadius", 24.5}, {"fillAmount", 0.5}};
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("Image");
    ASSERT_NE(type, nullptr);

    std::vector<std::string> problems;
    engine::ReadContext check("Card.prefab", engine::ReadMode::Strict, &problems);
    type->CheckFields(json, check);
    EXPECT_EQ(problems, std::vector<std::string>{});

    engine::GameObject* object = engine::GameObject::Create("Card");
    auto* image = static_cast<engine::Image*>(type->AddTo(*object));
    engine::ReadContext read("Card.prefab", engine::ReadMode::Lenient);
    type->ReadFields(json, *image, read);
    EXPECT_EQ(image->CornerRadius(), 24.5f);
    EXPECT_EQ(image->FillAmount(), 0.5f);
}

}  // namespace
}  // namespace game
