#pragma once

#include "game/progression/Picture.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

#include <string>

/// Describes a character template on its root: the name on its name tag, its pictures for the HUD and
/// the screens, and the parts of its skeleton the match uses.
class PlayerInfo : public engine::Component {
public:
    std::string name;
    PictureRef icon;
    PictureRef smallIcon;
    /// Root of the skeleton; every ragdoll body is on it or below it.
    engine::Ref<engine::Transform> fbxRoot;
    /// The body that receives left jumps and is held inside the court.
    engine::Ref<engine::Rigidbody> leftForceRigidbody;
    /// The body that receives right jumps: the head.
    engine::Ref<engine::Rigidbody> rightForceRigidbody;
};
