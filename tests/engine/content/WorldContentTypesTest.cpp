/*
 * Checks how JSON component descriptions become live engine components. Most tests write a small
 * template file, load it through the asset database, instantiate it and compare the component's
 * getters with the text. A second path reads the same kind of file in strict mode and looks at the
 * list of problems instead of an object. The two differ on purpose in the tests: a key that strict
 * mode reports may be skipped at run time. Registrations, content caches, physics and render
 * settings are shared by the whole process, so the fixture resets state around each test, and the
 * cache counts depend on that.
 */
#include "engine/content/WorldContentTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationContentTypes.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Template.h"
#include "engine/loop/HeadlessHost.h"
#include "engine/loop/MainLoop.h"
#include "engine/math/Quat.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::RotationsNear;
using testing::VectorsNear;

// Gives each test registered component types, empty content caches and a fresh physics world. The
// helpers wrap JSON text into a template file, and then either instantiate it or have it checked.
class WorldContentTypesTest : public testing::AssetTest {
protected:
    void SetUp() override {
        // The base class goes first, since the steps after it and the test bodies build on what it
        // prepares.
        AssetTest::SetUp();
        RegisterWorldContentTypes();
        // The tests that count cached meshes, materials and controllers expect exact totals, so
        // nothing may be left over from an earlier test.
        WorldContentCache::Clear();
        PhysicsWorld::Instance().Reset();
    }
    void TearDown() override {
        // The main loop shuts down while assets, physics and caches are still in place. Clearing
        // the caches earlier would pull shared meshes and materials away while objects could still
        // refer to them.
        MainLoop::Instance().Shutdown();
        AssetTest::TearDown();
        PhysicsWorld::Instance().Reset();
        WorldContentCache::Clear();
        // Render settings are global and keep the last look applied, even after an environment is
        // disabled, so without this one test's fog would show up in the next.
        RenderSettings::Reset();
    }

    // Each call writes a file of its own, since the database keeps what it loaded by path.
    GameObject* Build(const std::string& text, std::string relative = "") {
        // With no path given, the first call in a test writes Test/Thing1.prefab, the next
        // Test/Thing2.prefab. A caller that names its own path must not reuse it for different
        // text within a test.
        if (relative.empty()) {
            relative = "Test/Thing" + std::to_string(++files_) + ".prefab";
        }
        // Stored before the load, because the load may throw and BuildError then needs the path to
        // strip it from the message.
        lastPath_ = tree.Write(relative, text);
        return AssetDatabase::Instance().LoadAssetNow<Template>(lastPath_)->Instantiate();
    }

    // A template whose root holds the one component, as JSON text.
    GameObject* BuildWith(const std::string& component) {
        // The text is pasted between the array brackets as it stands, so a lone component always
        // sits at index 0 and its error paths start with /components/0.
        return Build(R"({"components": [)" + component + "]}");
    }

    // The error building it gives, without the file name in front.
    std::string BuildError(const std::string& component) {
        // Covers both loading and instantiating, so it makes no difference to the caller which of
        // the two throws. Only AssetError is caught; another exception fails the test.
        try {
            BuildWith(component);
        } catch (const AssetError& e) {
            const std::string message = e.what();
            // A search limited to position 0 is a prefix test. The 2 skips the colon and the
            // space, so "<path>: /components/0/mesh: ..." is cut to "/components/0/mesh: ...". A
            // message without the prefix is returned whole.
            return message.rfind(lastPath_ + ": ", 0) == 0 ? message.substr(lastPath_.size() + 2)
                                                           : message;
        }
        // An empty string means the build went through, so a test expecting an error fails on the
        // comparison.
        return "";
    }

    // What the content checker reports for a template holding the one component.
    std::vector<std::string> StrictProblems(const std::string& component) {
        // The path is the same for every call, and the table test below calls this once per row.
        // It therefore relies on ReadAsset reading the file's present text and not an asset kept
        // from the previous row.
        const std::string path =
            tree.Write("Test/Checked.prefab", R"({"components": [)" + component + "]}");
        std::vector<std::string> problems;
        // Strict mode puts its findings into the vector, which is all that matters here; the
        // result of the read is dropped.
        AssetDatabase::Instance().ReadAsset(path, Template::StaticType(), ReadMode::Strict,
                                            &problems);
        return problems;
    }

    static MeshRenderer* RendererOf(GameObject* object, const std::string& child) {
        // The child has to exist, as the found transform is dereferenced at once.
        return object->GetTransform().Find(child)->GetGameObject().GetComponent<MeshRenderer>();
    }

    // GoogleTest creates a new fixture object for each test, so the numbering starts at 1 again
    // every time.
    int files_ = 0;
    std::string lastPath_;
};

