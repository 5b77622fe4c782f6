/*
 * Checks how JSON prefabs and scenes turn into live game objects. Text is written to the test
 * tree, loaded as a Template or SceneAsset, and instantiated; the tests then inspect transforms,
 * flags, components and references. Mover records its Awake and OnEnable calls in a shared
 * journal, which shows both their order and what was already bound by then. Bad JSON, unknown
 * types and references to absent objects fail at load, while a reference to an object lacking the
 * wanted component fails at instantiation.
 */
#include "engine/assets/Template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneAsset.h"
#include "engine/scene/World.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

// One list shared by every Mover in the process, so the fixture clears it before each test. The
// function-local static is built on first use.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A plain component rather than a behaviour, so it has no enabled state; one of the broken
// templates relies on that.
class Volume : public Component {
public:
    Vector3 size{1.0f};
    static constexpr auto Fields() { return std::make_tuple(Field("size", &Volume::size)); }
};

// Declares no Fields, which covers components that have nothing to read. Strict reads must still
// report unknown keys on it.
class Marker : public Component {};

// Holds one field of each reference kind the tests bind: an object, a transform, another component
// and a list of transforms. The null defaults let the journal tell an unbound reference from a
// bound one.
class Mover : public Behaviour {
public:
    float speed = 1.0f;
    GameObject* target = nullptr;
    Transform* mount = nullptr;
    Volume* volume = nullptr;
    std::vector<Transform*> wheels;

    static constexpr auto Fields() {
        return std::make_tuple(Field("speed", &Mover::speed), Field("target", &Mover::target),
                               Field("mount", &Mover::mount), Field("volume", &Mover::volume),
                               Field("wheels", &Mover::wheels));
    }

protected:
    // What the object looks like when it wakes: fields read and references bound already.
    void Awake() override {
        // The cast to int keeps the text short: std::to_string on a float of 4 would give
        // "4.000000".
        Journal().push_back("Awake " + GetGameObject().Name() + " speed " +
                            std::to_string(static_cast<int>(speed)) + " target " +
                            (target != nullptr ? target->Name() : "none") + " volume " +
                            (volume != nullptr ? "yes" : "no"));
    }
    void OnEnable() override { Journal().push_back("OnEnable " + GetGameObject().Name()); }
};

using testing::AssetTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TemplateTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        Journal().clear();
        ComponentRegistry::Instance().Register<Mover>("TestMover");
        ComponentRegistry::Instance().Register<Volume>("TestVolume");
        ComponentRegistry::Instance().Register<Marker>("TestMarker");
    }

    // Writes the text and loads it at once. A load failure leaves as an AssetError, which
    // LoadError below relies on.
    Template* Load(const std::string& relative, const std::string& text) {
        return AssetDatabase::Instance().LoadAssetNow<Template>(tree.Write(relative, text));
    }

    // Uses one fixed file name, so callers can spell out the full expected message. An empty
    // result means that the template loaded.
    std::string LoadError(const std::string& text) {
        try {
            Load("Car/Broken.prefab", text);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

// In a reference "@" is the template's root and "@Body/Seat" a path below it. The root's component
// points at children declared later in the text, so references cannot be resolved while reading
// straight through. Body leaves out its layer and Seat is inactive, to test defaults and flags on
// children.
constexpr const char* kCar = R"({
    "layer": 3,
    "position": [1, 2, 3],
    "components": [{"type": "TestMover", "speed": 4, "target": "@Body", "mount": "@Body/Seat",
                    "volume": "@Body", "wheels": ["@Body/Seat", "@"]}],
    "children": [
        {"name": "Body", "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "TestVolume", "size": [1, 2, 3]}, {"type": "TestMarker"}],
         "children": [{"name": "Seat", "active": false, "position": [0, 1, 0], "layer": 5}]}
    ]
})";

