/*
 * Draws meshes, shadow maps and full-target copies with OpenGL, and reads finished pixels back.
 * GPU copies of meshes and render textures are made on first use, stored on the object itself and
 * rebuilt or refilled when they no longer match it. The backend also tracks those copies, so that
 * they can be released while the context still exists. Instance matrices and colours pass through
 * two shared buffers that are refilled for each batch. BeginFrame starts a frame on the screen,
 * BeginShadowMap has to precede DrawShadowCasters, and drawing goes to the target and viewport set
 * last.
 */
#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>
#include <cstddef>

#include <cstring>
#include <memory>
#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlShaderSources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A GPU copy tracked by the backend that made it, so whichever of the two goes first frees
// the GL objects exactly once.
class GlResource : public GpuResource {
public:
    // Registers with the owner at once, so the owner must not be null and must still be alive.
    explicit GlResource(GlRenderBackend* owner) : owner_(owner) { owner_->resources_.insert(this); }
    ~GlResource() override {
        // An orphaned copy skips this, because its backend and the set inside it may already be
        // gone.
        if (owner_ != nullptr) {
            owner_->resources_.erase(this);
        }
    }
    bool OwnedBy(const GlRenderBackend* backend) const { return owner_ == backend; }
    // Frees the GL objects and forgets the backend (it is going away).
    void Orphan() {
        // Released before the owner is cleared. From then on Alive() is false, so the destructor
        // makes no second round of GL calls.
        ReleaseGl();
        owner_ = nullptr;
    }

protected:
    // Called from the derived destructors, because by the time the base destructor runs the
    // derived part, and its override, no longer exist.
    virtual void ReleaseGl() = 0;
    bool Alive() const { return owner_ != nullptr; }

private:
    GlRenderBackend* owner_;
};

// The GL side of a mesh: a vertex array that remembers the attribute layout, plus the mesh's own
// vertex and index buffers.
class GlMesh final : public GlResource {
public:
    using GlResource::GlResource;
    ~GlMesh() override {
        if (Alive()) {
            ReleaseGl();
        }
    }

    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    // The Mesh::Version() last sent to the GPU; a different value makes Upload send the data
    // again.
    std::uint64_t version = 0;
    // Needed besides the version, as a new copy's version of 0 could equal the mesh's own before
    // anything was sent.
    bool uploaded = false;

protected:
    void ReleaseGl() override {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        vertexArray = vertexBuffer = indexBuffer = 0;
    }
};

// The GL side of a render texture: a framebuffer with a colour texture that Blit can sample and an
// optional depth renderbuffer.
class GlTarget final : public GlResource {
public:
    using GlResource::GlResource;
    ~GlTarget() override {
        if (Alive()) {
            ReleaseGl();
        }
    }

    GLuint framebuffer = 0;
    GLuint colour = 0;
    // Stays 0 when the texture asks for no depth bits; GL ignores 0 when deleting, so ReleaseGl
    // needs no special case.
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    // The texture's format when it was made, and whether the colour really is half floats.
    bool hdrRequested = false;
    bool halfFloat = false;

protected:
    void ReleaseGl() override {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        framebuffer = colour = depth = 0;
    }
};

namespace {

// Shadow map and blit source use separate texture units, so the shadow sampler does not end up
// pointing at a colour texture.
constexpr GLuint kShadowUnit = 0;
constexpr GLuint kBlitUnit = 1;
// A matrix attribute takes one slot per column, so the model matrix fills 2 to 5. Slots 0 and 1
// hold position and normal.
constexpr GLuint kModelAttribute = 2;
// After the model matrix's four columns: the instance's colour, then its emission.
constexpr GLuint kColourAttribute = 6;
constexpr GLuint kEmissionAttribute = 7;

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and building a std::string from null is undefined.
    return text != nullptr ? text : "?";
}

