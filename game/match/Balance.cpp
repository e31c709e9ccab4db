#include "game/match/Balance.h"

#include "game/extras/ModifiersManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

void Balance::FixedUpdate() {
    auto* body = gameObject()->GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic()) {
        holding = 0.0f;
        return;
    }
    float gravity = ModifiersManager::instance ? ModifiersManager::instance->GetGravity() : 1.0f;
    Vector3 upright = gravity < 0.0f ? Vector3::down() : Vector3::up();
    // A jolt that sends the trunk up off the floor is a jump; a landing stops it instead and starts nothing.
    engine::Vector3 velocity = body->velocity();
    if ((velocity - lastVelocity).magnitude() >= jolt && Vector3::Dot(velocity, upright) >= jolt) {
        holding = holdFor;
    }
    lastVelocity = velocity;
    if (holding <= 0.0f) {
        return;
    }
    holding -= engine::Time::fixedDeltaTime();
    Vector3 up = transform()->up();
    Vector3 axis = Vector3::Cross(up, upright);
    float along = std::clamp(Vector3::Dot(up, upright), -1.0f, 1.0f);
    float tilt = std::acos(along);
    float length = axis.magnitude();
    // Upside down the turn's axis is not defined; any axis in the court's plane will do.
    Vector3 turn = length > 1e-4f ? axis / length : Vector3(0.0f, 0.0f, 1.0f);
    body->AddTorque(turn * (strength * tilt) - body->angularVelocity() * damping);
}