// --- MeshRenderer -----------------------------------------------------------------------------

TEST_F(WorldContentTypesTest, MeshRendererGetsTheNamedPrimitiveWithItsParameters) {
    // Pairs the JSON mesh keys with the mesh that the primitive functions build from the same
    // numbers directly.
    struct Case {
        const char* fields;
        std::unique_ptr<Mesh> expected;
    };
    // Rows that name only the mesh pin the defaults. A RoundedBox without further keys must match
    // size 1, radius 0.1 and 4 segments, so changing a default in the reader alone breaks its row.
    const Case cases[] = {
        {R"("mesh": "Box", "size": [2, 3, 4])", Primitives::Box(Vector3(2, 3, 4))},
        {R"("mesh": "Box")", Primitives::Box()},
        {R"("mesh": "RoundedBox", "size": [2, 1, 4], "radius": 0.25, "segments": 2)",
         Primitives::RoundedBox(Vector3(2, 1, 4), 0.25f, 2)},
        {R"("mesh": "RoundedBox")", Primitives::RoundedBox(Vector3(1), 0.1f, 4)},
        {R"("mesh": "BevelledBox", "size": [1, 2, 1], "bevel": 0.2)",
         Primitives::BevelledBox(Vector3(1, 2, 1), 0.2f)},
        {R"("mesh": "Cylinder", "radius": 0.3, "height": 2, "segments": 8)",
         Primitives::Cylinder(0.3f, 2.0f, 8)},
        {R"("mesh": "Cylinder")", Primitives::Cylinder()},
        {R"("mesh": "Plane", "width": 4, "depth": 6, "subdivisions": 3)",
         Primitives::Plane(4.0f, 6.0f, 3)},
        {R"("mesh": "Wedge", "size": [2, 1, 3])", Primitives::Wedge(Vector3(2, 1, 3))},
    };
    // Taken by reference because a case owns its mesh through a unique_ptr and can't be copied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto* renderer = BuildWith(std::string(R"({"type": "MeshRenderer", )") + c.fields + "}")
                             ->GetComponent<MeshRenderer>();
        // An assertion that ends the test, since the pointer is used on the next line. The same
        // holds for the other null checks in these tests.
        ASSERT_NE(renderer, nullptr);
        const Mesh* mesh = renderer->SharedMesh();
        ASSERT_NE(mesh, nullptr);
        // Compares contents, not addresses: the expected mesh is a separate object that never went
        // through the cache.
        EXPECT_EQ(mesh->Vertices(), c.expected->Vertices());
        EXPECT_EQ(mesh->Triangles(), c.expected->Triangles());
    }
}

TEST_F(WorldContentTypesTest, RenderersWithEqualDescriptionsShareMeshAndMaterial) {
    // The children differ from A in one respect at a time, which shows what counts towards
    // sharing: B spells out a default, Blue changes the colour, Tall the size. The last two leave
    // out or spell out the default size.
    GameObject* root = Build(R"({"children": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [1, 2, 1],
                                      "color": "#FF0000FF"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [1, 2, 1],
                                      "color": "#FF0000FF", "lit": true}]},
        {"name": "Blue", "components": [{"type": "MeshRenderer", "mesh": "Box",
                                         "size": [1, 2, 1], "color": "#0000FFFF"}]},
        {"name": "Tall", "components": [{"type": "MeshRenderer", "mesh": "Box",
                                         "size": [1, 3, 1], "color": "#FF0000FF"}]},
        {"name": "Unit", "components": [{"type": "MeshRenderer", "mesh": "Box"}]},
        {"name": "UnitGiven", "components": [{"type": "MeshRenderer", "mesh": "Box",
                                              "size": [1, 1, 1]}]}
    ]})");
    MeshRenderer* a = RendererOf(root, "A");
    MeshRenderer* b = RendererOf(root, "B");
    // Pointer equality is meant here: two equal copies would not do.
    EXPECT_EQ(a->SharedMesh(), b->SharedMesh());
    // "lit": true is the default, so it describes the same material.
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());

    // Mesh and material are looked up separately, so a new colour costs a material but no second
    // mesh. Tall below shows the reverse.
    MeshRenderer* blue = RendererOf(root, "Blue");
    EXPECT_EQ(blue->SharedMesh(), a->SharedMesh());
    EXPECT_NE(blue->SharedMaterial(), a->SharedMaterial());
    EXPECT_EQ(blue->SharedMaterial()->Color(), Color::Blue());

    MeshRenderer* tall = RendererOf(root, "Tall");
    EXPECT_NE(tall->SharedMesh(), a->SharedMesh());
    EXPECT_EQ(tall->SharedMaterial(), a->SharedMaterial());

    // Sharing goes by the resulting parameters and not by which keys were written, so a missing
    // size and [1, 1, 1] meet in one entry.
    EXPECT_EQ(RendererOf(root, "Unit")->SharedMesh(), RendererOf(root, "UnitGiven")->SharedMesh());
    // Without material keys the renderer keeps none and draws the default.
    EXPECT_EQ(RendererOf(root, "Unit")->SharedMaterial(), nullptr);

    // The sizes [1, 2, 1], [1, 3, 1] and [1, 1, 1] make three meshes for six renderers. Red and
    // blue make two materials, and the unit boxes add none.
    EXPECT_EQ(RenderContentCache::MeshCount(), 3u);
    EXPECT_EQ(RenderContentCache::MaterialCount(), 2u);
}