void SetColour(GLint location, const Color& c) {
    // Sends red, green and blue; alpha is dropped.
    glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

GlRenderBackend::GlRenderBackend() {
    // The version arrives as major * 10 + minor, so 33 means 3.3.
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        throw std::runtime_error(
            "the renderer needs OpenGL 3.3 or OpenGL ES 3.0; this context is " +
            GlString(GL_VERSION));
    }
    // Compute shaders are core from desktop GL 4.3 and ES 3.1; older desktop contexts may still
    // offer them as an extension.
    supportsComputeShaders_ =
        desktop ? version >= 43 || epoxy_has_gl_extension("GL_ARB_compute_shader") : version >= 31;
    surface_ = GlProgram::Build("surface", glsl::kSurfaceVertex, glsl::kSurfaceFragment);
    depth_ = GlProgram::Build("shadow depth", glsl::kDepthVertex, glsl::kDepthFragment);
    blit_ = GlProgram::Build("blit", glsl::kBlitVertex, glsl::kBlitFragment);

    const GlProgram& s = surface_;
    // The locations fill the struct by position, so this order has to match the order in which
    // SurfaceUniforms declares its fields.
    surfaceUniforms_ = SurfaceUniforms{
        s.Uniform("u_viewProjection"),
        s.Uniform("u_lit"),
        s.Uniform("u_opaque"),
        s.Uniform("u_cameraPosition"),
        s.Uniform("u_hasLight"),
        s.Uniform("u_towardsLight"),
        s.Uniform("u_lightColour"),
        s.Uniform("u_ambient"),
        s.Uniform("u_fog"),
        s.Uniform("u_fogColour"),
        s.Uniform("u_fogRange"),
        s.Uniform("u_shadows"),
        s.Uniform("u_shadowViewProjection"),
        s.Uniform("u_shadowMap"),
        s.Uniform("u_shadowBias"),
        s.Uniform("u_shadowStrength"),
        s.Uniform("u_softShadows"),
        s.Uniform("u_shadowTexel"),
    };
    depthLightViewProjection_ = depth_.Uniform("u_lightViewProjection");
    blitSourceRect_ = blit_.Uniform("u_sourceRect");
    blitSource_ = blit_.Uniform("u_source");

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &colourBuffer_);
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glGenTextures(1, &shadowTexture_);
    // A 1x1 map until the first shadow pass, so the shadow sampler always has a depth texture.
    ResizeShadowMap(1);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    // The texture is attached once. Later resizes give the same texture name new storage, so the
    // attachment stays valid.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // The shadow framebuffer has no colour attachment, so drawing to and reading from colour are
    // both switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL holds an error until it is asked for, so this one check covers all the setup calls above.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        throw std::runtime_error("the renderer could not set up its GL objects (GL error " +
                                 std::to_string(error) + ")");
    }
}

GlRenderBackend::~GlRenderBackend() {
    // Copies for meshes and textures that outlive the backend go now, while the context does.
    for (GlResource* resource : std::unordered_set<GlResource*>(resources_)) {
        resource->Orphan();
    }
    resources_.clear();
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &colourBuffer_);
    glDeleteVertexArrays(1, &emptyVertexArray_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
}

std::string GlRenderBackend::Description() const {
    return "OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
}

// Starts a frame by clearing the whole screen to opaque black. The masks and the scissor are reset
// first, because glClear obeys both and an earlier draw may have left depth writes off.
void GlRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    // Tells ReadPixels that the screen has contents worth reading.
    framesDrawn_ = true;
    BindTarget(nullptr);
    SetViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::EndFrame() {
    BindTarget(nullptr);
}

