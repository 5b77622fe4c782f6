#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {

class Material;
class Mesh;

// Draws a mesh with a material at its object's transform. Neither is owned: meshes and
// materials are shared between renderers, and renderers sharing both are drawn in one
// instanced call. Without a mesh nothing is drawn; without a material the renderer's
// default (lit white) is used.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(Mesh* mesh, Material* material) : mesh_(mesh), material_(material) {}

    // Every renderer that is enabled on an active object, in no particular order.
    static const std::vector<MeshRenderer*>& AllEnabled();

    Mesh* SharedMesh() const { return mesh_; }
    void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
    Material* SharedMaterial() const { return material_; }
    void SetSharedMaterial(Material* material) { material_ = material; }
    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<MeshRenderer*>& Enabled();

    Mesh* mesh_ = nullptr;
    Material* material_ = nullptr;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    // Position in Enabled() while enabled, for removal without a search.
    int slot_ = -1;
};

}  // namespace engine
