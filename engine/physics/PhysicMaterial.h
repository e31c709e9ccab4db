#pragma once

#include <string>

namespace engine {

/// How two materials' values are combined where they touch. When the two modes differ, the one later in
/// this list is used.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// Surface properties of a collider.
struct PhysicMaterial {
    std::string name;
    /// Friction while the surfaces slide.
    float dynamicFriction = 0.6f;
    /// Friction of surfaces that meet without sliding.
    float staticFriction = 0.6f;
    /// 0 keeps no speed after a hit, 1 bounces back at full speed.
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

} // namespace engine
