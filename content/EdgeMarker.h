#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

class CourtCamera;
class Player;

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

/// A marker in a side's colour at the edge of the screen, shown while any body of that side's character
/// is out of the court's view, at the edge nearest to it.
class EdgeMarker : public engine::Component {
public:
    engine::Ref<CourtCamera> court;
    engine::Ref<Player> player;
    /// The marker that is moved and shown; hidden while every body shows.
    engine::Ref<engine::GameObject> marker;

    void LateUpdate() override;
    bool IsShown() const { return shown; }

private:
    bool shown = false;
    // The character's bodies, found again only when the hierarchy changes.
    std::vector<engine::Rigidbody*> bodies;
    engine::Transform* bodiesOf = nullptr;
    std::uint64_t bodiesVersion = 0;
};