// Returns the GPU copy of a render texture, making a new one when there is none, when it belongs
// to another backend, or when size or format changed. Leaves the framebuffer binding as
// boundFramebuffer_ records it, so it can be called between draws.
GlTarget& GlRenderBackend::Target(const RenderTexture& texture) {
    const bool hdr = texture.Format() == RenderTextureFormat::DefaultHDR;
    auto* target = dynamic_cast<GlTarget*>(texture.GpuData());
    // Compares the format that was requested, not the one obtained. A texture that asked for HDR
    // but fell back to 8 bits still matches here and is not rebuilt on each call.
    if (target != nullptr && target->OwnedBy(this) && target->width == texture.Width() &&
        target->height == texture.Height() && target->hdrRequested == hdr) {
        return *target;
    }
    auto fresh = std::make_unique<GlTarget>(this);
    target = fresh.get();
    target->width = texture.Width();
    target->height = texture.Height();
    target->hdrRequested = hdr;
    glGenTextures(1, &target->colour);
    glGenFramebuffers(1, &target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    // Depth is a renderbuffer, since it is tested against but not sampled. 16 bits is honoured and
    // other positive values get 24.
    if (texture.DepthBits() > 0) {
        glGenRenderbuffers(1, &target->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
        glRenderbufferStorage(
            GL_RENDERBUFFER,
            texture.DepthBits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, target->width,
            target->height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target->depth);
    }
    // Allocates and attaches the colour texture, then reports whether the framebuffer is complete.
    // It can run twice on one texture name, the second call replacing the first one's storage.
    const auto allocateColour = [target](bool halfFloat) {
        glBindTexture(GL_TEXTURE_2D, target->colour);
        if (halfFloat) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, target->width, target->height, 0, GL_RGBA,
                         GL_HALF_FLOAT, nullptr);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->width, target->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->colour,
                               0);
        target->halfFloat = halfFloat;
        return glCheckFramebufferStatus(GL_FRAMEBUFFER);
    };
    GLenum status = allocateColour(hdr && halfFloatTargets_);
    // Retries just when half floats were in use; an incomplete 8-bit target has nothing simpler to
    // fall back to.
    if (status != GL_FRAMEBUFFER_COMPLETE && target->halfFloat) {
        // Phones without half-float colour buffers still draw, in 8 bits, from now on.
        halfFloatTargets_ = false;
        status = allocateColour(false);
    }
    // Restored before the status check, so the binding is right even when this throws. In that
    // case fresh still owns the new GL objects and deletes them.
    glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer_);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error(
            "render texture '" + texture.Name() + "' (" + std::to_string(target->width) + "x" +
            std::to_string(target->height) + ") cannot be drawn into: framebuffer status " +
            std::to_string(status));
    }
    // Handing over ownership does not move the object, so target still points at it.
    texture.SetGpuData(std::move(fresh));
    return *target;
}

void GlRenderBackend::PrepareTexture(const RenderTexture& texture) {
    Target(texture);
}

void GlRenderBackend::BindTarget(const RenderTexture* target) {
    // Target may create a framebuffer and restores the old binding as it finishes, so the new one
    // is recorded and bound after it. Null selects framebuffer 0, the screen.
    boundFramebuffer_ = target != nullptr ? Target(*target).framebuffer : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer_);
}

void GlRenderBackend::SetViewport(int x, int y, int width, int height) {
    // Remembered because Clear limits itself to this rectangle.
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
    glViewport(x, y, width, height);
}

void GlRenderBackend::Clear(bool colour, const Color& colourValue, bool depth) {
    if (!colour && !depth) {
        return;
    }
    // glClear ignores the viewport, so the scissor confines it. Without this, a camera covering
    // half the target would wipe the other half too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Depth is not cleared while depth writes are off, and a transparent draw leaves them off.
    glDepthMask(GL_TRUE);
    glClearColor(colourValue.r, colourValue.g, colourValue.b, colourValue.a);
    glClear((colour ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u));
    glDisable(GL_SCISSOR_TEST);
}

