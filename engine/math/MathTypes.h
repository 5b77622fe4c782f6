#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The engine's value types are GLM's, so they can go straight to GL and to the physics bridge.
// World convention: left-handed, Y up; +Z is ahead, +X is right. Plain quaternion maths already
// matches it: +90 degrees about +Y turns +Z into +X (a right turn), and q1 * q2 applies q2 first.
namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

}  // namespace engine