TEST_F(WorldContentTypesTest, EveryInstanceOfATemplateUsesTheSameMeshAndMaterial) {
    // One template is instantiated twice, so unlike the test above this covers repeated
    // instantiation and not equal text in different places.
    Template* prefab = AssetDatabase::Instance().LoadAssetNow<Template>(tree.Write(
        "Road/Segment.prefab",
        R"({"components": [{"type": "MeshRenderer", "mesh": "Plane", "color": "#333333FF"}]})"));
    auto* first = prefab->Instantiate()->GetComponent<MeshRenderer>();
    auto* second = prefab->Instantiate()->GetComponent<MeshRenderer>();
    EXPECT_EQ(first->SharedMesh(), second->SharedMesh());
    EXPECT_EQ(first->SharedMaterial(), second->SharedMaterial());
    EXPECT_EQ(RenderContentCache::MeshCount(), 1u);
}

TEST_F(WorldContentTypesTest, InlineMaterialAndShadowFieldsArrive) {
    // Lit and fog are true when left out, as other tests here show, so the false values can only
    // come from the JSON.
    auto* renderer = BuildWith(R"({"type": "MeshRenderer", "mesh": "Box", "color": "#11223344",
        "emission": "#00FF00", "lit": false, "transparent": true, "fog": false,
        "castShadows": false, "receiveShadows": false})")
                         ->GetComponent<MeshRenderer>();
    const Material* material = renderer->SharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Color(), *Color::FromHex("#11223344"));
    // The emission was written with six digits and still equals the opaque green, so a missing
    // alpha reads as FF.
    EXPECT_EQ(material->EmissionColor(), Color::Green());
    EXPECT_FALSE(material->Lit());
    EXPECT_TRUE(material->Transparent());
    EXPECT_FALSE(material->Fog());
    EXPECT_FALSE(renderer->CastShadows());
    EXPECT_FALSE(renderer->ReceiveShadows());
}

TEST_F(WorldContentTypesTest, AMaterialPathLoadsTheFileAndInlineKeysOverrideIt) {
    // The path that Write returns is the one the asset database knows, so it is spliced into the
    // JSON below by closing and reopening the raw string.
    const std::string path =
        tree.Write("Material/Road.mat",
                   R"({"baseColor": "#00FF00FF", "emission": "#100000FF", "lit": false})");
    GameObject* root = Build(R"({"children": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Box",
                                      "material": ")" +
                             path + R"("}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Box",
                                      "material": ")" +
                             path + R"("}]},
        {"name": "NoFog", "components": [{"type": "MeshRenderer", "mesh": "Box",
                                          "material": ")" +
                             path + R"(", "fog": false}]}
    ]})");
    const Material* fromFile = RendererOf(root, "A")->SharedMaterial();
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->Color(), Color::Green());
    EXPECT_EQ(fromFile->EmissionColor(), *Color::FromHex("#100000FF"));
    EXPECT_FALSE(fromFile->Lit());
    // The file says nothing about fog, so this is the default showing through.
    EXPECT_TRUE(fromFile->Fog());
    // Two renderers naming the same file without inline keys get one material object between them.
    EXPECT_EQ(RendererOf(root, "B")->SharedMaterial(), fromFile);

    // One inline key is enough for a material of its own. The file's colour carries over and only
    // fog changes; writing the override into the shared material would have altered A and B as
    // well.
    const Material* noFog = RendererOf(root, "NoFog")->SharedMaterial();
    EXPECT_NE(noFog, fromFile);
    EXPECT_EQ(noFog->Color(), Color::Green());
    EXPECT_FALSE(noFog->Fog());
    // Only the properties are kept; the asset itself is released again.
    EXPECT_FALSE(AssetDatabase::Instance().IsLoaded(path));
}

