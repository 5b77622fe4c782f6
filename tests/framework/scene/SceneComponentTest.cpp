/*
 * Drives scene loading and unloading through the engine's main loop and checks the result from the
 * events that come back. The fixture registers the event, resource and scene components, puts a
 * FrameworkRunner on a "Spine" object in the start scene, and writes two small scene assets.
 * Listener turns each event it receives into one line of text. A test issues requests, runs one or
 * more frames, then compares those lines with the state of the scene component and the world.
 * Refusals also arrive as events, so they are compared only after a frame has run.
 */
#include "framework/scene/SceneComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/FrameworkRunner.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneEvents.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// User data travels as an untyped pointer, so a test may pass only null or the address of a
// std::string. Null prints as "-", which keeps the last field of the event line present.
std::string Text(void* userData) {
    return userData == nullptr ? "-" : *static_cast<std::string*>(userData);
}

// Uses the component's own rule for turning a path into a name: the path of Level1.scene gives
// "Level1", and a bare "Start" stays "Start".
std::string Short(const std::string& assetPath) {
    return SceneComponent::SceneNameOf(assetPath);
}

// Every scene event as one line: "<kind> <scene> <detail> <user data>".
struct Listener {
    std::vector<std::string> events;
    // Error texts of the two failure events, kept apart from the event lines so that tests can
    // match them by substring.
    std::vector<std::string> messages;

    void OnSuccess(void*, GameEventArgs& e) {
        // The cast is unchecked. It holds because SetUp subscribes each handler to the id of
        // exactly the event type it casts to.
        auto& args = static_cast<LoadSceneSuccessEventArgs&>(e);
        events.push_back("loaded " + Short(args.SceneAssetName()) + " " + Text(args.UserData()));
    }
    void OnFailure(void*, GameEventArgs& e) {
        auto& args = static_cast<LoadSceneFailureEventArgs&>(e);
        messages.push_back(args.ErrorMessage());
        events.push_back("load failed " + Short(args.SceneAssetName()) + " " +
                         Text(args.UserData()));
    }
    void OnUpdate(void*, GameEventArgs& e) {
        auto& args = static_cast<LoadSceneUpdateEventArgs&>(e);
        // Progress is a fraction and is printed as a whole percentage: 1.0 becomes "100". The cast
        // drops any remainder rather than rounding.
        events.push_back("progress " + Short(args.SceneAssetName()) + " " +
                         std::to_string(static_cast<int>(args.Progress() * 100)) + " " +
                         Text(args.UserData()));
    }
    void OnUnloaded(void*, GameEventArgs& e) {
        auto& args = static_cast<UnloadSceneSuccessEventArgs&>(e);
        events.push_back("unloaded " + Short(args.SceneAssetName()) + " " + Text(args.UserData()));
    }
    void OnUnloadFailed(void*, GameEventArgs& e) {
        auto& args = static_cast<UnloadSceneFailureEventArgs&>(e);
        messages.push_back(args.ErrorMessage());
        events.push_back("unload failed " + Short(args.SceneAssetName()) + " " +
                         Text(args.UserData()));
    }
};

using Handler = EventComponent::Handler;

