#pragma once

namespace engine {

// Registers ParticleSystem with the ComponentRegistry (its content fields are listed in
// engine/content/WorldContentTypes.h). Safe to call again.
void RegisterParticleContentTypes();

}  // namespace engine