TEST_F(WorldContentTypesTest, AMissingMaterialFileFailsTheInstantiationAtItsField) {
    // Only the field path is pinned, because this test is about where the error points. The
    // wording for a missing file in strict mode is checked in the table below.
    EXPECT_THAT(BuildError(R"({"type": "MeshRenderer", "material": "Assets/Game/Gone.mat"})"),
                HasSubstr("/components/0/material: "));
}

TEST_F(WorldContentTypesTest, UnknownMeshesFailAtRunTimeButUnknownKeysAreSkipped) {
    // A wrong mesh name has no fallback: the instantiation throws, and the message lists the
    // accepted names. A new primitive therefore means changing this text here and in the strict
    // table.
    EXPECT_EQ(BuildError(R"({"type": "MeshRenderer", "mesh": "Sphere"})"),
              "/components/0/mesh: unknown mesh \"Sphere\" "
              "(expected Box, RoundedBox, BevelledBox, Cylinder, Plane or Wedge)");
    // Both extra keys are let through at run time: "colour" is unknown, and "radius" doesn't
    // belong to a Box. Strict mode reports each of them, as the table below shows.
    auto* renderer =
        BuildWith(R"({"type": "MeshRenderer", "mesh": "Box", "colour": "#FF0000", "radius": 3})")
            ->GetComponent<MeshRenderer>();
    // Equal to the default box, so the stray radius had no influence on the shape.
    EXPECT_EQ(renderer->SharedMesh()->Vertices(), Primitives::Box()->Vertices());
}

// --- the content checker ------------------------------------------------------------------------

TEST_F(WorldContentTypesTest, TheStrictCheckNamesEachProblemByItsPath) {
    // One faulty component and the single problem expected for it, without the file name.
    struct Case {
        const char* component;
        const char* problem;
    };
    // Problem paths follow the JSON downwards by key and zero-based index, so
    // /components/0/states/1/name is the name of the second state. Some rows mark limits: a size
    // or mass of 0 is refused, 2 segments are too few, and a key at 0.5 after another at 0.5 fails
    // at index 2, because times must strictly increase.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "Sphere"})",
         "/components/0/mesh: unknown mesh \"Sphere\" (expected Box, RoundedBox, BevelledBox, "
         "Cylinder, Plane or Wedge)"},
        {R"({"type": "MeshRenderer", "mesh": 3})", "/components/0/mesh: expected a string"},
        {R"({"type": "MeshRenderer", "mesh": "Box", "colour": "#FF0000"})",
         "/components/0/colour: unknown field"},
        {R"({"type": "MeshRenderer", "mesh": "Box", "radius": 0.2})",
         "/components/0/radius: Box meshes have no \"radius\""},
        {R"({"type": "MeshRenderer", "mesh": "Cylinder", "size": [1, 1, 1]})",
         "/components/0/size: Cylinder meshes have no \"size\""},
        {R"({"type": "MeshRenderer", "size": [1, 1, 1]})",
         "/components/0/size: a mesh parameter without a \"mesh\""},
        {R"({"type": "MeshRenderer", "mesh": "Box", "size": [1, 0, 1]})",
         "/components/0/size: expected sizes above zero"},
        {R"({"type": "MeshRenderer", "mesh": "Cylinder", "segments": 2})",
         "/components/0/segments: expected at least 3 segments"},
        {R"({"type": "MeshRenderer", "mesh": "RoundedBox", "radius": -1})",
         "/components/0/radius: expected a radius of zero or more"},
        {R"({"type": "MeshRenderer", "mesh": "Plane", "subdivisions": 0})",
         "/components/0/subdivisions: expected at least 1 subdivision"},
        {R"({"type": "MeshRenderer", "material": "Assets/Game/Missing.mat"})",
         "/components/0/material: missing asset Assets/Game/Missing.mat"},
        {R"({"type": "MeshRenderer", "color": "red"})",
         "/components/0/color: expected a colour \"#RRGGBBAA\" or \"#RRGGBB\""},
        {R"({"type": "BoxCollider", "centre": [0, 0, 0]})", "/components/0/centre: unknown field"},
        {R"({"type": "Rigidbody", "mass": 0})", "/components/0/mass: expected a mass above zero"},
        {R"({"type": "Rigidbody", "drag": 1})", "/components/0/drag: unknown field"},
        {R"({"type": "Light", "intensity": "bright"})",
         "/components/0/intensity: expected a number"},
        {R"({"type": "Camera", "clearFlags": "Skybox"})",
         "/components/0/clearFlags: unknown value \"Skybox\" (expected one of SolidColor, Depth, "
         "Nothing, Sky)"},
        {R"({"type": "Camera", "rect": [0, 0, 1]})",
         "/components/0/rect: expected an array of 4 numbers"},
        {R"({"type": "RenderEnvironment", "fogColour": "#FFFFFF"})",
         "/components/0/fogColour: unknown field"},
        {R"({"type": "ParticleSystem", "main": {"startSpeed": [1, 2, 3]}})",
         "/components/0/main/startSpeed: expected an array of 2 numbers"},
        {R"({"type": "ParticleSystem", "main": {"startColor": ["#FF0000"]}})",
         "/components/0/main/startColor: expected a colour or [min, max] colours"},
        {R"({"type": "ParticleSystem", "emission": {"burst": []}})",
         "/components/0/emission/burst: unknown field"},
        {R"({"type": "ParticleSystem", "renderer": {"material": "Assets/Game/Fx/None.mat"}})",
         "/components/0/renderer/material: missing asset Assets/Game/Fx/None.mat"},
        {R"({"type": "Animator", "states": [{"name": "Crash", "curves": [
             {"path": "Body", "property": "position.y"}]}]})",
         "/components/0/states/0/curves/0/property: unknown transform property \"position.y\" "
         "(expected localPosition, localEulerAngles or localScale with .x, .y or .z)"},
        {R"({"type": "Animator", "states": [{"name": "Crash"}, {"name": "Crash"}]})",
         "/components/0/states/1/name: a second state \"Crash\""},
        {R"({"type": "Animator", "states": [{"length": 1}]})",
         "/components/0/states/0/name: expected the state's name"},
        {R"({"type": "Animator", "states": [{"name": "Empty", "tracks": [{"path": "Body"}]}]})",
         "/components/0/states/0/name: the Empty state is built in and plays nothing"},
        {R"({"type": "Animator", "states": [{"name": "Crash", "tracks": [
             {"path": "Body", "position": [[0, 0, 0, 0], [0.5, 1, 0, 0], [0.5, 2, 0, 0]]}]}]})",
         "/components/0/states/0/tracks/0/position/2: expected key times to increase"},
        {R"({"type": "Animator", "states": [{"name": "Crash", "tracks": [
             {"path": "Body", "rotation": [[0, 0, 0]]}]}]})",
         "/components/0/states/0/tracks/0/rotation/0: expected an array of 4 numbers"},
        {R"({"type": "Animator", "states": [{"name": "Crash", "lenght": 1}]})",
         "/components/0/states/0/lenght: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // ElementsAre with one entry demands exactly one problem. A new row must therefore contain
        // a single mistake, and a check that reports the same mistake twice fails here too.
        EXPECT_THAT(StrictProblems(c.component),
                    ElementsAre(std::string("Assets/Game/Test/Checked.prefab: ") + c.problem));
    }
}

