#pragma once

#include <cstddef>
#include <string>

#include "engine/render/RenderContentTypes.h"

// The 3D components templates and scenes can hold, and the fields content sets on them.
// Every key may be left out and keeps the default shown; "type" names the component and
// behaviours may add "enabled": false. Colours are "#RRGGBB" or "#RRGGBBAA", vectors arrays of
// numbers, rotations Euler degrees.
//
// MeshRenderer: a shared primitive mesh and a shared material (see WorldContentCache).
//   {"type": "MeshRenderer",
//    "mesh": "Box" | "RoundedBox" | "BevelledBox" | "Cylinder" | "Plane" | "Wedge",
//                           no mesh: the renderer draws nothing until code gives it one
//    "size": [1, 1, 1],     Box, RoundedBox, BevelledBox, Wedge: full extents
//    "radius": 0.1,         RoundedBox: corner radius (>= 0); Cylinder: 0.5 (> 0)
//    "segments": 4,         RoundedBox: steps per quarter circle (>= 1); Cylinder: 24 (>= 3)
//    "bevel": 0.1,          BevelledBox: width of the 45-degree cut (>= 0)
//    "height": 1,           Cylinder (> 0)
//    "width": 10, "depth": 10, "subdivisions": 1,   Plane (in XZ, facing +Y)
//    "material": "Assets/Game/....mat",  base colour, emission, lit and transparent from the
//                           file; the inline keys below, when given as well, override it
//    "color": "#FFFFFFFF", "emission": "#000000FF", "lit": true, "transparent": false,
//    "fog": true,           inline material; with neither these nor "material" the renderer
//                           keeps no material and draws the default lit white
//    "castShadows": true, "receiveShadows": true}
//   A parameter the chosen mesh does not use is reported by the content checker.
//
// BoxCollider: {"type": "BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1],
//               "isTrigger": false}
//
// Rigidbody: {"type": "Rigidbody", "mass": 1 (> 0), "useGravity": true, "isKinematic": false,
//             "interpolate": false, "maxAngularVelocity": 7 (>= 0, radians per second)}
//
// Light (the directional sun, shining along +Z of its object):
//   {"type": "Light", "color": "#FFF5E0FF", "intensity": 1, "shadows": true,
//    "shadowStrength": 0.8, "shadowBias": 0.05}
//
// Camera (looks along +Z of its object):
//   {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//    "orthographic": false, "orthographicSize": 5,
//    "rect": [0, 0, 1, 1]   (x, y, width, height in fractions of the target),
//    "clearFlags": "SolidColor" | "Depth" | "Nothing" | "Sky",
//                           "Sky" clears with the scene's sky colour (RenderEnvironment)
//    "backgroundColor": "#304D78FF", "depth": 0, "cullingMask": 4294967295 (bit per layer),
//    "renderType": "Base" | "Overlay"}
//
// RenderEnvironment (a level's look, applied to RenderSettings when it is enabled):
//   {"type": "RenderEnvironment", "ambientLight": "#595E6BFF", "fog": false,
//    "fogColor": "#99B3CCFF", "fogStartDistance": 0, "fogEndDistance": 300,
//    "skyColor": "#304D78FF"}
//
// ParticleSystem: the modules of ParticleSystemSettings, each an object of its fields.
//   A "range" is a number or [min, max]; a "colour range" is a colour or [min, max].
//   {"type": "ParticleSystem",
//    "main": {"duration": 5, "looping": true, "startDelay": range 0, "startLifetime": range 5,
//             "startSpeed": range 5, "startSize": range 1, "startRotation": range 0,
//             "startColor": colour range "#FFFFFFFF", "gravityModifier": 0,
//             "simulationSpace": "Local" | "World", "maxParticles": 1000,
//             "playOnAwake": true, "useUnscaledTime": false},
//    "emission": {"enabled": true, "rateOverTime": 10,
//                 "bursts": [{"time": 0, "count": 30, "cycles": 1, "interval": 0.01}]},
//    "shape": {"enabled": true, "shapeType": "Cone" | "Sphere" | "Box", "angle": 25,
//              "radius": 1, "boxSize": [1, 1, 1]},
//    "colorOverLifetime": {"enabled": false,
//                          "color": {"colorKeys": [{"color": "#FFFFFFFF", "time": 0}, ...],
//                                    "alphaKeys": [{"alpha": 1, "time": 0}, ...],
//                                    "mode": "Blend" | "Fixed"}},
//    "sizeOverLifetime": {"enabled": false, "size": {"keys": [[time, value, inTangent,
//                                                              outTangent], ...]}},
//    "rotationOverLifetime": {"enabled": false, "angularVelocity": range 45},
//    "renderer": {"material": "Assets/Game/....mat" or "", "tint": "#FFFFFFFF",
//                 "sortingOrder": 0}}
//
// Animator: states by name, each a transform clip on the object or a child below it. The
// state "Empty" always exists and plays nothing (it puts the animated transforms back); it may
// be listed, without curves, for readability.
//   {"type": "Animator", "speed": 1, "useUnscaledTime": false,
//    "states": [
//      {"name": "CrashAnimation01",
//       "length": seconds (default: the time of the last key), "loop": false,
//       "tracks": [{"path": "Body",   child path below the animator's object, "" itself
//                   "position": [[time, x, y, z], ...],    local position keys
//                   "rotation": [[time, x, y, z], ...],    local Euler angle keys, degrees
//                   "scale": [[time, x, y, z], ...]}],     keys in increasing time, joined
//                                                          by straight lines
//       "curves": [{"path": "Body", "property": "localPosition.y" (localPosition,
//                   localEulerAngles or localScale, then .x, .y or .z),
//                   "curve": {"keys": [[time, value, inTangent, outTangent], ...]}}]}]}
//   Animators with the same "states" share one controller.
namespace engine {

// Registers the types above with the ComponentRegistry, each subsystem's through its own
// content types file. Safe to call again.
void RegisterWorldContentTypes();

// The shared meshes and materials that content renderers point at live in RenderContentCache,
// the animator controllers in AnimationContentCache; this clears both at once.
class WorldContentCache {
public:
    // Frees everything, so renderers and animators still pointing here dangle: for tests, and
    // for content reloads once no object built from content is left.
    static void Clear();

private:
    WorldContentCache() = delete;
};

}  // namespace engine