class SceneComponentTest : public engine::testing::AssetTest {
protected:
    // The base class goes first because the scene files below are written through its tree. The
    // subscriptions hold the address of listener, a fixture member, so it is still alive when
    // TearDown shuts the framework down.
    void SetUp() override {
        AssetTest::SetUp();
        hub = FrameworkEntry::Register(std::make_unique<EventComponent>());
        FrameworkEntry::Register(std::make_unique<ResourceComponent>());
        scenes = FrameworkEntry::Register(std::make_unique<SceneComponent>());
        spine = engine::GameObject::Create("Spine");
        spine->AddComponent<FrameworkRunner>();
        hub->Subscribe(LoadSceneSuccessEventArgs::UniqueId(),
                       Handler::Create<&Listener::OnSuccess>(&listener));
        hub->Subscribe(LoadSceneFailureEventArgs::UniqueId(),
                       Handler::Create<&Listener::OnFailure>(&listener));
        hub->Subscribe(LoadSceneUpdateEventArgs::UniqueId(),
                       Handler::Create<&Listener::OnUpdate>(&listener));
        hub->Subscribe(UnloadSceneSuccessEventArgs::UniqueId(),
                       Handler::Create<&Listener::OnUnloaded>(&listener));
        hub->Subscribe(UnloadSceneFailureEventArgs::UniqueId(),
                       Handler::Create<&Listener::OnUnloadFailed>(&listener));
        // Three objects under two roots: Road with its child Lane, and Sky. The counts and root
        // names expected below come from this text. The returned path is the key for all later
        // requests.
        level1 = tree.Write("Scenes/Level1.scene",
                            R"({"objects": [{"name": "Road", "children": [{"name": "Lane"}]},
                                            {"name": "Sky"}]})");
        level2 = tree.Write("Scenes/Level2.scene", R"({"objects": [{"name": "Desert"}]})");
    }
    // Undoes SetUp backwards: the loop first, then the framework components, and the asset support
    // last. The raw pointers hub, scenes and spine must not be used after this.
    void TearDown() override {
        engine::MainLoop::Instance().Shutdown();
        FrameworkEntry::Shutdown();
        AssetTest::TearDown();
    }

    void RunFrame() { engine::MainLoop::Instance().RunFrame(1.0f / 60.0f); }

    // Lists top-level objects only, in the order the scene returns them, so Lane does not appear
    // for Level1.
    static std::vector<std::string> RootNames(const engine::Scene& scene) {
        std::vector<std::string> names;
        for (engine::GameObject* root : scene.GetRootGameObjects()) {
            names.push_back(root->Name());
        }
        return names;
    }

    EventComponent* hub = nullptr;
    SceneComponent* scenes = nullptr;
    engine::GameObject* spine = nullptr;
    Listener listener;
    std::string level1;
    std::string level2;
    std::string data = "data";
};

TEST_F(SceneComponentTest, LoadBuildsTheObjectsInANewSceneAndReportsProgressThenSuccess) {
    scenes->LoadScene(level1, 0, &data);
    // The call only starts the load. The scene counts as loading, not loaded, until a frame has
    // run.
    EXPECT_TRUE(scenes->SceneIsLoading(level1));
    EXPECT_FALSE(scenes->SceneIsLoaded(level1));

    RunFrame();
    // One frame is enough to finish the load, and the order matters: both progress reports come
    // before the success.
    EXPECT_THAT(listener.events, ElementsAre("progress Level1 0 data", "progress Level1 100 data",
                                             "loaded Level1 data"));
    EXPECT_FALSE(scenes->SceneIsLoading(level1));
    EXPECT_TRUE(scenes->SceneIsLoaded(level1));
    EXPECT_THAT(scenes->GetLoadedSceneAssetNames(), ElementsAre(level1));

    engine::Scene* scene = engine::World::Instance().FindScene("Level1");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scenes->GetScene(level1), scene);
    // The objects go into a scene of their own, not into the start scene that holds the Spine.
    EXPECT_NE(scene, &engine::World::Instance().StartScene());
    EXPECT_THAT(RootNames(*scene), ElementsAre("Road", "Sky"));
    // The asset is not kept once its objects exist.
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded(level1));
}

TEST_F(SceneComponentTest, UnloadRemovesTheObjectsByTheEndOfTheFrameAndThenReports) {
    scenes->LoadScene(level1);
    RunFrame();
    listener.events.clear();
    // Taken after the load, so the later check is relative and does not depend on how many objects
    // the fixture itself creates.
    const std::size_t objectsLoaded = engine::World::Instance().ObjectCount();

    scenes->UnloadScene(level1, &data);
    // The state changes within the call, although the objects are still there until the frame
    // ends.
    EXPECT_TRUE(scenes->SceneIsUnloading(level1));
    EXPECT_FALSE(scenes->SceneIsLoaded(level1));
    RunFrame();
    EXPECT_EQ(engine::World::Instance().FindScene("Level1"), nullptr);
    // The three are Road, Lane and Sky: destroying the roots must take the child along.
    EXPECT_EQ(engine::World::Instance().ObjectCount(), objectsLoaded - 3);

    // The scene is already gone after the first frame; the report is looked for only after this
    // second one.
    RunFrame();
    EXPECT_THAT(listener.events, ElementsAre("unloaded Level1 data"));
    EXPECT_FALSE(scenes->SceneIsUnloading(level1));
    EXPECT_THAT(scenes->GetLoadedSceneAssetNames(), IsEmpty());
}

