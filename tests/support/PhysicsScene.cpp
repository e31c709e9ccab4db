/*
 * Builds physics objects in code: a jointed figure from a table of bones, a court closed in by
 * boxes, and a scene that joins both with balls, a hoop and a cloth net. The figure takes two
 * passes: the first creates bones, colliders, bodies and joints in table order, the second records
 * how each joint sits in the untouched pose, as a reference for later poses. The scene builder
 * calls the other two and hands the finished figures' capsules to the net, so the net comes last.
 */
#include "tests/support/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

// One row of the figure. `parent` is an index into the same table and must name an earlier row,
// because the builder looks it up among the bones already made; -1 hangs the bone on the root
// object.
struct Bone {
    const char* name;
    int parent;
    Vector3 offset; // from the parent bone
    float mass;
    float radius;
    float length; // capsule length along the bone; 0 for the head's sphere, < 0 for the hips' box
    Vector3 boneDirection;
    float lowTwist;
    float highTwist;
    float swing1;
    float swing2;
};

// The leg rows add up to the hips' height: 0.9 - 0.08 - 0.42 - 0.4 = 0, so the shins end level
// with `feet`. Changing one of these numbers alone makes the figure float or start inside the
// ground.
const Bone BONES[] = {
    {"Hips", -1, {0, 0.9f, 0}, 0.5f, 0.1f, -1, {0, 1, 0}, 0, 0, 0, 0},
    {"Chest", 0, {0, 0.1f, 0}, 0.5f, 0.13f, 0.45f, {0, 1, 0}, -20, 20, 30, 30},
    {"Head", 1, {0, 0.5f, 0}, 0.3f, 0.12f, 0, {0, 1, 0}, -40, 40, 40, 40},
    {"UpperArmL", 1, {-0.22f, 0.42f, 0}, 0.2f, 0.05f, 0.3f, {0, -1, 0}, -60, 60, 80, 50},
    {"ForearmL", 3, {0, -0.3f, 0}, 0.15f, 0.045f, 0.28f, {0, -1, 0}, -10, 10, 70, 10},
    {"UpperArmR", 1, {0.22f, 0.42f, 0}, 0.2f, 0.05f, 0.3f, {0, -1, 0}, -60, 60, 80, 50},
    {"ForearmR", 5, {0, -0.3f, 0}, 0.15f, 0.045f, 0.28f, {0, -1, 0}, -10, 10, 70, 10},
    {"ThighL", 0, {-0.1f, -0.08f, 0}, 0.3f, 0.07f, 0.42f, {0, -1, 0}, -20, 20, 60, 30},
    {"ShinL", 7, {0, -0.42f, 0}, 0.25f, 0.06f, 0.4f, {0, -1, 0}, -5, 5, 70, 5},
    {"ThighR", 0, {0.1f, -0.08f, 0}, 0.3f, 0.07f, 0.42f, {0, -1, 0}, -20, 20, 60, 30},
    {"ShinR", 9, {0, -0.42f, 0}, 0.25f, 0.06f, 0.4f, {0, -1, 0}, -5, 5, 70, 5},
};

// The box gets a collider but no Rigidbody. The position is in world space; callers that place it
// relative to its parent pass {} and set the local position afterwards.
GameObject* StaticBox(const std::string& name, const Vector3& position, const Vector3& size,
                      Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

} // namespace

TestRagdoll BuildTestRagdoll(const Vector3& feet, int layer) {
    TestRagdoll ragdoll;
    ConstructionScope build;
    ragdoll.root = GameObject::Create("Ragdoll");
    ragdoll.root->transform()->SetPosition(feet);
    std::vector<GameObject*> made;
    for (const Bone& bone : BONES) {
        Transform* parent = bone.parent < 0 ? ragdoll.root->transform()
                                            : made[static_cast<std::size_t>(bone.parent)]->transform();
        GameObject* o = GameObject::Create(bone.name, parent);
        o->SetLayer(layer);
        o->transform()->SetLocalPosition(bone.offset);
        made.push_back(o);
        // The length picks the shape: below 0 the box, exactly 0 the sphere, otherwise a capsule.
        // The exact comparison works because the table holds a literal 0.
        if (bone.length < 0) {
            o->AddComponent<BoxCollider>()->SetSize({0.34f, 0.2f, 0.2f});
        } else if (bone.length == 0) {
            auto* head = o->AddComponent<SphereCollider>();
            head->SetRadius(bone.radius);
            head->SetCenter(bone.boneDirection * bone.radius);
        } else {
            auto* limb = o->AddComponent<CapsuleCollider>();
            limb->SetRadius(bone.radius);
            limb->SetHeight(bone.length);
            // A bone's origin is its joint, so the capsule is moved half its length along the bone
            // to begin there: a thigh of 0.42 has its centre 0.21 below its joint.
            limb->SetCenter(bone.boneDirection * (bone.length * 0.5f));
        }
        auto* body = o->AddComponent<Rigidbody>();
        body->SetMass(bone.mass);
        ragdoll.bodies.push_back(body);
        if (bone.parent >= 0) {
            auto* joint = o->AddComponent<CharacterJoint>();
            // Each bone adds one body, so a table index is also an index into `bodies`. The hips
            // have no joint, so joint i belongs to bone i + 1.
            joint->connectedBody = ragdoll.bodies[static_cast<std::size_t>(bone.parent)];
            joint->axis = bone.boneDirection;
            joint->swingAxis = Vector3::right();
            joint->lowTwistLimit = bone.lowTwist;
            joint->highTwistLimit = bone.highTwist;
            joint->swing1Limit = bone.swing1;
            joint->swing2Limit = bone.swing2;
            ragdoll.joints.push_back(joint);
        }
    }
    // This must run before the world steps, while the bones still stand as placed. The three lists
    // filled here share their index with `joints`.
    for (CharacterJoint* joint : ragdoll.joints) {
        Transform* own = joint->transform();
        Transform* connected = joint->connectedBody->transform();
        ragdoll.restAnchors.push_back(connected->InverseTransformPoint(own->TransformPoint(joint->anchor)));
        // Rest axes: twist along the joint's axis, swing1 about its swing axis.
        Vector3 x = joint->axis.normalized();
        // Takes the part along x out of the swing axis, so that both are perpendicular. These
        // bones point straight up or down, so nothing is lost; a bone along the swing axis would
        // leave a zero vector.
        Vector3 y = (joint->swingAxis - x * Vector3::Dot(joint->swingAxis, x)).normalized();
        // LookRotation maps z to its first argument and y to its second; x follows as y × z.
        Quaternion local = Quaternion::LookRotation(Vector3::Cross(x, y), y);
        ragdoll.ownFrames.push_back(local);
        // Read from the right: joint axes to own body, own body to world, world to connected body.
        ragdoll.connectedFrames.push_back(connected->rotation().Inverse() * own->rotation() * local);
    }
    return ragdoll;
}

