#pragma once

/// The modifiers a match can deploy; the values index every per-modifier array.
enum class ModifierType { None = 0, Glove = 1, Wind = 2, Basketball = 3, AntiGravity = 4, MovingHoop = 5 };

/// How many values ModifierType has, None included.
inline constexpr int MODIFIER_TYPE_COUNT = 6;

/// The values' own names, indexed by the value.
inline constexpr const char* MODIFIER_TYPE_NAMES[MODIFIER_TYPE_COUNT] = {
    "None", "Glove", "Wind", "Basketball", "AntiGravity", "MovingHoop"};

/// The value's own name ("AntiGravity"), or "Unknown" for a number outside the enumeration.
inline const char* GetModifierTypeName(ModifierType type) {
    int index = static_cast<int>(type);
    return index >= 0 && index < MODIFIER_TYPE_COUNT ? MODIFIER_TYPE_NAMES[index] : "Unknown";
}
