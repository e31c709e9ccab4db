#pragma once

#include "game/progression/Picture.h"

#include "engine/core/Component.h"

#include <string>

/// Describes a character template on its root: the name on its name tag and its pictures for the HUD and
/// the screens.
class PlayerInfo : public engine::Component {
public:
    std::string name;
    PictureRef icon;
    PictureRef smallIcon;
};
