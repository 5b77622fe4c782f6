#pragma once

namespace engine {

// Registers BoxCollider and Rigidbody with the ComponentRegistry (their content fields are
// listed in engine/content/WorldContentTypes.h). Safe to call again.
void RegisterPhysicsContentTypes();

}  // namespace engine