TEST_F(TemplateTest, BuildsTheTreeWithTransformsLayersAndActiveFlags) {
    GameObject* car = Load("Car/Player.prefab", kCar)->Instantiate();
    EXPECT_EQ(car->Name(), "Player");  // an unnamed root takes the file's name
    EXPECT_EQ(car->Layer(), 3);
    EXPECT_TRUE(car->ActiveSelf());
    EXPECT_EQ(car->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    ASSERT_EQ(car->GetTransform().ChildCount(), 1);

    Transform* body = car->GetTransform().Find("Body");
    ASSERT_NE(body, nullptr);
    // A turn of 90 degrees about y swings the forward axis onto +x.
    EXPECT_TRUE(testing::VectorsNear(body->Forward(), Vector3(1, 0, 0)));
    EXPECT_EQ(body->LocalScale(), Vector3(2, 2, 2));
    // A child without a layer gets 0; it does not inherit the root's 3.
    EXPECT_EQ(body->GetGameObject().Layer(), 0);
    EXPECT_EQ(body->GetGameObject().GetComponent<Volume>()->size, Vector3(1, 2, 3));
    EXPECT_NE(body->GetGameObject().GetComponent<Marker>(), nullptr);

    Transform* seat = car->GetTransform().Find("Body/Seat");
    ASSERT_NE(seat, nullptr);
    EXPECT_FALSE(seat->GetGameObject().ActiveSelf());
    EXPECT_EQ(seat->GetGameObject().Layer(), 5);
    // Seat's offset (0, 1, 0) is doubled by Body's scale to (0, 2, 0), is unchanged by the turn
    // about y, and is added to the root's (1, 2, 3), giving (1, 4, 3).
    EXPECT_TRUE(testing::VectorsNear(seat->Position(), Vector3(1, 4, 3)));
}

TEST_F(TemplateTest, ReferencesAreBoundBeforeAnythingWakes) {
    GameObject* car = Load("Car/Player.prefab", kCar)->Instantiate();
    auto* mover = car->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    GameObject& body = car->GetTransform().Find("Body")->GetGameObject();
    EXPECT_EQ(mover->target, &body);
    EXPECT_EQ(mover->mount, car->GetTransform().Find("Body/Seat"));
    EXPECT_EQ(mover->volume, body.GetComponent<Volume>());
    // The list keeps the file's order, and the bare "@" resolves to the root's own transform.
    EXPECT_THAT(mover->wheels,
                ElementsAre(car->GetTransform().Find("Body/Seat"), &car->GetTransform()));
    // The Awake line names the target and sees the volume, so both were set before the call.
    // Checking the fields afterwards could not prove that.
    EXPECT_THAT(Journal(),
                ElementsAre("Awake Player speed 4 target Body volume yes", "OnEnable Player"));
}

TEST_F(TemplateTest, EachInstanceGetsItsOwnObjectsAndReferences) {
    Template* prefab = Load("Car/Player.prefab", kCar);
    GameObject* first = prefab->Instantiate();
    GameObject* second = prefab->Instantiate();
    EXPECT_NE(first, second);
    // The second car must point at its own Body; a pointer kept in the template would lead to the
    // first car's.
    EXPECT_EQ(second->GetComponent<Mover>()->target,
              &second->GetTransform().Find("Body")->GetGameObject());
}

TEST_F(TemplateTest, InactiveRootsAndDisabledBehavioursStayQuiet) {
    GameObject* sleeping =
        Load("A.prefab", R"({"active": false, "components": [{"type": "TestMover"}]})")
            ->Instantiate();
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_TRUE(Journal().empty());
    // Awake was only postponed: the first activation runs it, followed by OnEnable. The name A
    // comes from the file name.
    sleeping->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Awake A speed 1 target none volume no", "OnEnable A"));

    Journal().clear();
    GameObject* disabled =
        Load("B.prefab", R"({"components": [{"type": "TestMover", "enabled": false}]})")
            ->Instantiate();
    EXPECT_FALSE(disabled->GetComponent<Mover>()->Enabled());
    // A disabled behaviour on an active object still wakes, but gets no OnEnable.
    EXPECT_THAT(Journal(), ElementsAre("Awake B speed 1 target none volume no"));
}

TEST_F(TemplateTest, AnInactiveInstanceWakesLaterAsInstantiateWouldHave) {
    Template* prefab = Load("Car/Player.prefab", kCar);
    GameObject* car = prefab->InstantiateInactive();
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_TRUE(Journal().empty());
    // Built and bound all the same.
    EXPECT_EQ(car->GetComponent<Mover>()->target,
              &car->GetTransform().Find("Body")->GetGameObject());

    // InstantiateInactive holds the root inactive whatever the template says, so the caller
    // applies the template's own flag when ready. Here that flag is true, and the journal matches
    // a direct Instantiate.
    car->SetActive(prefab->Root().active);
    EXPECT_THAT(Journal(),
                ElementsAre("Awake Player speed 4 target Body volume yes", "OnEnable Player"));
}

TEST_F(TemplateTest, InstantiatesUnderAParentOrIntoAScene) {
    Template* prefab = Load("Car/Player.prefab", kCar);
    GameObject* parent = GameObject::Create("Level");
    parent->GetTransform().SetLocalPosition(Vector3(10, 0, 0));
    GameObject* child = prefab->Instantiate(&parent->GetTransform());
    EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
    // The template's position is local to the parent: (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
    EXPECT_TRUE(testing::VectorsNear(child->GetTransform().Position(), Vector3(11, 2, 3)));

    Scene& scene = World::Instance().CreateScene("Level");
    GameObject* root = prefab->Instantiate(nullptr, &scene);
    EXPECT_EQ(root->GetScene(), &scene);
    // Only the instance's root counts, not Body or Seat beneath it.
    EXPECT_EQ(scene.RootCount(), 1);
}

TEST_F(TemplateTest, BrokenTemplatesNameTheFileAndTheJsonPath) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message starts with the JSON path of the offending value, with array positions counted
    // from 0. In the "wheels" case element 0, "@", resolves and element 1 does not, hence
    // "/wheels/1". An error in the document's outermost value is reported at "/".
    const Case cases[] = {
        {R"({"children": [{"components": [{"type": "TestMover", "speed": "fast"}]}]})",
         "/children/0/components/0/speed: expected a number"},
        {R"({"components": [{"type": "Nope"}]})",
         "/components/0/type: unknown component type \"Nope\""},
        {R"({"components": [{"speed": 1}]})",
         "/components/0/type: expected the component type's name"},
        {R"({"components": [{"type": "TestMover", "target": "@Missing"}]})",
         "/components/0/target: no object at \"@Missing\""},
        {R"({"components": [{"type": "TestMover", "wheels": ["@", "@Body/Gone"]}],
             "children": [{"name": "Body"}]})",
         "/components/0/wheels/1: no object at \"@Body/Gone\""},
        {R"({"components": [{"type": "TestMover", "target": "Body"}]})",
         "/components/0/target: expected an object reference such as \"@Body/Volume\" (\"@\" is "
         "the "
         "root)"},
        {R"({"components": [{"type": "TestVolume", "enabled": false}]})",
         "/components/0/enabled: TestVolume is not a behaviour and cannot be disabled"},
        {R"({"layer": 40})", "/layer: expected a layer from 0 to 31"},
        {R"({"children": {}})", "/children: expected an array of objects"},
        {R"({"children": [{"name": 3}]})", "/children/0/name: expected a string"},
        {R"({"rotation": [0, 90]})", "/rotation: expected an array of 3 numbers"},
        {R"([1, 2])", "/: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LoadError(c.text), std::string("Assets/Game/Car/Broken.prefab: ") + c.message);
    }
}

