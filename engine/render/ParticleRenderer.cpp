/*
 * Draws particle systems as blended, camera-facing quads through an overlay callback registered on
 * the renderer. For each camera, Draw gathers the visible systems, sorts them, and has
 * AppendSystem turn their particles into world-space triangles in one shared vertex list. Each
 * system that yielded vertices becomes a batch, a range in that list. The list is uploaded once
 * and then drawn batch by batch, so the blend order follows the sort. GL objects are made on the
 * first draw that has vertices, and the destructor unregisters the callback before deleting them.
 */
#include "engine/render/ParticleRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Quads are built in world space on the CPU, so the shader only projects.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_viewProjection;
out vec2 v_corner;
out vec4 v_colour;
void main() {
    v_corner = a_corner;
    v_colour = a_colour;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Full strength in the middle, fading to nothing at the quad's inscribed circle.
constexpr const char* kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    float falloff = 1.0 - smoothstep(0.0, 1.0, length(v_corner));
    if (falloff <= 0.0) {
        discard;
    }
    o_colour = vec4(v_colour.rgb, v_colour.a * falloff);
}
)";

constexpr float kDegreesToRadians = 0.017453292519943295f;

// The range test must come first, because shifting a 32-bit value by a negative count or by 32 or
// more is undefined. Layer 3 tests the bit with value 8.
bool InMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

std::unique_ptr<ParticleRenderer> ParticleRenderer::Install(Renderer& renderer) {
    return std::make_unique<ParticleRenderer>(renderer);
}

ParticleRenderer::ParticleRenderer(Renderer& renderer) : renderer_(&renderer) {
    // The callback holds a bare this pointer, so it must be removed before the object goes, which
    // the destructor does first.
    renderer_->AddOverlayDraw(kOverlayDrawName, [this](RenderPassContext& c) { Draw(c); });
}

ParticleRenderer::~ParticleRenderer() {
    renderer_->RemoveOverlayDraw(kOverlayDrawName);
    // The buffer and vertex array exist only once CreateGl has run. Without it no GL call is made
    // here, so an instance that never drew needs no context for them.
    if (!glReady_) {
        return;
    }
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void ParticleRenderer::AppendSystem(const ParticleSystem& system, const Vector3& cameraRight,
                                    const Vector3& cameraUp, std::vector<ParticleVertex>& out) {
    const Color tint = system.Renderer().tint;
    for (const Particle& particle : system.Particles()) {
        const Color color = particle.color * tint;
        // Invisible particles add no vertices, so a system can have live particles and still yield
        // an empty batch.
        if (particle.size <= 0.0f || color.a <= 0.0f) {
            continue;
        }
        const Vector3 centre = system.WorldPosition(particle);
        const float half = particle.size * 0.5f;
        // Rotation turns the quad about the view axis, counter-clockwise as seen.
        const float angle = particle.rotation * kDegreesToRadians;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // The two half axes stay perpendicular and of equal length. At 90 degrees c is 0 and s is
        // 1, so right becomes the camera's up and up becomes minus the camera's right.
        const Vector3 right = (cameraRight * c + cameraUp * s) * half;
        const Vector3 up = (cameraUp * c - cameraRight * s) * half;
        const ParticleVertex lowerLeft{centre - right - up, Vector2(-1.0f, -1.0f), color};
        const ParticleVertex upperLeft{centre - right + up, Vector2(-1.0f, 1.0f), color};
        const ParticleVertex upperRight{centre + right + up, Vector2(1.0f, 1.0f), color};
        const ParticleVertex lowerRight{centre + right - up, Vector2(1.0f, -1.0f), color};
        // Two triangles share the diagonal from lower left to upper right. There is no index
        // buffer, so both ends are repeated and each particle takes exactly six vertices, which
        // the counts in Draw rely on.
        out.insert(out.end(),
                   {lowerLeft, upperLeft, upperRight, lowerLeft, upperRight, lowerRight});
    }
}

// Needs a current GL context. Attributes 0, 1 and 2 must match the layout locations in the vertex
// shader and the fields of ParticleVertex.
void ParticleRenderer::CreateGl() {
    program_ = GlProgram::Build("particles", kParticleVertex, kParticleFragment);
    viewProjectionUniform_ = program_.Uniform("u_viewProjection");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so this bind has to
    // come before them.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr GLsizei kStride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    glBindVertexArray(0);
    glReady_ = true;
}

void ParticleRenderer::Draw(RenderPassContext& context) {
    // Reset ahead of the early returns, so a camera with nothing to draw reports zero instead of
    // the previous camera's counts.
    drawCalls_ = 0;
    particlesDrawn_ = 0;
    if (renderer_->IsNull()) {
        return;
    }
    const Camera& camera = context.GetCamera();
    systems_.clear();
    for (const auto& object : World::Instance().Objects()) {
        if (!object->ActiveInHierarchy() || !InMask(camera.CullingMask(), object->Layer())) {
            continue;
        }
        found_.clear();
        object->GetComponents<ParticleSystem>(found_);
        for (ParticleSystem* system : found_) {
            if (system->IsActiveAndEnabled() && system->ParticleCount() > 0) {
                systems_.push_back(system);
            }
        }
    }
    if (systems_.empty()) {
        return;
    }
    // Stable: at one sorting order the hierarchy order stands.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const ParticleSystem* a, const ParticleSystem* b) {
                         return a->Renderer().sortingOrder < b->Renderer().sortingOrder;
                     });

    const Transform& view = camera.GetTransform();
    const Vector3 right = view.Right();
    const Vector3 up = view.Up();
    vertices_.clear();
    batches_.clear();
    for (const ParticleSystem* system : systems_) {
        // Batches count vertices, not particles: systems with 10 and 4 visible particles give the
        // ranges (0, 60) and (60, 24).
        const std::size_t first = vertices_.size();
        AppendSystem(*system, right, up, vertices_);
        const int count = static_cast<int>(vertices_.size() - first);
        if (count > 0) {
            batches_.push_back(Batch{static_cast<int>(first), count});
        }
    }
    if (batches_.empty()) {
        return;
    }
    // Checked only once there are vertices to draw, so frames without particles create nothing.
    if (!glReady_) {
        CreateGl();
    }

    RenderBackend& backend = renderer_->Backend();
    const Rect& viewport = context.ViewportPixels();
    backend.BindTarget(context.Target());
    backend.SetViewport(static_cast<int>(viewport.x), static_cast<int>(viewport.y),
                        static_cast<int>(viewport.width), static_cast<int>(viewport.height));
    // Testing without writing depth lets the scene hide particles, while overlapping particles all
    // blend instead of cutting each other out.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // With culling off, the quads show whichever way their corners wind.
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75. With the colour factors it would stay at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.Id());
    glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, &context.ViewProjection()[0][0]);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // A fresh store is given for each draw, so the size can change freely and data the GPU is
    // still reading for an earlier draw is not overwritten.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(vertices_.size() * sizeof(ParticleVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (const Batch& batch : batches_) {
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glBindVertexArray(0);
    // Depth writes must come back on: with the mask off, a later depth clear would have no effect
    // either.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    drawCalls_ = static_cast<int>(batches_.size());
    // Ten particles make 60 vertices, so 10 is reported here and 20 triangles go to the stats. The
    // stats are added to, since other draws count there too.
    particlesDrawn_ = static_cast<int>(vertices_.size() / 6);
    backend.Stats().drawCalls += drawCalls_;
    backend.Stats().triangles += static_cast<long long>(vertices_.size() / 3);
}

}  // namespace engine
