/*
 * Checks how alpha, interactability and raycast blocking combine from an object up through its
 * ancestors. The fixture builds the chain Root, Middle, Leaf with groups on the first two only, so
 * whatever Leaf reports comes from its ancestors. The tests change the groups and read the result
 * through the static Effective functions.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

class CanvasGroupTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = GameObject::Create("Root");
        middle = MakeChild(root, "Middle");
        leaf = MakeChild(middle, "Leaf");
        rootGroup = root->AddComponent<CanvasGroup>();
        middleGroup = middle->AddComponent<CanvasGroup>();
    }

    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
    CanvasGroup* rootGroup = nullptr;
    CanvasGroup* middleGroup = nullptr;
};

TEST_F(CanvasGroupTest, CombinesEveryGroupUpTheHierarchy) {
    EXPECT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 1.0f);
    rootGroup->SetAlpha(0.5f);
    middleGroup->SetAlpha(0.4f);
    // Alphas multiply: 0.5 * 0.4 = 0.2 for Leaf, while Root sees only its own 0.5, as groups below
    // it do not count.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*root), 0.5f);

    rootGroup->SetInteractable(false);
    rootGroup->SetBlocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(*leaf));
    EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(*leaf));
}

TEST_F(CanvasGroupTest, IgnoringParentGroupsEndsTheWalk) {
    rootGroup->SetAlpha(0.5f);
    rootGroup->SetInteractable(false);
    middleGroup->SetAlpha(0.4f);
    middleGroup->SetIgnoreParentGroups(true);
    // Middle's own 0.4 still applies; only the groups above it drop out, or the result would be
    // 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.4f);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(*leaf));
}

TEST_F(CanvasGroupTest, DisabledGroupsCountForNothing) {
    middleGroup->SetAlpha(0.0f);
    middleGroup->SetBlocksRaycasts(false);
    middleGroup->SetEnabled(false);
    // Were the disabled group still counted, its alpha of 0 would make this 0.
    EXPECT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 1.0f);
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(*leaf));
}

TEST_F(CanvasGroupTest, ClampsAlpha) {
    middleGroup->SetAlpha(1.5f);
    EXPECT_EQ(middleGroup->Alpha(), 1.0f);
    middleGroup->SetAlpha(-0.5f);
    EXPECT_EQ(middleGroup->Alpha(), 0.0f);
}

}  // namespace
}  // namespace engine
