/*
 * Keeps one shared list of enabled lights in the order they were enabled: Sun returns the front
 * one, so disabling it promotes the next, and a light that is enabled again goes to the back.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

std::vector<Light*>& Light::Enabled() {
    static std::vector<Light*> lights;
    return lights;
}

Light* Light::Sun() {
    const std::vector<Light*>& lights = Enabled();
    return lights.empty() ? nullptr : lights.front();
}

void Light::SetShadowStrength(float strength) {
    shadowStrength_ = std::clamp(strength, 0.0f, 1.0f);
}

Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

void Light::OnEnable() {
    Enabled().push_back(this);
}

void Light::OnDisable() {
    std::vector<Light*>& lights = Enabled();
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

}  // namespace engine
