#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}

/// On each big ball: kicks the ball up off the floor "Ground" under normal gravity, and down off the
/// ceiling "GroundTop" under reversed gravity, for as long as it touches it, sideways the way it moves.
class BasketballCollider : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> ballRigidbody;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    /// The one-step force a ball gets from touching the named object at this gravity scale and horizontal
    /// velocity; zero for any other contact.
    static engine::Vector3 KickFor(const std::string& touched, float gravity, float velocityX);

private:
    void Kick(const engine::Collision& collision);
};
