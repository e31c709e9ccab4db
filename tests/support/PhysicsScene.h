#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <vector>

namespace engine {
class CharacterJoint;
class Cloth;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

/// A jointed figure of eleven bodies (hips, chest, head, two arms and two legs of two parts each), about
/// 1.6 units tall and 3.1 mass units in all, standing with its feet at `feet`.
struct TestRagdoll {
    engine::GameObject* root = nullptr;
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::CharacterJoint*> joints;
    /// For each joint: its anchor in the connected body's local space in the rest pose.
    std::vector<engine::Vector3> restAnchors;
    /// For each joint: the joint's axes (twist, swing1, swing2) as seen from each body in the rest pose.
    std::vector<engine::Quaternion> ownFrames;
    std::vector<engine::Quaternion> connectedFrames;
};

TestRagdoll BuildTestRagdoll(const engine::Vector3& feet, int layer = 8);

/// A closed court: "Ground" and "GroundTop" 12 units apart, walls at x = ±halfWidth and z = ±0.9.
engine::GameObject* BuildTestCourt(float halfWidth = 4.5f);

/// The pieces of a match's physics: the court, two ragdolls, two balls, a hoop with a ring of static boxes,
/// three stacked trigger zones and a net of 100 vertices that collides with the ragdolls' capsules.
struct TestMatchScene {
    TestRagdoll player;
    TestRagdoll ai;
    std::vector<engine::Rigidbody*> balls;
    engine::Cloth* net = nullptr;
};

TestMatchScene BuildTestMatchScene();
