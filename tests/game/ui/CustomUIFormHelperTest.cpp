/*
 * Opens one form from a template through the UI system and checks what the form helper made of it:
 * the parent, the scale and the form component on the instance.
 */
#include "game/ui/CustomUIFormHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "framework/ui/UIGroup.h"
#include "game/ui/GameUIForm.h"
#include "tests/game/ui/UITestSupport.h"

namespace game::testing {
namespace {

class CustomUIFormHelperTest : public UIFixture {};

TEST_F(CustomUIFormHelperTest, AnInstanceGoesUnderItsGroupAtScaleOneWithAGameUIForm) {
    // Written before the open, over the fixture's own FormB. The scale differs from 1 on each
    // axis, so the check below fails if the template's scale is kept.
    tree.Write("UI/Form/FormB.prefab",
               R"({"name": "FormB", "scale": [2, 3, 4], "components": [{"type": "TestForm"}]})");
    TestForm* form = OpenNow(TestFormType::B());
    ASSERT_NE(form, nullptr);
    const engine::Transform& transform = form->GetTransform();
    EXPECT_EQ(transform.LocalScale(), engine::Vector3(1.0f));
    ASSERT_NE(transform.Parent(), nullptr);
    // FormB is registered in the Common layer, whose value 3 is also the group's name.
    EXPECT_EQ(transform.Parent(), &ui->GetUIGroup("3")->Root()->GetTransform());
    std::vector<framework::UIForm*> forms;
    form->GetGameObject().GetComponents(forms);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_NE(dynamic_cast<GameUIForm*>(forms[0]), nullptr);
}

}  // namespace
}  // namespace game::testing