TEST_F(WorldContentTypesTest, WellFormedWorldComponentsPassTheStrictCheck) {
    // The file has to exist, since strict mode would otherwise report the material as a missing
    // asset.
    const std::string material = tree.Write("Material/Car.mat", R"({"baseColor": "#FF0000FF"})");
    // Four components joined by commas, which works because the helper pastes the text into the
    // array. They include forms that come close to an error: an Empty state is accepted as long as
    // it has no tracks, and a track may have an empty path.
    const std::string component = R"({"type": "MeshRenderer", "mesh": "RoundedBox",
        "size": [1, 0.5, 2], "radius": 0.1, "segments": 3, "material": ")" +
                                  material + R"(", "fog": false, "castShadows": false},
        {"type": "BoxCollider", "size": [1, 0.5, 2], "isTrigger": true},
        {"type": "Rigidbody", "mass": 2, "isKinematic": true},
        {"type": "Animator", "states": [{"name": "Empty"}, {"name": "CrashAnimation01",
            "tracks": [{"path": "", "position": [[0, 0, 0, 0], [1, 0, 1, 0]]}]}]})";
    // An empty ElementsAre matches only an empty list, and on failure it prints the problems
    // found.
    EXPECT_THAT(StrictProblems(component), ElementsAre());
}

// --- the other component types ----------------------------------------------------------------

