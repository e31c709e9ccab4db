/*
 * Moves two physics balls through a cycle of frozen, released, in play and fading. Activate and
 * Deactivate each start a routine under the one name "BallActivation", so the later call replaces
 * whatever the earlier one was doing. The routines set ballActivated and ballInPlayArea, and
 * Update reads them each frame to decide between holding the balls still, leaving them to physics
 * and adding wind. PlaceBallsOnSides is the common resting state, reached from Start and at the
 * end of a fade.
 */
#include "game/match/Basketball.h"

#include "game/extras/ModifiersManager.h"
#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;

namespace {

engine::Material* OwnMaterial(engine::Transform* ball) {
    if (!ball) {
        return nullptr;
    }
    auto* renderer = ball->gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    return renderer ? renderer->material() : nullptr;
}

void SetColor(engine::Material* material, float alpha) {
    if (material) {
        material->SetColor({1.0f, 1.0f, 1.0f, alpha});
    }
}

} // namespace

void Basketball::Start() {
    if (ball1) {
        ball1Rigidbody = ball1->gameObject()->GetComponent<engine::Rigidbody>();
    }
    if (ball2) {
        ball2Rigidbody = ball2->gameObject()->GetComponent<engine::Rigidbody>();
    }
    ball1Material = OwnMaterial(ball1.get());
    ball2Material = OwnMaterial(ball2.get());

    // The ratio is height over width and comes from GameplayManager::Start, so that has to run
    // first. A 1080 by 2400 screen gives 2.22 and a width of 6.5; between 1.6 and 2.0 the scene's
    // own scale stays.
    if (bounds) {
        float aspect = GameplayManager::aspectRatio;
        if (aspect > 2.0f) {
            bounds->SetLocalScale({6.5f, 24.0f, 1.8f});
        } else if (aspect < 1.6f) {
            bounds->SetLocalScale({9.8f, 24.0f, 1.8f});
        }
        // Taken after the screen's adjustment and before PlaceBallsOnSides doubles the width, so
        // it holds the court's size.
        initialBoundsScale = bounds->localScale();
    }
    ballActivated = false;
    ballInPlayArea = false;
    PlaceBallsOnSides();
}

void Basketball::PlaceBallsOnSides() {
    ballActivated = false;
    ballInPlayArea = false;
    for (const auto& holder : {leftHolder, rightHolder}) {
        if (holder) {
            holder->gameObject()->SetActive(true);
        }
    }
    // Worked out from the stored scale, not the current one, so repeated calls do not widen the
    // box further: 6.5 gives 13 each time.
    if (bounds) {
        bounds->SetLocalScale({2.0f * initialBoundsScale.x, initialBoundsScale.y, initialBoundsScale.z});
    }
    // One random draw sets both heights, so one holder is at 0.18 and the other at 0.42.
    bool leftLow = engine::Random::value() > 0.5f;
    if (leftHolder) {
        Vector3 p = leftHolder->localPosition();
        leftHolder->SetLocalPosition({p.x, leftLow ? 0.18f : 0.42f, p.z});
    }
    if (rightHolder) {
        Vector3 p = rightHolder->localPosition();
        rightHolder->SetLocalPosition({p.x, leftLow ? 0.42f : 0.18f, p.z});
    }
    // The balls are placed after the holders have moved, since they take the holders' new world
    // positions.
    if (ball1 && leftHolder) {
        ball1->SetPosition(leftHolder->position() + Vector3(0.0f, 1.5f, 0.0f));
    }
    if (ball2 && rightHolder) {
        ball2->SetPosition(rightHolder->position() + Vector3(0.0f, 1.5f, 0.0f));
    }
    for (const auto& body : {ball1Rigidbody, ball2Rigidbody}) {
        if (body) {
            body->SetIsKinematic(true);
        }
    }
    SetColor(ball1Material, 1.0f);
    SetColor(ball2Material, 1.0f);
}

void Basketball::Activate() {
    StopRoutine("BallActivation");
    StartRoutine("BallActivation", ActivateRoutine());
}

void Basketball::Deactivate() {
    StopRoutine("BallActivation");
    StartRoutine("BallActivation", DeactivateRoutine());
}

// Release is spread over frames: the bodies leave the kinematic state, are woken a frame later and
// get their upward push a frame after that.
engine::Routine Basketball::ActivateRoutine() {
    for (const auto& body : {ball1Rigidbody, ball2Rigidbody}) {
        if (body) {
            body->SetIsKinematic(false);
        }
    }
    co_await engine::WaitForEndOfFrame{};
    for (const auto& body : {ball1Rigidbody, ball2Rigidbody}) {
        if (body) {
            body->WakeUp();
        }
    }
    co_await engine::WaitForEndOfFrame{};
    for (const auto& body : {ball1Rigidbody, ball2Rigidbody}) {
        if (body) {
            body->AddForce({0.0f, 10.0f, 0.0f}, engine::ForceMode::Force);
        }
    }
    // Set in the same step as the push, because Update clears the velocities for as long as this
    // is false.
    ballActivated = true;
    ballInPlayArea = false;
    co_await engine::WaitForSeconds{0.5f};

    Vector3 wide{2.0f * initialBoundsScale.x, initialBoundsScale.y, initialBoundsScale.z};
    float t = 0.0f;
    // Time is added unscaled by any factor, so narrowing takes one second; halfway through, a
    // court 6.5 wide has a box 9.75 wide.
    while (t < 1.0f) {
        if (bounds) {
            bounds->SetLocalScale(Vector3::Lerp(wide, initialBoundsScale, t));
        }
        t += engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    // The last step of the lerp stops short of the court's width by up to a frame's share.
    if (bounds) {
        bounds->SetLocalScale(initialBoundsScale);
    }
    for (const auto& holder : {leftHolder, rightHolder}) {
        if (holder) {
            holder->gameObject()->SetActive(false);
        }
    }
    for (const auto& body : {ball1Rigidbody, ball2Rigidbody}) {
        if (body) {
            // The sign points each ball at x = 0: one at x = 3 is pushed left, one at x = -3
            // right.
            float towardsMiddle = body->position().x > 0.0f ? -10000.0f : 10000.0f;
            body->AddForce({towardsMiddle, 0.0f, 0.0f}, engine::ForceMode::Force);
        }
    }
    co_await engine::WaitForSeconds{0.5f};
    // Lets Update apply wind, which is held back until half a second after the shove.
    ballInPlayArea = true;
}

// Alpha falls from 1 to 0 in one second while the balls stay under physics. PlaceBallsOnSides then
// freezes them, moves them and makes them opaque again.
engine::Routine Basketball::DeactivateRoutine() {
    float t = 1.0f;
    while (t > 0.0f) {
        SetColor(ball1Material, t);
        SetColor(ball2Material, t);
        t -= engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    PlaceBallsOnSides();
}

void Basketball::Update() {
    if (!ballActivated) {
        for (const auto& body : {ball1Rigidbody, ball2Rigidbody}) {
            if (body) {
                body->SetVelocity({});
            }
        }
        return;
    }
    if (ballInPlayArea && ModifiersManager::instance) {
        Vector3 push = ModifiersManager::instance->GetWindDirection() * 2500.0f;
        // Only the horizontal part decides whether there is wind; a direction of (1, 0, 0) pushes
        // each ball with 2500.
        if (push.x != 0.0f) {
            for (const auto& body : {ball1Rigidbody, ball2Rigidbody}) {
                if (body) {
                    body->AddForce(push, engine::ForceMode::Force);
                }
            }
        }
    }
}