TEST_F(TemplateTest, AMissingReferencedComponentFailsTheInstantiationAndLeavesNothing) {
    // The file loads because "@" names an existing object, the root. Only instantiation finds that
    // this root carries no TestVolume.
    Template* prefab = Load("Car/Player.prefab",
                            R"({"components": [{"type": "TestMover"}],
            "children": [{"name": "Body", "components": [{"type": "TestMover", "volume": "@"}]}]})");
    // Objects still awaiting destruction would inflate the count, so they are flushed before it is
    // taken and again before it is compared.
    World::Instance().FlushDestroyed();
    const std::size_t before = World::Instance().ObjectCount();
    try {
        prefab->Instantiate();
        FAIL() << "instantiated";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(),
                     "Assets/Game/Car/Player.prefab: /children/0/components/0/volume: \"@\" has "
                     "no TestVolume");
    }
    // Not even the root's Mover may wake, though its own data is valid: binding across the whole
    // tree comes before the first Awake.
    EXPECT_TRUE(Journal().empty());
    World::Instance().FlushDestroyed();
    EXPECT_EQ(World::Instance().ObjectCount(), before);
}

TEST_F(TemplateTest, UnknownKeysAreSkippedAtRunTimeAndReportedWhenStrict) {
    // Misspelt keys sit on the root, on a component with fields and on one without, so each level
    // has to report its own. The problems are expected in document order.
    const std::string path =
        tree.Write("Car/Loose.prefab",
                   R"({"nmae": "x", "components": [{"type": "TestMover", "sped": 1},
                                        {"type": "TestMarker", "colour": 1}]})");
    std::vector<std::string> problems;
    EXPECT_EQ(AssetDatabase::Instance().ReadAsset(path, Template::StaticType(), ReadMode::Strict,
                                                  &problems),
              nullptr);
    EXPECT_THAT(problems, ElementsAre(path + ": /nmae: unknown field",
                                      path + ": /components/0/sped: unknown field",
                                      path + ": /components/1/colour: unknown field"));
    // Outside strict mode the same file loads and instantiates, with those keys ignored.
    EXPECT_NE(AssetDatabase::Instance().LoadAssetNow<Template>(path)->Instantiate(), nullptr);
}

