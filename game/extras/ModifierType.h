#pragma once

/// The modifiers a match can deploy; the values index every per-modifier array.
enum class ModifierType { None = 0, Glove = 1, Wind = 2, Basketball = 3, AntiGravity = 4, MovingHoop = 5 };

/// How many values ModifierType has, None included.
inline constexpr int MODIFIER_TYPE_COUNT = 6;

/// The value's own name ("AntiGravity"), or "Unknown" for a number outside the enumeration.
inline const char* GetModifierTypeName(ModifierType type) {
    switch (type) {
    case ModifierType::None:
        return "None";
    case ModifierType::Glove:
        return "Glove";
    case ModifierType::Wind:
        return "Wind";
    case ModifierType::Basketball:
        return "Basketball";
    case ModifierType::AntiGravity:
        return "AntiGravity";
    case ModifierType::MovingHoop:
        return "MovingHoop";
    }
    return "Unknown";
}
