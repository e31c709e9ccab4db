#pragma once

#include "game/progression/Picture.h"

#include "engine/core/Component.h"

#include <string>

/// Describes a pet template, shown by the customisation screen.
class PetInfo : public engine::Component {
public:
    std::string name;
    PictureRef icon;
    PictureRef smallIcon;
};