// Returns the mesh's GPU copy with current data. The vertex array is set up once for each copy,
// while vertices and indices are sent again whenever the mesh's version changes. Ends with no
// vertex array bound, so callers bind it themselves.
GlMesh& GlRenderBackend::Upload(const Mesh& mesh) {
    auto* gl = dynamic_cast<GlMesh*>(mesh.GpuData());
    if (gl == nullptr || !gl->OwnedBy(this)) {
        auto fresh = std::make_unique<GlMesh>(this);
        gl = fresh.get();
        glGenVertexArrays(1, &gl->vertexArray);
        glGenBuffers(1, &gl->vertexBuffer);
        glGenBuffers(1, &gl->indexBuffer);
        glBindVertexArray(gl->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
        // Position and normal are interleaved: 24 bytes a vertex, with the normal starting at byte
        // 12.
        constexpr GLsizei kStride = 6 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // An attribute pointer records the buffer bound at that moment. All meshes point at the
        // same instance buffers, so those may get new contents but must keep their names.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint column = 0; column < 4; ++column) {
            const GLuint attribute = kModelAttribute + column;
            glEnableVertexAttribArray(attribute);
            // One column each: attributes 2, 3, 4 and 5 read at byte offsets 0, 16, 32 and 48 of
            // the matrix.
            glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                  reinterpret_cast<const void*>(column * sizeof(Vector4)));
            // A divisor of 1 advances the attribute once per instance rather than once per vertex.
            glVertexAttribDivisor(attribute, 1);
        }
        glBindBuffer(GL_ARRAY_BUFFER, colourBuffer_);
        glEnableVertexAttribArray(kColourAttribute);
        glVertexAttribPointer(kColourAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceColour),
                              reinterpret_cast<const void*>(offsetof(InstanceColour, colour)));
        glVertexAttribDivisor(kColourAttribute, 1);
        glEnableVertexAttribArray(kEmissionAttribute);
        glVertexAttribPointer(kEmissionAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceColour),
                              reinterpret_cast<const void*>(offsetof(InstanceColour, emission)));
        glVertexAttribDivisor(kEmissionAttribute, 1);
        // The index buffer binding is part of the vertex array's state, so it is made while the
        // array is still bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indexBuffer);
        glBindVertexArray(0);
        mesh.SetGpuData(std::move(fresh));
    }
    if (!gl->uploaded || gl->version != mesh.Version()) {
        std::vector<float> interleaved;
        interleaved.reserve(mesh.Vertices().size() * 6);
        for (std::size_t i = 0; i < mesh.Vertices().size(); ++i) {
            const Vector3& p = mesh.Vertices()[i];
            // Indexed alongside the vertices, so the mesh needs at least one normal for each
            // vertex.
            const Vector3& n = mesh.Normals()[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glBindVertexArray(gl->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        // Lands in this mesh's index buffer because binding the vertex array above brought that
        // buffer with it.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
                     mesh.Triangles().data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gl->indexCount = static_cast<GLsizei>(mesh.Triangles().size());
        gl->version = mesh.Version();
        gl->uploaded = true;
    }
    return *gl;
}

void GlRenderBackend::UploadInstances(std::span<const Matrix4x4> models) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each batch lets the driver keep the previous one in flight.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size_bytes()), models.data(),
                 GL_STREAM_DRAW);
}

void GlRenderBackend::UploadColours(const Material& material,
                                    std::span<const InstanceColour> colours, std::size_t count) {
    // Colours are used just when there is one for each instance. Otherwise all instances get the
    // material's own: 3 models with no colours upload 3 identical entries.
    if (colours.size() != count) {
        colours_.assign(count, InstanceColour{material.Color(), material.EmissionColor()});
        // The span points into the member colours_, which stays alive through the upload below.
        colours = colours_;
    }
    glBindBuffer(GL_ARRAY_BUFFER, colourBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colours.size_bytes()), colours.data(),
                 GL_STREAM_DRAW);
}

