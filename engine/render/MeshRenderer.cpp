#include "engine/render/MeshRenderer.h"

namespace engine {

std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled() {
    return Enabled();
}

void MeshRenderer::OnEnable() {
    std::vector<MeshRenderer*>& list = Enabled();
    slot_ = static_cast<int>(list.size());
    list.push_back(this);
}

void MeshRenderer::OnDisable() {
    std::vector<MeshRenderer*>& list = Enabled();
    if (slot_ < 0) {
        return;
    }
    // Swap with the last one: thousands of road pieces come and go every minute.
    MeshRenderer* last = list.back();
    list[slot_] = last;
    last->slot_ = slot_;
    list.pop_back();
    slot_ = -1;
}

}  // namespace engine
