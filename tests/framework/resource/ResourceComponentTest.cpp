/*
 * Checks that the resource component delivers its results from the framework's update and not from
 * inside the request. The fixture registers the component with the framework and records loaded
 * paths, assets and failures through one set of callbacks. Each test then steps the framework by
 * hand and looks at what has arrived after each step. A probe module shows where deliveries fall
 * in the order of modules within one update.
 */
#include "framework/resource/ResourceComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BytesAsset.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/event/EventComponent.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace framework {
namespace {

// Records, in the framework's update order, what it saw of the loads when its turn came.
class OrderProbe : public FrameworkModule {
public:
    OrderProbe(int priority, const std::vector<std::string>* delivered, std::vector<int>* seen)
        : priority_(priority), delivered_(delivered), seen_(seen) {}
    int Priority() const override { return priority_; }
    // Notes how many loads had succeeded when this module's turn came, one entry per update.
    void Update(float, float) override { seen_->push_back(static_cast<int>(delivered_->size())); }

private:
    int priority_;
    const std::vector<std::string>* delivered_;
    std::vector<int>* seen_;
};

class ResourceComponentTest : public engine::testing::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The framework owns the component. This raw pointer is valid only until the Shutdown in
        // TearDown.
        resources = FrameworkEntry::Register(std::make_unique<ResourceComponent>());
    }
    void TearDown() override {
        // The reverse of SetUp: the modules are shut down while the asset fixture beneath them is
        // still in place.
        FrameworkEntry::Shutdown();
        AssetTest::TearDown();
    }

    static void Update() { FrameworkEntry::Update(1.0f / 60.0f, 1.0f / 60.0f); }

    // The callbacks capture the fixture and append to its lists, so one set can serve several
    // loads.
    engine::LoadCallbacks Recording() {
        engine::LoadCallbacks callbacks;
        callbacks.onSuccess = [this](const std::string& path, engine::Asset* asset, float, void*) {
            delivered.push_back(path);
            assets.push_back(asset);
        };
        callbacks.onFailure = [this](const std::string& path, const std::string&, void*) {
            failed.push_back(path);
        };
        return callbacks;
    }

    ResourceComponent* resources = nullptr;
    std::vector<std::string> delivered;
    std::vector<engine::Asset*> assets;
    std::vector<std::string> failed;
};

TEST_F(ResourceComponentTest, InitResourcesCompletesOnTheNextUpdateOnly) {
    int completed = 0;
    resources->InitResources([&] { ++completed; });
    EXPECT_EQ(completed, 0);
    Update();
    EXPECT_EQ(completed, 1);
    // A further update must not run the callback again, so the count stays at 1.
    Update();
    EXPECT_EQ(completed, 1);
    EXPECT_THROW(resources->InitResources({}), GameFrameworkException);
}

TEST_F(ResourceComponentTest, LoadsArriveFromTheUpdateBeforeTheEventHub) {
    const std::string good = tree.Write("Table/Level.bytes", "abc");
    const std::string missing = "Assets/Game/Table/Missing.bytes";
    // The probe counts successes only, so one good and one missing file give 1. A 0 would mean
    // that it ran before the delivery.
    std::vector<int> seen;
    FrameworkEntry::Register(
        std::make_unique<OrderProbe>(EventComponent::kPriority, &delivered, &seen));

    resources->LoadAsset(good, engine::BytesAsset::StaticType(), Recording());
    resources->LoadAsset(missing, engine::BytesAsset::StaticType(), Recording());
    // Neither result may arrive inside LoadAsset, not even the failure for the missing file.
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(failed.empty());

    Update();
    EXPECT_EQ(delivered, std::vector<std::string>{good});
    EXPECT_EQ(failed, std::vector<std::string>{missing});
    // A module at the hub's priority already saw the delivery.
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(ResourceComponentTest, UnloadReleasesTheDeliveredReference) {
    const std::string path = tree.Write("Table/Level.bytes", "abc");
    resources->LoadAsset(path, engine::BytesAsset::StaticType(), Recording());
    Update();
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_TRUE(engine::AssetDatabase::Instance().IsLoaded(path));

    // The delivered asset carries a reference that the receiver has to give back. It is the only
    // one here, so the database drops the asset.
    resources->UnloadAsset(assets.front());
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(path));
    EXPECT_THROW(resources->UnloadAsset(nullptr), GameFrameworkException);
}

TEST_F(ResourceComponentTest, LoadsRequestedByAnInitCallbackArriveInTheFollowingUpdate) {
    const std::string path = tree.Write("Table/Level.bytes", "abc");
    resources->InitResources(
        [&] { resources->LoadAsset(path, engine::BytesAsset::StaticType(), Recording()); });
    // This update runs the init callback, which only requests the load. The asset itself arrives
    // with the second update.
    Update();
    EXPECT_TRUE(delivered.empty());
    Update();
    EXPECT_EQ(delivered, std::vector<std::string>{path});
}

}  // namespace
}  // namespace framework