// Gives the shadow texture new square storage, discarding its contents; an unchanged resolution
// costs nothing. Binds on whichever texture unit is active, which is harmless because DrawMeshes
// and Blit bind their textures again before drawing.
void GlRenderBackend::ResizeShadowMap(int resolution) {
    if (resolution == shadowResolution_) {
        return;
    }
    shadowResolution_ = resolution;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling compares a reference depth with the stored one instead of returning the depth. With
    // LEQUAL, a surface no farther from the light than the stored depth passes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// Redirects drawing to the shadow framebuffer and sets the depth state DrawShadowCasters relies
// on. The resize comes first, so the clear applies to storage of the new size.
void GlRenderBackend::BeginShadowMap(int resolution) {
    ResizeShadowMap(resolution);
    boundFramebuffer_ = shadowFramebuffer_;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    SetViewport(0, 0, resolution, resolution);
    glDisable(GL_SCISSOR_TEST);
    // Has to precede the clear, which would otherwise leave old depths in place after a
    // transparent draw.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces cast: the road plane and open shapes have no back to hide behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more so on steep slopes, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_.Id());
}

// Draws all copies of a mesh into the shadow map with one instanced call, using the state
// BeginShadowMap left. The viewport and framebuffer are not set again here.
void GlRenderBackend::DrawShadowCasters(const Mesh& mesh, std::span<const Matrix4x4> models,
                                        const Matrix4x4& lightViewProjection) {
    if (models.empty()) {
        return;
    }
    GlMesh& gl = Upload(mesh);
    glUseProgram(depth_.Id());
    glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    UploadInstances(models);
    glBindVertexArray(gl.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, gl.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(models.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    ++stats_.shadowDrawCalls;
    // Counts instances separately: a mesh of 200 triangles drawn 3 times adds 600 triangles but
    // one draw call.
    stats_.triangles +=
        static_cast<long long>(mesh.TriangleCount()) * static_cast<long long>(models.size());
}

void GlRenderBackend::EndShadowMap() {
    // The offset would otherwise shift the depths of ordinary meshes drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The viewport keeps the shadow map's size, so it has to be set again before drawing to
    // another target.
    BindTarget(nullptr);
}

// Draws copies of one mesh with one material in a single instanced call. All the fixed state it
// depends on is set here, since the shadow pass and Blit leave culling, blending and depth testing
// in other states.
void GlRenderBackend::DrawMeshes(const Mesh& mesh, const Material& material,
                                 std::span<const Matrix4x4> models,
                                 std::span<const InstanceColour> colours, bool receiveShadows,
                                 const SceneLighting& lighting) {
    if (models.empty() || mesh.TriangleCount() == 0) {
        return;
    }
    GlMesh& gl = Upload(mesh);
    const bool transparent = material.Transparent();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent surfaces are tested against depth but do not write it, so they do not hide what
    // is drawn behind them later.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    if (transparent) {
        glEnable(GL_BLEND);
        // Alpha uses its own factors so that a solid target stays solid: source alpha 0.25 over 1
        // gives 0.25 + 1 * 0.75 = 1. The colour factors would give 0.0625 + 0.75 = 0.8125.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }

    const SurfaceUniforms& u = surfaceUniforms_;
    glUseProgram(surface_.Id());
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(lighting.viewProjection));
    glUniform1i(u.lit, material.Lit() ? 1 : 0);
    // Opaque surfaces leave a solid alpha so screenshots and blits do not turn see-through.
    glUniform1i(u.opaque, transparent ? 0 : 1);
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(lighting.cameraPosition));
    glUniform1i(u.hasLight, lighting.hasLight ? 1 : 0);
    // The lighting holds the direction the light travels; the shader takes the opposite one. It is
    // a named variable because value_ptr needs an object to point into.
    const Vector3 towardsLight = -lighting.lightDirection;
    glUniform3fv(u.towardsLight, 1, glm::value_ptr(towardsLight));
    SetColour(u.lightColour, lighting.lightColor);
    SetColour(u.ambient, lighting.ambient);
    // Fog needs both the scene and the material to allow it.
    glUniform1i(u.fog, lighting.fog && material.Fog() ? 1 : 0);
    SetColour(u.fogColour, lighting.fogColor);
    glUniform2f(u.fogRange, lighting.fogStart, lighting.fogEnd);
    // Unlit materials take no shadows, whatever the renderer or the scene asks for.
    const bool shadows = lighting.shadows && receiveShadows && material.Lit();
    glUniform1i(u.shadows, shadows ? 1 : 0);
    glUniformMatrix4fv(u.shadowViewProjection, 1, GL_FALSE,
                       glm::value_ptr(lighting.shadowViewProjection));
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Bound even when shadows are off, so the shadow sampler never faces a texture of the wrong
    // kind.
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(u.shadowMap, static_cast<GLint>(kShadowUnit));
    glUniform1f(u.shadowBias, lighting.shadowBias);
    glUniform1f(u.shadowStrength, lighting.shadowStrength);
    glUniform1i(u.softShadows, lighting.softShadows ? 1 : 0);
    // The size of one shadow map texel in texture coordinates: 1024 gives 1 / 1024. A resolution
    // of 0 gives 0 rather than a division by zero.
    glUniform1f(u.shadowTexel, lighting.shadowResolution > 0
                                   ? 1.0f / static_cast<float>(lighting.shadowResolution)
                                   : 0.0f);

    UploadInstances(models);
    UploadColours(material, colours, models.size());
    glBindVertexArray(gl.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, gl.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(models.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.triangles +=
        static_cast<long long>(mesh.TriangleCount()) * static_cast<long long>(models.size());
    // Each instance counts as one renderer; shadow casters are not added to this number.
    stats_.renderersDrawn += static_cast<int>(models.size());
}

// Copies part of a render texture into the bound target, filling the current viewport. sourceUv
// selects the part in texture coordinates.
void GlRenderBackend::Blit(const RenderTexture& source, const Rect& sourceUv) {
    // Comes before the texture is bound below, since creating a target binds a texture of its own.
    // A source not yet on the GPU is created here.
    GlTarget& from = Target(source);
    if (from.framebuffer == boundFramebuffer_) {
        // Reading the texture being drawn into is undefined in GL; there is nothing to copy.
        return;
    }
    glDisable(GL_DEPTH_TEST);
    // The copy must not touch the target's depth; writes are turned back on at the end.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(blit_.Id());
    glActiveTexture(GL_TEXTURE0 + kBlitUnit);
    glBindTexture(GL_TEXTURE_2D, from.colour);
    glUniform1i(blitSource_, static_cast<GLint>(kBlitUnit));
    glUniform4f(blitSourceRect_, sourceUv.x, sourceUv.y, sourceUv.width, sourceUv.height);
    // A core profile context refuses to draw with no vertex array bound. This one has no
    // attributes, so the vertex shader works out the three corners itself.
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    stats_.triangles += 1;
}

// Reads a render texture or the screen into a top-down RGBA buffer. Returns an empty buffer when
// there is nothing to read: a texture with no copy in this backend, or a screen before the first
// BeginFrame.
PixelBuffer GlRenderBackend::ReadPixels(const RenderTexture* source) {
    PixelBuffer pixels;
    GLuint framebuffer = 0;
    if (source != nullptr) {
        // Looks at the existing copy instead of calling Target, which would create a blank texture
        // just to read it. The size is also the copy's.
        auto* target = dynamic_cast<GlTarget*>(source->GpuData());
        if (target == nullptr || !target->OwnedBy(this)) {
            return pixels;
        }
        framebuffer = target->framebuffer;
        pixels.width = target->width;
        pixels.height = target->height;
    } else {
        if (!framesDrawn_) {
            return pixels;
        }
        pixels.width = screenWidth_;
        pixels.height = screenHeight_;
    }
    if (pixels.Empty()) {
        // A fresh buffer, so a size such as 0 by 720 does not leave one dimension set.
        return PixelBuffer{};
    }
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(pixels.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The screen's framebuffer names its buffers differently from one with attachments, so the
    // choice depends on which is being read.
    glReadBuffer(framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    // Asks GL for rows without padding, the layout rowBytes assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL_FRAMEBUFFER sets both the read and the draw binding, so this undoes the read binding
    // above.
    glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer_);
    // GL's rows start at the bottom; image files start at the top.
    pixels.rgba.resize(bottomUp.size());
    for (int row = 0; row < pixels.height; ++row) {
        // Flips the rows: in an image 3 rows high, output row 0 comes from GL row 2 and output row
        // 2 from GL row 0.
        std::memcpy(pixels.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(pixels.height - 1 - row) * rowBytes,
                    rowBytes);
    }
    return pixels;
}

}  // namespace engine
