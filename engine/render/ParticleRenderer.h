#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/render/GlShader.h"

namespace engine {

class ParticleSystem;
class RenderPassContext;
class Renderer;

// One corner of a particle quad: where it is in the world, where it sits on the quad
// (-1..1 on both axes, for the round falloff) and the particle's final colour.
struct ParticleVertex {
    Vector3 position;
    Vector2 corner;
    Color color;
};

// Draws every enabled particle system on an active object for every camera that sees its
// layer: each live particle is a camera-facing quad of its size, turned by its rotation,
// coloured by its colour times the system's tint and faded to a soft round edge. Particles
// blend over the scene and are hidden by what is in front of them, but never hide each other
// through depth. Systems go out by sorting order, one draw call each.
//
// Install it before the UI renderer so that canvases cover the particles. GL objects are made
// on the first frame with particles to draw. Destroy it before its Renderer and while the GL
// context is current.
class ParticleRenderer {
public:
    static constexpr const char* kOverlayDrawName = "Particles";

    // Registers the overlay draw "Particles" on the renderer; it stays until the result goes.
    static std::unique_ptr<ParticleRenderer> Install(Renderer& renderer);

    explicit ParticleRenderer(Renderer& renderer);
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Draw calls and particles of the last camera drawn (also added to the renderer's stats).
    int DrawCalls() const { return drawCalls_; }
    int ParticlesDrawn() const { return particlesDrawn_; }

    // The six corners (two triangles) of every live particle of the system, facing a camera
    // whose right and up axes in the world are given.
    static void AppendSystem(const ParticleSystem& system, const Vector3& cameraRight,
                             const Vector3& cameraUp, std::vector<ParticleVertex>& out);

private:
    struct Batch {
        int first;
        int count;
    };

    void Draw(RenderPassContext& context);
    void CreateGl();

    Renderer* renderer_;
    bool glReady_ = false;
    GlProgram program_;
    int viewProjectionUniform_ = -1;
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    // Reused every frame so a steady scene does not allocate.
    std::vector<ParticleSystem*> systems_;
    std::vector<ParticleSystem*> found_;
    std::vector<ParticleVertex> vertices_;
    std::vector<Batch> batches_;
    int drawCalls_ = 0;
    int particlesDrawn_ = 0;
};

}  // namespace engine
