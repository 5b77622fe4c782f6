/*
 * Draws particle bursts through a ParticleRenderer installed into the test renderer, then checks
 * the colour at the screen centre and the draw counts. The fixture places a camera five units in
 * front of the origin with a black background, so a black centre means that nothing was drawn
 * there. Particles come only from an explicit Emit, which keeps their number and place known.
 */
#include "engine/render/ParticleRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};

class ParticleRendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Installed after the base class has made the renderer it attaches to.
        particles_ = ParticleRenderer::Install(GetRenderer());
        camera_ = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Black());
    }
    void TearDown() override {
        // The order matters: the particle renderer is released while the renderer it was installed
        // into still exists, because the base TearDown destroys that one.
        World::Instance().Reset();
        particles_.reset();
        RenderTest::TearDown();
    }

    // Still, big particles of one colour, all at the emitter, emitted only when asked.
    static ParticleSystem* AddBurst(const Color& color, int count, const Vector3& position,
                                    int sortingOrder = 0) {
        ParticleSystemSettings settings;
        settings.main.playOnAwake = false;
        // With no speed and a lifetime of 100, the particles stay where they were emitted while
        // the test draws.
        settings.main.startSpeed = 0.0f;
        settings.main.startSize = 2.0f;
        settings.main.startLifetime = 100.0f;
        settings.main.startColor = color;
        settings.emission.rateOverTime = 0.0f;
        settings.shape.enabled = false;
        settings.renderer.sortingOrder = sortingOrder;
        GameObject* object = GameObject::Create("Fx");
        object->GetTransform().SetPosition(position);
        ParticleSystem* system = object->AddComponent<ParticleSystem>(settings);
        system->Emit(count);
        return system;
    }

    Rgba8 Centre() {
        const PixelBuffer frame = Frame();
        return frame.At(frame.width / 2, frame.height / 2);
    }

    std::unique_ptr<ParticleRenderer> particles_;
    Camera* camera_ = nullptr;
};

TEST_F(ParticleRendererTest, BurstInFrontOfTheCameraColoursTheCentre) {
    ParticleSystem* fx = AddBurst(Color::Red(), 20, Vector3(0.0f));

    const Rgba8 centre = Centre();

    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_EQ(particles_->DrawCalls(), 1);
    EXPECT_EQ(particles_->ParticlesDrawn(), fx->ParticleCount());
    // A particle is a quad of two triangles, so 20 particles give 40. Nothing else in the scene
    // adds to the total.
    EXPECT_EQ(GetRenderer().Stats().triangles, 2LL * fx->ParticleCount());
}

TEST_F(ParticleRendererTest, StoppedAndClearedSystemLeavesTheClearColour) {
    ParticleSystem* fx = AddBurst(Color::Red(), 20, Vector3(0.0f));
    // Proves that the burst was visible, so the black centre after clearing means something.
    ASSERT_FALSE(ColourNear(Centre(), kBlack));

    fx->Stop(true, ParticleStopBehavior::StopEmittingAndClear);

    EXPECT_TRUE(ColourNear(Centre(), kBlack));
    EXPECT_EQ(particles_->DrawCalls(), 0);
}

TEST_F(ParticleRendererTest, TintMultipliesTheParticleColour) {
    ParticleSystem* fx = AddBurst(Color::White(), 20, Vector3(0.0f));
    // White particles times a green tint keep only the green channel.
    fx->Renderer().tint = Color::Green();

    const Rgba8 centre = Centre();

    EXPECT_LT(centre.r, 40);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 40);
}

TEST_F(ParticleRendererTest, NothingIsDrawnForHiddenSystems) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; they get
        // the system and camera as arguments.
        void (*hide)(ParticleSystem&, Camera&);
    };
    const Case cases[] = {
        {"disabled system", [](ParticleSystem& fx, Camera&) { fx.SetEnabled(false); }},
        {"inactive object",
         [](ParticleSystem& fx, Camera&) { fx.GetGameObject().SetActive(false); }},
        {"layer the camera culls",
         [](ParticleSystem& fx, Camera& camera) {
             fx.GetGameObject().SetLayer(5);
             // Every layer bit except 5 stays set, so only the particles' layer is hidden.
             camera.SetCullingMask(~(1u << 5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* fx = AddBurst(Color::Red(), 10, Vector3(0.0f));
        c.hide(*fx, *camera_);

        EXPECT_TRUE(ColourNear(Centre(), kBlack));
        EXPECT_EQ(particles_->DrawCalls(), 0);

        // The cases share one world, so the old burst is removed and the mask restored before
        // another case can run.
        GameObject::Destroy(&fx->GetGameObject());
        World::Instance().FlushDestroyed();
        camera_->SetCullingMask(~0u);
    }
}

TEST_F(ParticleRendererTest, SceneInFrontHidesParticles) {
    Material blue = Unlit(Color::Blue());
    // The small box stands between the camera and the particles, so they must be tested against
    // the scene's depth.
    AddRenderer(*box_, blue, Vector3(0.0f, 0.0f, -2.0f), Vector3(0.5f));
    AddBurst(Color::Red(), 20, Vector3(0.0f));

    EXPECT_TRUE(ColourNear(Centre(), Rgba8{0, 0, 255, 255}));
}

TEST_F(ParticleRendererTest, NearlyClearParticlesInFrontDoNotHideLaterOnesBehind) {
    // Drawn first and nearer: were it to write depth, the red ones would fail the test.
    AddBurst(Color(1.0f, 1.0f, 1.0f, 0.01f), 1, Vector3(0.0f, 0.0f, -1.0f), 0);
    AddBurst(Color::Red(), 20, Vector3(0.0f), 1);

    EXPECT_GT(Centre().r, 200);
}

TEST_F(ParticleRendererTest, OneDrawCallPerSystemAndHigherSortingOrderOnTop) {
    AddBurst(Color::Green(), 20, Vector3(0.0f), 1);
    // Red is created last but has the lower order. Drawing by creation would leave red on top, so
    // a green centre shows that the sorting order decides.
    AddBurst(Color::Red(), 20, Vector3(0.0f), 0);

    const Rgba8 centre = Centre();

    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.r, 40);
    EXPECT_EQ(particles_->DrawCalls(), 2);
}

}  // namespace
}  // namespace engine::testing