TEST_F(WorldContentTypesTest, PhysicsLightAndCameraFieldsArrive) {
    // One template with three children keeps the components apart, so the collider and rigidbody
    // share an object while the light and the camera each have their own.
    GameObject* root = Build(R"({"children": [
        {"name": "Body", "components": [
            {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 4], "isTrigger": true},
            {"type": "Rigidbody", "mass": 2.5, "useGravity": false, "isKinematic": true,
             "interpolate": true, "maxAngularVelocity": 20}]},
        {"name": "Sun", "components": [
            {"type": "Light", "color": "#FF8000FF", "intensity": 1.5, "shadows": false,
             "shadowStrength": 0.4, "shadowBias": 0.1}]},
        {"name": "Eye", "components": [
            {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 200,
             "rect": [0, 0.5, 1, 0.5], "clearFlags": "Depth", "backgroundColor": "#000000FF",
             "depth": 2, "cullingMask": 5, "renderType": "Overlay", "orthographic": true,
             "orthographicSize": 3}]}
    ]})");
    GameObject& body = root->GetTransform().Find("Body")->GetGameObject();
    auto* collider = body.GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Center(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(collider->Size(), Vector3(2, 1, 4));
    EXPECT_TRUE(collider->IsTrigger());
    auto* rigidbody = body.GetComponent<Rigidbody>();
    ASSERT_NE(rigidbody, nullptr);
    EXPECT_FLOAT_EQ(rigidbody->Mass(), 2.5f);
    EXPECT_FALSE(rigidbody->UseGravity());
    EXPECT_TRUE(rigidbody->IsKinematic());
    EXPECT_TRUE(rigidbody->Interpolate());
    EXPECT_FLOAT_EQ(rigidbody->MaxAngularVelocity(), 20.0f);

    auto* light = root->GetTransform().Find("Sun")->GetGameObject().GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Color(), *Color::FromHex("#FF8000FF"));
    EXPECT_FLOAT_EQ(light->Intensity(), 1.5f);
    EXPECT_FALSE(light->Shadows());
    EXPECT_FLOAT_EQ(light->ShadowStrength(), 0.4f);
    EXPECT_FLOAT_EQ(light->ShadowBias(), 0.1f);

    auto* camera = root->GetTransform().Find("Eye")->GetGameObject().GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 200.0f);
    // The four numbers arrive in the order in which the Rect constructor takes them.
    EXPECT_EQ(camera->Rect(), Rect(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::Depth);
    EXPECT_EQ(camera->BackgroundColor(), Color::Black());
    EXPECT_FLOAT_EQ(camera->Depth(), 2.0f);
    // The mask is a plain bit field: 5 is binary 101, so bits 0 and 2 are set.
    EXPECT_EQ(camera->CullingMask(), 5u);
    EXPECT_EQ(camera->RenderType(), CameraRenderType::Overlay);
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3.0f);
}

