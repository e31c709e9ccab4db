#pragma once

#include "game/progression/Picture.h"

#include "engine/core/Component.h"

#include <string>

/// Describes a hoop template on its root, for the screens that offer or unlock hoops.
class HoopInfo : public engine::Component {
public:
    std::string name;
    PictureRef icon;
    PictureRef smallIcon;
};
