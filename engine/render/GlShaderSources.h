/*
 * Holds GLSL text for four vertex and fragment pairs: lit surfaces, depth only, a textured
 * full-viewport copy, and UI triangles. Within a pair, the vertex stage's outputs must match the
 * fragment stage's inputs in name and type, and flat on one side needs flat on the other.
 * Attribute locations are fixed in the text, so vertex array setup has to use the same numbers,
 * and uniforms are found by their names, so renaming one here means renaming it where it is looked
 * up.
 */
#pragma once

// The renderer's whole set of shaders. Written to the subset that GLSL 3.30 core and GLSL ES
// 3.00 share (GlProgram puts the #version line in front), so the game can move to phones.
namespace engine::glsl {

// Instanced: the model matrix comes per instance in attributes 2 to 5, the colour in 6 and
// the emission in 7.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_model;
layout(location = 6) in vec4 a_colour;
layout(location = 7) in vec4 a_emission;
uniform mat4 u_viewProjection;
out vec3 v_worldPosition;
out vec3 v_normal;
flat out vec4 v_colour;
flat out vec3 v_emission;
void main() {
    v_colour = a_colour;
    v_emission = a_emission.rgb;
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    // Inverse transpose: boxes are scaled unevenly all the time.
    v_normal = transpose(inverse(mat3(a_model))) * a_normal;
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
flat in vec4 v_colour;
flat in vec3 v_emission;
out vec4 o_colour;
uniform bool u_lit;
uniform bool u_opaque;
uniform vec3 u_cameraPosition;
uniform bool u_hasLight;
uniform vec3 u_towardsLight;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform bool u_fog;
uniform vec3 u_fogColour;
uniform vec2 u_fogRange;
uniform bool u_shadows;
uniform mat4 u_shadowViewProjection;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowBias;
uniform float u_shadowStrength;
uniform bool u_softShadows;
uniform float u_shadowTexel;

float LitFraction(float nDotL) {
    vec4 clip = u_shadowViewProjection * vec4(v_worldPosition, 1.0);
    vec3 p = clip.xyz / clip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    // Surfaces at a grazing angle to the light need more bias against self-shadowing.
    float depth = p.z - u_shadowBias * (1.0 + 4.0 * (1.0 - nDotL));
    if (!u_softShadows) {
        return texture(u_shadowMap, vec3(p.xy, depth));
    }
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            vec2 offset = vec2(float(x), float(y)) * u_shadowTexel;
            sum += texture(u_shadowMap, vec3(p.xy + offset, depth));
        }
    }
    return sum / 9.0;
}

void main() {
    vec3 colour = v_colour.rgb;
    if (u_lit) {
        vec3 light = u_ambient;
        if (u_hasLight) {
            float nDotL = max(dot(normalize(v_normal), u_towardsLight), 0.0);
            float lit = 1.0;
            if (u_shadows && nDotL > 0.0) {
                lit = mix(1.0, LitFraction(nDotL), u_shadowStrength);
            }
            light += u_lightColour * (nDotL * lit);
        }
        colour *= light;
    }
    colour += v_emission;
    if (u_fog) {
        float distance = length(v_worldPosition - u_cameraPosition);
        float span = max(u_fogRange.y - u_fogRange.x, 0.0001);
        colour = mix(u_fogColour, colour, clamp((u_fogRange.y - distance) / span, 0.0, 1.0));
    }
    o_colour = vec4(colour, u_opaque ? 1.0 : v_colour.a);
}
)";

// Uses locations 0 and 2 to 5 just as the surface shader does, so both can draw from the same
// vertex and instance layout.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in mat4 a_model;
uniform mat4 u_lightViewProjection;
void main() {
    gl_Position = u_lightViewProjection * (a_model * vec4(a_position, 1.0));
}
)";

// Empty because depth is written without any help from the fragment stage, and there is no colour
// output.
inline constexpr const char* kDepthFragment = R"(
void main() {
}
)";

// One triangle that covers the viewport; no vertex buffer needed.
inline constexpr const char* kBlitVertex = R"(
uniform vec4 u_sourceRect;
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = u_sourceRect.xy + corner * u_sourceRect.zw;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give corners (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and
// (-1,3) in clip space. The viewport's top right is therefore corner (1,1), where v_uv equals
// u_sourceRect.xy + u_sourceRect.zw.
inline constexpr const char* kBlitFragment = R"(
in vec2 v_uv;
out vec4 o_colour;
uniform sampler2D u_source;
void main() {
    o_colour = texture(u_source, v_uv);
}
)";

}  // namespace engine::glsl

namespace engine::glsl {

// UI triangles in screen pixels (origin bottom-left), tinted per vertex. a_shapePoint and
// a_shape (half size, corner radius) place the corner in the rounded rect that clips it.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_shapePoint;
layout(location = 4) in vec3 a_shape;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_colour;
out vec2 v_shapePoint;
out vec3 v_shape;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    v_shapePoint = a_shapePoint;
    v_shape = a_shape;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Multiplies texture by tint, then fades alpha across the rounded edge. With half size (50,20) and
// radius 8, the point (50,0) gives q (8,-12) and distance 0, so alpha is halved; the centre gives
// -20 and keeps its full alpha. A radius of 0 skips the clipping altogether, and the 1e-6 floor
// prevents a division by zero where the distance does not change between pixels. Grey is taken
// after tinting, so the tint affects brightness but not hue.
inline constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
in vec2 v_shapePoint;
in vec3 v_shape;
out vec4 o_colour;
uniform sampler2D u_texture;
uniform bool u_grey;

// Negative inside the rounded rect, in the rect's own units.
float RoundedRectDistance(vec2 point, vec2 halfSize, float radius) {
    vec2 q = abs(point) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    vec4 colour = texture(u_texture, v_uv) * v_colour;
    // Derivatives only mean something outside branches, so the distance is always taken; its
    // change per screen pixel turns it into a one-pixel soft edge whatever the canvas scale or
    // the rect's rotation.
    float distance = RoundedRectDistance(v_shapePoint, v_shape.xy, v_shape.z);
    float perPixel = max(length(vec2(dFdx(distance), dFdy(distance))), 1e-6);
    if (v_shape.z > 0.0) {
        colour.a *= clamp(0.5 - distance / perPixel, 0.0, 1.0);
    }
    if (u_grey) {
        float luma = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
        colour.rgb = vec3(luma);
    }
    o_colour = colour;
}
)";

}  // namespace engine::glsl
