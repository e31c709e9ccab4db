#pragma once

/// The modifiers a match can deploy; the values index every per-modifier array.
enum class ModifierType { None = 0, Glove = 1, Wind = 2, Basketball = 3, AntiGravity = 4, MovingHoop = 5 };

/// How many values ModifierType has, None included.
inline constexpr int MODIFIER_TYPE_COUNT = 6;
