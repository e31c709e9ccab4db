/*
 * Keeps one shared list of lights, joined in OnEnable and left in OnDisable, so that main() can
 * pick the first active one without searching the scene; RenderSettings::Reset puts the scene-wide
 * look back to its defaults.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
} // namespace

Vector3 Light::direction() const {
    return transform()->forward();
}

Light* Light::main() {
    for (Light* light : Lights()) {
        if (light->isActiveAndEnabled()) {
            return light;
        }
    }
    return nullptr;
}

void Light::OnEnable() {
    if (!listed) {
        Lights().push_back(this);
        listed = true;
    }
}

void Light::OnDisable() {
    if (listed) {
        std::erase(Lights(), this);
        listed = false;
    }
}

// The list holds raw pointers, so a light destroyed while still listed must take itself out.
Light::~Light() {
    if (listed) {
        std::erase(Lights(), this);
    }
}

void RenderSettings::Reset() {
    ambientLight = Color(0.62f, 0.64f, 0.72f);
    rimLight = Color(1.0f, 0.97f, 0.92f, 0.45f);
    shadowSoftness = 0.55f;
    letterboxColor = Color(0.05f, 0.05f, 0.08f);
}

} // namespace engine
