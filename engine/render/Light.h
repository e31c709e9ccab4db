#pragma once

// The scene's one directional light and its ambient light.
//
//   auto* sun = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
//   sun->transform()->SetEulerAngles({50, -30, 0});   // it shines along its forward
//   engine::RenderSettings::ambientLight = engine::Color::Hex(0x8FA3BF);
//
// Without a light the scene is lit from above and in front of the default camera.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;

    /// The direction light travels in, in world space.
    Vector3 direction() const;

    /// The first enabled light of an active object, or null.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    bool listed = false;
};

/// Scene-wide look of lit materials.
struct RenderSettings {
    static inline Color ambientLight = Color(0.62f, 0.64f, 0.72f);
    /// The rim light's colour; its alpha is its strength.
    static inline Color rimLight = Color(1.0f, 0.97f, 0.92f, 0.45f);
    /// How much of the unlit side keeps its colour: 0 hard cartoon shadow, 1 no shading.
    static inline float shadowSoftness = 0.55f;
    /// Letterbox bars around the game frame.
    static inline Color letterboxColor = Color(0.05f, 0.05f, 0.08f);
    static void Reset();
};

} // namespace engine