TEST_F(WorldContentTypesTest, ParticleSystemSettingsArrive) {
    // Covers every settings block in one go. Values that may vary are written either as a single
    // number or as a [min, max] pair, and both forms appear here.
    auto* system = BuildWith(R"({"type": "ParticleSystem",
        "main": {"duration": 2, "looping": false, "startLifetime": [1, 2], "startSpeed": 3,
                 "startColor": ["#FF0000FF", "#0000FFFF"], "gravityModifier": 0.5,
                 "simulationSpace": "World", "maxParticles": 50, "playOnAwake": false},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0.1, "count": 5, "cycles": 2,
                                                    "interval": 0.2}]},
        "shape": {"shapeType": "Sphere", "radius": 2},
        "colorOverLifetime": {"enabled": true, "color": {
            "colorKeys": [{"color": "#FFFFFFFF", "time": 0}, {"color": "#000000FF", "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}], "mode": "Fixed"}},
        "sizeOverLifetime": {"enabled": true, "size": {"keys": [[0, 1, 0, 0], [1, 0, 0, 0]]}},
        "rotationOverLifetime": {"enabled": true, "angularVelocity": [10, 20]},
        "renderer": {"tint": "#808080FF", "sortingOrder": 3}})")
                       ->GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    const ParticleSystemSettings& s = system->Settings();
    EXPECT_FLOAT_EQ(s.main.duration, 2.0f);
    EXPECT_FALSE(s.main.looping);
    EXPECT_FLOAT_EQ(s.main.startLifetime.min, 1.0f);
    EXPECT_FLOAT_EQ(s.main.startLifetime.max, 2.0f);
    // A single number fills both ends of the range, so 3 becomes 3 to 3.
    EXPECT_FLOAT_EQ(s.main.startSpeed.min, 3.0f);
    EXPECT_FLOAT_EQ(s.main.startSpeed.max, 3.0f);
    EXPECT_EQ(s.main.startColor.min, Color::Red());
    EXPECT_EQ(s.main.startColor.max, Color::Blue());
    EXPECT_FLOAT_EQ(s.main.gravityModifier, 0.5f);
    EXPECT_EQ(s.main.simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(s.main.maxParticles, 50);
    EXPECT_FALSE(s.main.playOnAwake);
    EXPECT_FLOAT_EQ(s.emission.rateOverTime, 0.0f);
    ASSERT_EQ(s.emission.bursts.size(), 1u);
    EXPECT_FLOAT_EQ(s.emission.bursts[0].time, 0.1f);
    EXPECT_EQ(s.emission.bursts[0].count, 5);
    EXPECT_EQ(s.emission.bursts[0].cycles, 2);
    EXPECT_EQ(s.shape.shapeType, ParticleShapeType::Sphere);
    EXPECT_FLOAT_EQ(s.shape.radius, 2.0f);
    EXPECT_TRUE(s.colorOverLifetime.enabled);
    EXPECT_EQ(s.colorOverLifetime.color.mode, GradientMode::Fixed);
    // Colour and alpha have separate keys that are combined. At time 1 the last keys give black
    // and alpha 0, which together make the clear colour.
    EXPECT_EQ(s.colorOverLifetime.color.Evaluate(1.0f), Color::Clear());
    EXPECT_TRUE(s.sizeOverLifetime.enabled);
    // The keys run from value 1 at time 0 to value 0 at time 1, with flat slopes at both ends.
    // Such a curve is symmetric, so its middle is 0.5.
    EXPECT_FLOAT_EQ(s.sizeOverLifetime.size.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(s.rotationOverLifetime.angularVelocity.max, 20.0f);
    EXPECT_EQ(s.renderer.tint, *Color::FromHex("#808080FF"));
    EXPECT_EQ(s.renderer.sortingOrder, 3);
    // Read before the object woke, so playOnAwake was honoured either way.
    EXPECT_FALSE(system->IsPlaying());
    // The counterpart: without settings the system plays as soon as it is built, so the stopped
    // one above owes that to its playOnAwake key.
    EXPECT_TRUE(
        BuildWith(R"({"type": "ParticleSystem"})")->GetComponent<ParticleSystem>()->IsPlaying());
}

// A car with a Body child and three states, used by two tests. Track keys are a time followed by
// x, y and z, with rotations in degrees. The first crash gives no length and takes it from its
// keys. The second drives one angle by a curve: 0 to 90 over 2 seconds is a slope of 45, which
// matches the slopes in its keys, so the turn is even.
constexpr const char* kCrashingCar = R"({"children": [{"name": "Body"}], "components": [
    {"type": "Animator", "states": [
        {"name": "Empty"},
        {"name": "CrashAnimation01", "tracks": [{"path": "Body",
            "position": [[0, 0, 0, 0], [0.5, 0, 2, 0], [1, 0, 0, 0]],
            "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]},
        {"name": "CrashAnimation02", "length": 2, "loop": true, "curves": [
            {"path": "Body", "property": "localEulerAngles.z",
             "curve": {"keys": [[0, 0, 45, 45], [2, 90, 45, 45]]}}]}
    ]}]})";

TEST_F(WorldContentTypesTest, AnimatorStatesPlayTheirTracksOnTheChild) {
    GameObject* car = Build(kCrashingCar, "Car/Crash.prefab");
    auto* animator = car->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    // Empty is a state without a clip, so looking it up gives null although the controller lists
    // it.
    EXPECT_EQ(animator->Controller()->FindClip("Empty"), nullptr);
    const AnimationClip* crash = animator->Controller()->FindClip("CrashAnimation01");
    ASSERT_NE(crash, nullptr);
    EXPECT_FLOAT_EQ(crash->length, 1.0f);  // the last key's time
    // The state has no "loop" key, so it plays once by default.
    EXPECT_FALSE(crash->loop);
    const AnimationClip* spin = animator->Controller()->FindClip("CrashAnimation02");
    ASSERT_NE(spin, nullptr);
    EXPECT_FLOAT_EQ(spin->length, 2.0f);
    EXPECT_TRUE(spin->loop);

    Transform* body = car->GetTransform().Find("Body");
    animator->Play("CrashAnimation01");
    // 1/64 is exact in binary, so 0.25 seconds is 16 whole frames and no rounding creeps into the
    // expected pose.
    HeadlessHost(1.0f / 64.0f).RunSeconds(0.25);
    // Straight lines between keys: a quarter of the way up, a quarter of the turn.
    EXPECT_TRUE(VectorsNear(body->LocalPosition(), Vector3(0, 1, 0)));
    EXPECT_TRUE(RotationsNear(body->LocalRotation(), Quat::Euler(0, 22.5f, 0)));
    // A new host carries on with the same running animation, now at 0.75 seconds. The height is 1
    // again, this time on the way down from 2 at 0.5 to 0 at 1, while the turn has gone on to 0.75
    // * 90 = 67.5 degrees. Checking the rotation tells the two moments apart.
    HeadlessHost(1.0f / 64.0f).RunSeconds(0.5);
    EXPECT_TRUE(VectorsNear(body->LocalPosition(), Vector3(0, 1, 0)));
    EXPECT_TRUE(RotationsNear(body->LocalRotation(), Quat::Euler(0, 67.5f, 0)));

    // Takes effect without another frame: the child is back at its resting pose at once, instead
    // of staying where the crash left it.
    animator->Play("Empty");
    EXPECT_TRUE(VectorsNear(body->LocalPosition(), Vector3(0)));
    EXPECT_TRUE(RotationsNear(body->LocalRotation(), Quat::Identity()));
}

TEST_F(WorldContentTypesTest, AnimatorSpeedArrivesAndEqualStatesShareAController) {
    // The same text under two paths gives two separate templates, so a shared controller can only
    // come from equal state descriptions and not from a shared asset.
    GameObject* first = Build(kCrashingCar, "Car/Crash.prefab");
    GameObject* second = Build(kCrashingCar, "Car/Other.prefab");
    EXPECT_EQ(first->GetComponent<Animator>()->Controller(),
              second->GetComponent<Animator>()->Controller());
    EXPECT_EQ(AnimationContentCache::ControllerCount(), 1u);

    auto* animator = BuildWith(R"({"type": "Animator", "speed": 2, "useUnscaledTime": true})")
                         ->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f);
    EXPECT_TRUE(animator->UseUnscaledTime());
    // Without states there is nothing to build a controller from, so it stays null while speed and
    // time mode still apply.
    EXPECT_EQ(animator->Controller(), nullptr);
}

TEST_F(WorldContentTypesTest, RenderEnvironmentAppliesItsLookWhenEnabled) {
    // The environment starts inactive so that the test can look at the settings before and after
    // it takes effect.
    const std::string path = tree.Write("Level/Night.scene", R"({"objects": [
        {"name": "Environment", "active": false, "components": [
            {"type": "RenderEnvironment", "ambientLight": "#202020FF", "fog": true,
             "fogColor": "#102030FF", "fogStartDistance": 20, "fogEndDistance": 80,
             "skyColor": "#000010FF"}]},
        {"name": "Camera", "components": [{"type": "Camera", "clearFlags": "Sky"}]}
    ]})");
    auto* sceneAsset = AssetDatabase::Instance().LoadAssetNow<SceneAsset>(path);
    // The roots come back in file order: index 0 is the environment and index 1 the camera, which
    // the lines below rely on.
    const std::vector<GameObject*> roots =
        sceneAsset->Instantiate(World::Instance().CreateScene("Night"));
    // Inactive, it leaves the settings alone.
    EXPECT_FALSE(RenderSettings::Fog());
    auto* camera = roots[1]->GetComponent<Camera>();
    // The camera clears to the sky, but no environment has supplied a sky colour yet, so its own
    // background colour stands in.
    EXPECT_EQ(camera->ClearColor(), camera->BackgroundColor());

    // Activating the object is enough to copy the whole look into the global settings; no frame
    // has to run.
    roots[0]->SetActive(true);
    EXPECT_EQ(RenderSettings::AmbientLight(), *Color::FromHex("#202020FF"));
    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::FogColor(), *Color::FromHex("#102030FF"));
    EXPECT_FLOAT_EQ(RenderSettings::FogStartDistance(), 20.0f);
    EXPECT_FLOAT_EQ(RenderSettings::FogEndDistance(), 80.0f);
    EXPECT_EQ(RenderSettings::SkyColor(), *Color::FromHex("#000010FF"));
    // The camera itself was not touched. Its clear colour is worked out from the current settings,
    // so it follows the new sky.
    EXPECT_EQ(camera->ClearColor(), *Color::FromHex("#000010FF"));

    // While enabled a change shows at once; disabled, the look stays as it was.
    auto* environment = roots[0]->GetComponent<RenderEnvironment>();
    environment->SetFogEndDistance(120.0f);
    EXPECT_FLOAT_EQ(RenderSettings::FogEndDistance(), 120.0f);
    // Disabling does not undo the look. The fog change made afterwards is kept on the component
    // only, so the global fog stays on until enabling it again applies the stored value.
    environment->SetEnabled(false);
    environment->SetFog(false);
    EXPECT_TRUE(RenderSettings::Fog());
    environment->SetEnabled(true);
    EXPECT_FALSE(RenderSettings::Fog());
}

TEST_F(WorldContentTypesTest, RegisteringAgainIsHarmless) {
    // SetUp has already registered the types, so this is at least the second call. It must neither
    // throw nor drop an entry.
    RegisterWorldContentTypes();
    for (const char* name : {"MeshRenderer", "BoxCollider", "Rigidbody", "Light", "Camera",
                             "RenderEnvironment", "ParticleSystem", "Animator"}) {
        // The name is added to the failure message, because the loop would otherwise not show
        // which type is missing.
        EXPECT_NE(ComponentRegistry::Instance().Find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace engine
