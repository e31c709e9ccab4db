#pragma once

#include "game/extras/ModifierType.h"

#include "engine/core/Component.h"

/// Marks a scene piece with the modifier it belongs to; nothing in play reads it.
class Modifier : public engine::Component {
public:
    ModifierType modifierType = ModifierType::None;
};