TEST_F(SceneComponentTest, RequestsThatCannotBeServedReportFailures) {
    const std::string missing = "Assets/Game/Scenes/Missing.scene";
    struct Case {
        const char* what;
        std::function<void()> request;
        std::string event;
        std::string message;
    };
    // The rows run in order on the same component, with level1 loaded beforehand so that the third
    // row meets a loaded scene. The lambdas capture by reference, so whatever they use has to
    // outlive this table.
    const std::vector<Case> cases = {
        {"unload a scene never loaded", [&] { scenes->UnloadScene(level2, &data); },
         "unload failed Level2 data", "is not loaded"},
        {"unload the start scene", [&] { scenes->UnloadScene("Start", &data); },
         "unload failed Start data", "is not loaded"},
        {"load a loaded scene", [&] { scenes->LoadScene(level1, 0, &data); },
         "load failed Level1 data", "is already loaded"},
        {"load a missing asset", [&] { scenes->LoadScene(missing, 0, &data); },
         "load failed Missing data", missing},
    };
    scenes->LoadScene(level1);
    RunFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener.events.clear();
        listener.messages.clear();
        c.request();
        RunFrame();
        // Fatal on purpose: calling back() on an empty vector is undefined. Only the last event is
        // compared, so other events from the same request do not disturb the row.
        ASSERT_FALSE(listener.events.empty());
        EXPECT_EQ(listener.events.back(), c.event);
        ASSERT_FALSE(listener.messages.empty());
        EXPECT_THAT(listener.messages.back(), HasSubstr(c.message));
    }
    // None of the refused requests may change what was loaded. The single root left in the start
    // scene is the Spine.
    EXPECT_THAT(scenes->GetLoadedSceneAssetNames(), ElementsAre(level1));
    EXPECT_EQ(engine::World::Instance().StartScene().RootCount(), 1);
}

TEST_F(SceneComponentTest, RequestsOverlappingALoadInFlightFail) {
    scenes->LoadScene(level1, 0, &data);
    // The second and third requests carry no user data, so their lines end in "-" and can be told
    // apart from those of the first.
    scenes->LoadScene(level1);
    scenes->UnloadScene(level1);
    RunFrame();
    // Both refusals land between the two progress reports, and the first load still completes with
    // its own user data.
    EXPECT_THAT(listener.events, ElementsAre("progress Level1 0 data", "load failed Level1 -",
                                             "unload failed Level1 -", "progress Level1 100 data",
                                             "loaded Level1 data"));
    EXPECT_THAT(listener.messages,
                ElementsAre(HasSubstr("is being loaded"), HasSubstr("is being loaded")));
    // The start scene and one Level1. A duplicate load that slipped through would make a third.
    EXPECT_EQ(engine::World::Instance().Scenes().size(), 2u);
}

TEST_F(SceneComponentTest, TheStartSceneAndItsObjectsSurviveALevelChange) {
    engine::GameObject* keeper =
        engine::GameObject::Create("Keeper", &engine::World::Instance().StartScene());
    scenes->LoadScene(level1);
    RunFrame();

    // Both requests are issued without a frame in between, so the old level is still unloading
    // when the new one is requested.
    scenes->UnloadScene(level1);
    scenes->LoadScene(level2);
    RunFrame();
    RunFrame();

    EXPECT_THAT(scenes->GetLoadedSceneAssetNames(), ElementsAre(level2));
    // Order is irrelevant here; what counts is that both roots remain and that nothing from either
    // level ended up among them.
    EXPECT_THAT(RootNames(engine::World::Instance().StartScene()),
                UnorderedElementsAre("Spine", "Keeper"));
    EXPECT_FALSE(keeper->IsDestroying());
    EXPECT_EQ(engine::World::Instance().FindScene("Level1"), nullptr);
    ASSERT_NE(scenes->GetScene(level2), nullptr);
    EXPECT_THAT(RootNames(*scenes->GetScene(level2)), ElementsAre("Desert"));

    // The level can come back after it was unloaded.
    scenes->UnloadScene(level2);
    // Only one frame follows this time. A scene leaves the loaded list as soon as its unload is
    // requested, so the list holds just level1 once the load is done.
    scenes->LoadScene(level1);
    RunFrame();
    EXPECT_THAT(scenes->GetLoadedSceneAssetNames(), ElementsAre(level1));
}

}  // namespace
}  // namespace framework