// Each slab is 1 thick and centred half a unit beyond its inner face. With halfWidth 4.5 the right
// wall is centred at x = 5 and its face is at 4.5; the front wall at z = 1.4 has its face at 0.9.
// The extra 2 in the widths lets the slabs overlap at the corners, so no gap opens there.
GameObject* BuildTestCourt(float halfWidth) {
    ConstructionScope build;
    GameObject* court = GameObject::Create("Court");
    Transform* t = court->transform();
    StaticBox("Ground", {0, -0.5f, 0}, {2 * halfWidth + 2, 1, 4}, t);
    StaticBox("GroundTop", {0, 12.5f, 0}, {2 * halfWidth + 2, 1, 4}, t);
    StaticBox("WallLeft", {-halfWidth - 0.5f, 6, 0}, {1, 14, 4}, t);
    StaticBox("WallRight", {halfWidth + 0.5f, 6, 0}, {1, 14, 4}, t);
    StaticBox("WallBack", {0, 6, -1.4f}, {2 * halfWidth + 2, 14, 1}, t);
    StaticBox("WallFront", {0, 6, 1.4f}, {2 * halfWidth + 2, 14, 1}, t);
    return court;
}

TestMatchScene BuildTestMatchScene() {
    TestMatchScene scene;
    BuildTestCourt();
    scene.player = BuildTestRagdoll({-2.5f, 0, 0}, 8);
    scene.ai = BuildTestRagdoll({2.5f, 0, 0}, 8);
    ConstructionScope build;
    for (float x : {-1.0f, 1.0f}) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({x, 3, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.45f);
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetMass(1.5f);
        scene.balls.push_back(body);
    }
    GameObject* hoop = GameObject::Create("Hoop");
    hoop->transform()->SetPosition({0, 8, 0});
    GameObject* ring = GameObject::Create("Ring", hoop->transform());
    for (int i = 0; i < 8; ++i) {
        float angle = static_cast<float>(i) / 8.0f * 6.2831853f;
        GameObject* piece = StaticBox("RingPiece", {}, {0.35f, 0.06f, 0.06f}, ring->transform());
        piece->transform()->SetLocalPosition({std::cos(angle) * 0.6f, 0, std::sin(angle) * 0.6f});
        // Turns each piece's long side along the circle. Piece 0 at angle 0 sits on the x axis and
        // gets a yaw of 90 degrees; piece 2 at a quarter turn sits on the z axis and gets 0.
        piece->transform()->SetLocalEulerAngles({0, -angle * 57.29578f + 90.0f, 0});
    }
    for (int zone = 0; zone < 3; ++zone) {
        GameObject* trigger =
            StaticBox("Zone" + std::to_string(zone + 1), {}, {1.0f, 0.4f, 1.0f}, hoop->transform());
        // The zones' centres are 0.45 apart and each is 0.4 high, so they never overlap: local y
        // is 0.2, -0.25 and -0.7, with 0.05 between neighbours.
        trigger->transform()->SetLocalPosition({0, 0.2f - 0.45f * static_cast<float>(zone), 0});
        trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    }
    GameObject* net = GameObject::Create("Net", hoop->transform());
    scene.net = net->AddComponent<Cloth>();
    scene.net->SetMesh(ClothMesh::Net(0.6f, 0.4f, 0.9f, 10, 10));
    std::vector<CapsuleCollider*> capsules;
    for (TestRagdoll* ragdoll : {&scene.player, &scene.ai}) {
        // Only the chest and limbs are capsules, so the head's sphere and the hips' box are not in
        // the net's list.
        for (CapsuleCollider* c : ragdoll->root->GetComponentsInChildren<CapsuleCollider>()) {
            capsules.push_back(c);
        }
    }
    scene.net->SetCapsuleColliders(capsules);
    return scene;
}