TEST_F(TemplateTest, ScenesBuildTheirRootsWithReferencesAcrossThem) {
    const std::string path = tree.Write("Level/Road.scene", R"({"objects": [
        {"name": "Road", "children": [{"name": "Lane", "position": [0, 0, 5]}]},
        {"name": "Car", "active": false,
         "components": [{"type": "TestMover", "mount": "@Road/Lane"}]}
    ]})");
    auto* sceneAsset = AssetDatabase::Instance().LoadAssetNow<SceneAsset>(path);
    Scene& scene = World::Instance().CreateScene("Road");
    const std::vector<GameObject*> roots = sceneAsset->Instantiate(scene);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Road");
    EXPECT_EQ(roots[1]->GetScene(), &scene);
    EXPECT_FALSE(roots[1]->ActiveSelf());
    // The reference crosses from one root to another, so the scene's objects must exist before
    // binding. The roots come back in file order, which makes index 0 Road and index 1 Car.
    EXPECT_EQ(roots[1]->GetComponent<Mover>()->mount, roots[0]->GetTransform().Find("Lane"));
    EXPECT_EQ(scene.RootCount(), 2);
}

// A scene can have several roots, so a bare "@" names no object there. Unlike in a template, it is
// rejected when the scene loads.
TEST_F(TemplateTest, SceneReferencesStartWithARootName) {
    const std::string path = tree.Write("Level/Bad.scene", R"({"objects": [
        {"name": "Car", "components": [{"type": "TestMover", "target": "@"}]}]})");
    try {
        AssetDatabase::Instance().LoadAssetNow<SceneAsset>(path);
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(),
                     "Assets/Game/Level/Bad.scene: /objects/0/components/0/target: no "
                     "object at \"@\"");
    }
}

}  // namespace
}  // namespace engine
