#include "content/CharacterTemplates.h"
#include "content/MeshParts.h"
#include "content/SceneValues.h"

#include "game/match/Balance.h"
#include "game/match/CharacterAnimator.h"
#include "game/match/PlayerInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace sv = SceneValues;

namespace {

enum class Side { Left = -1, Right = 1 };

// Where the bodies stand in the idle pose, in the skin's space (the floor at y = 0), worked out from the
// body sizes once.
struct Skeleton {
    Vector3 pelvis;
    Vector3 chest;
    Vector3 head;
    Vector3 upperLeg[2];
    Vector3 lowerLeg[2];
    Vector3 upperArm[2];
    Vector3 lowerArm[2];
    Quaternion armTurn[2];

    Skeleton() {
        float knee = sv::SHOE_HEIGHT + sv::LOWER_LEG_LENGTH;
        float hip = knee + sv::UPPER_LEG_LENGTH;
        pelvis = {0.0f, hip + sv::HIP_DROP, 0.0f};
        chest = pelvis + Vector3(0.0f, sv::CHEST_RISE, 0.0f);
        head = chest + Vector3(0.0f, sv::HEAD_RISE, 0.0f);
        for (int i = 0; i < 2; ++i) {
            float side = i == 0 ? -1.0f : 1.0f;
            upperLeg[i] = {side * sv::HIP_X, hip - sv::UPPER_LEG_LENGTH / 2.0f, 0.0f};
            lowerLeg[i] = {side * sv::HIP_X, knee - sv::LOWER_LEG_LENGTH / 2.0f, 0.0f};
            // A turn about z moves a hanging arm towards +x for a positive angle.
            armTurn[i] = Quaternion::Euler(0.0f, 0.0f, side * sv::ARM_SPREAD_DEGREES);
            Vector3 shoulder = chest + Vector3(side * sv::SHOULDER_X, sv::SHOULDER_RISE, 0.0f);
            Vector3 down = armTurn[i] * Vector3(0.0f, -1.0f, 0.0f);
            upperArm[i] = shoulder + down * (sv::UPPER_ARM_LENGTH / 2.0f);
            Vector3 elbow = shoulder + down * sv::UPPER_ARM_LENGTH;
            lowerArm[i] = elbow + down * (sv::LOWER_ARM_LENGTH / 2.0f);
        }
    }
};

const Skeleton& TheSkeleton() {
    static const Skeleton skeleton;
    return skeleton;
}

// The shapes every character shares, made once.
struct Shapes {
    std::shared_ptr<Mesh> sphere = Mesh::Sphere(1.0f, 24, 16);
    std::shared_ptr<Mesh> smallSphere = Mesh::Sphere(1.0f, 12, 8);
    std::shared_ptr<Mesh> cylinder = Mesh::Cylinder(1.0f, 1.0f, 18);
    std::shared_ptr<Mesh> cone = Mesh::Cone(1.0f, 1.0f, 12);
    std::shared_ptr<Mesh> cube = Mesh::Box(Vector3::one());
    std::shared_ptr<Mesh> torus = Mesh::Torus(1.0f, 0.12f, 28, 8);
};

const Shapes& TheShapes() {
    static const Shapes shapes;
    return shapes;
}

std::shared_ptr<Mesh> Capsule(float radius, float length) {
    return Mesh::Capsule(radius, length, 16, 4);
}

Color Darker(unsigned rgb, float amount) {
    Color c = Rgb(rgb) * (1.0f - amount);
    c.a = 1.0f;
    return c;
}

// The meshes of one character's bodies, in each body's own space.
struct CharacterMeshes {
    std::shared_ptr<Mesh> pelvis;
    std::shared_ptr<Mesh> chest;
    std::shared_ptr<Mesh> head;
    std::shared_ptr<Mesh> upperArm;
    std::shared_ptr<Mesh> lowerArm;
    std::shared_ptr<Mesh> upperLeg;
    std::shared_ptr<Mesh> lowerLeg;
};

// A cap of hair: a sphere set up and back from the head's centre, so it covers the crown and the back of
// the head and leaves the face clear.
void AddHairCap(MeshParts& head, const Color& hair, float r, float up = 0.25f, float back = 0.2f,
                float size = 0.95f) {
    head.Add(TheShapes().sphere, {0.0f, up * r, back * r}, hair, {}, Vector3(size, size * 0.95f, size) * r);
}

void AddHair(MeshParts& head, const CharacterStyle& style, float r) {
    const Shapes& s = TheShapes();
    Color hair = Rgb(style.hair);
    switch (style.hairStyle) {
    case HairStyle::Short:
        AddHairCap(head, hair, r);
        break;
    case HairStyle::Afro:
        AddHairCap(head, hair, r, 0.38f, 0.26f, 1.1f);
        break;
    case HairStyle::Spiky:
        AddHairCap(head, hair, r);
        for (int i = -2; i <= 2; ++i) {
            float a = 0.32f * i;
            head.Add(s.cone, {std::sin(a) * 1.0f * r, std::cos(a) * 1.0f * r + 0.12f * r, 0.12f * r}, hair,
                     {0.0f, 0.0f, -a * 57.3f}, Vector3(0.22f, 0.6f, 0.22f) * r);
        }
        break;
    case HairStyle::Ponytail:
        AddHairCap(head, hair, r);
        head.Add(s.sphere, {0.0f, 0.3f * r, 1.08f * r}, hair, {}, Vector3(0.3f, 0.3f, 0.3f) * r);
        head.Add(s.sphere, {0.0f, -0.2f * r, 1.28f * r}, hair, {25.0f, 0.0f, 0.0f},
                 Vector3(0.24f, 0.55f, 0.24f) * r);
        break;
    case HairStyle::Bald:
        break;
    case HairStyle::Mohawk:
        for (int i = 0; i < 5; ++i) {
            float a = -0.7f + 0.35f * i;
            head.Add(s.cube, {0.0f, std::cos(a) * 1.0f * r, std::sin(a) * 1.0f * r}, hair,
                     {a * 57.3f, 0.0f, 0.0f}, Vector3(0.18f, 0.5f, 0.3f) * r);
        }
        break;
    case HairStyle::Buns:
        AddHairCap(head, hair, r);
        head.Add(s.sphere, {-0.62f * r, 0.82f * r, 0.15f * r}, hair, {}, Vector3(0.36f, 0.36f, 0.36f) * r);
        head.Add(s.sphere, {0.62f * r, 0.82f * r, 0.15f * r}, hair, {}, Vector3(0.36f, 0.36f, 0.36f) * r);
        break;
    case HairStyle::Cap:
        head.Add(s.sphere, {0.0f, 0.45f * r, 0.05f * r}, hair, {}, Vector3(1.03f, 0.7f, 1.03f) * r);
        head.Add(s.cylinder, {0.0f, 0.48f * r, -0.92f * r}, hair, {8.0f, 0.0f, 0.0f},
                 Vector3(0.72f, 0.06f, 0.5f) * r);
        head.Add(s.smallSphere, {0.0f, 1.16f * r, 0.05f * r}, Rgb(style.trim), {},
                 Vector3(0.13f, 0.13f, 0.13f) * r);
        break;
    case HairStyle::Curly:
        AddHairCap(head, hair, r, 0.3f, 0.22f, 0.93f);
        for (int i = 0; i < 9; ++i) {
            float a = -1.6f + 0.4f * i;
            head.Add(s.sphere, {std::sin(a) * 0.82f * r, 0.3f * r + std::cos(a) * 0.72f * r, 0.2f * r}, hair,
                     {}, Vector3(0.3f, 0.3f, 0.3f) * r);
        }
        break;
    case HairStyle::Long:
        AddHairCap(head, hair, r, 0.22f, 0.2f, 0.98f);
        head.Add(s.sphere, {0.0f, -0.35f * r, 0.5f * r}, hair, {}, Vector3(1.0f, 0.85f, 0.65f) * r);
        break;
    }
    if (style.headband) {
        head.Add(s.torus, {0.0f, 0.5f * r, 0.0f}, Rgb(style.headbandColor), {8.0f, 0.0f, 0.0f},
                 Vector3(0.9f, 1.4f, 0.9f) * r);
    }
}

CharacterMeshes MakeMeshes(const CharacterStyle& style) {
    const Shapes& s = TheShapes();
    CharacterMeshes meshes;
    Color skin = Rgb(style.skin);
    Color jersey = Rgb(style.jersey);
    Color trim = Rgb(style.trim);
    Color shorts = Rgb(style.shorts);
    Color ink = Rgb(0x1E1A2E);
    Color white = Rgb(0xFFFFFF);

    MeshParts pelvis;
    pelvis.Add(Mesh::RoundedBox({0.68f, 0.42f, 0.5f}, 0.16f, 3), {0.0f, 0.0f, 0.0f}, shorts);
    pelvis.Add(s.cube, {0.0f, 0.2f, 0.0f}, trim, {}, {0.66f, 0.05f, 0.5f});
    meshes.pelvis = pelvis.Build();

    MeshParts chest;
    chest.Add(Mesh::RoundedBox({0.7f, 0.86f, 0.52f}, 0.22f, 4), {0.0f, 0.0f, 0.0f}, jersey);
    chest.Add(s.torus, {0.0f, 0.42f, -0.02f}, trim, {10.0f, 0.0f, 0.0f}, {0.19f, 0.5f, 0.17f});
    chest.Add(s.cube, {-0.34f, -0.02f, 0.0f}, trim, {}, {0.04f, 0.74f, 0.42f});
    chest.Add(s.cube, {0.34f, -0.02f, 0.0f}, trim, {}, {0.04f, 0.74f, 0.42f});
    chest.Add(s.cylinder, {0.0f, 0.47f, 0.0f}, skin, {}, {0.13f, 0.16f, 0.13f});
    meshes.chest = chest.Build();

    float r = sv::HEAD_RADIUS * style.headScale;
    MeshParts head;
    head.Add(s.sphere, {}, skin, {}, Vector3(1.0f, 0.97f, 0.98f) * r);
    head.Add(s.smallSphere, {-0.97f * r, -0.02f * r, 0.05f * r}, Darker(style.skin, 0.06f), {},
             Vector3(0.18f, 0.26f, 0.15f) * r);
    head.Add(s.smallSphere, {0.97f * r, -0.02f * r, 0.05f * r}, Darker(style.skin, 0.06f), {},
             Vector3(0.18f, 0.26f, 0.15f) * r);
    for (float side : {-1.0f, 1.0f}) {
        head.Add(s.sphere, {side * 0.33f * r, 0.1f * r, -0.86f * r}, white, {},
                 Vector3(0.21f, 0.25f, 0.14f) * r);
        head.Add(s.smallSphere, {side * 0.31f * r, 0.08f * r, -0.98f * r}, ink, {},
                 Vector3(0.11f, 0.13f, 0.06f) * r);
        head.Add(s.smallSphere, {side * 0.28f * r, 0.13f * r, -1.03f * r}, white, {},
                 Vector3(0.035f, 0.035f, 0.02f) * r);
        head.Add(s.cube, {side * 0.33f * r, 0.42f * r, -0.86f * r}, Darker(style.hair, 0.1f),
                 {0.0f, 0.0f, side * -8.0f}, Vector3(0.26f, 0.06f, 0.06f) * r);
        head.Add(s.smallSphere, {side * 0.58f * r, -0.25f * r, -0.74f * r}, Rgb(0xF49A9A), {},
                 Vector3(0.14f, 0.09f, 0.06f) * r);
    }
    head.Add(s.smallSphere, {0.0f, -0.08f * r, -1.0f * r}, Darker(style.skin, 0.12f), {},
             Vector3(0.12f, 0.11f, 0.1f) * r);
    // An open, startled mouth: a floppy player is always a little surprised.
    head.Add(s.smallSphere, {0.0f, -0.33f * r, -0.9f * r}, Rgb(0x7A2331), {},
             Vector3(0.2f, 0.13f, 0.08f) * r);
    head.Add(s.smallSphere, {0.0f, -0.37f * r, -0.93f * r}, Rgb(0xE8707A), {},
             Vector3(0.11f, 0.05f, 0.06f) * r);
    AddHair(head, style, r);
    meshes.head = head.Build();

    MeshParts upperArm;
    upperArm.Add(Capsule(sv::ARM_RADIUS, sv::UPPER_ARM_LENGTH), {}, skin);
    if (style.sleeves) {
        upperArm.Add(s.cylinder, {0.0f, 0.1f, 0.0f}, jersey, {}, {0.125f, 0.2f, 0.125f});
        upperArm.Add(s.sphere, {0.0f, 0.18f, 0.0f}, jersey, {}, {0.125f, 0.1f, 0.125f});
    }
    meshes.upperArm = upperArm.Build();

    MeshParts lowerArm;
    lowerArm.Add(Capsule(sv::ARM_RADIUS * 0.92f, sv::LOWER_ARM_LENGTH), {}, skin);
    lowerArm.Add(s.cylinder, {0.0f, -0.08f, 0.0f}, trim, {}, {0.105f, 0.07f, 0.105f});
    lowerArm.Add(s.sphere, {0.0f, -sv::LOWER_ARM_LENGTH / 2.0f - 0.02f, 0.0f}, skin, {},
                 Vector3::one() * sv::HAND_RADIUS);
    meshes.lowerArm = lowerArm.Build();

    MeshParts upperLeg;
    upperLeg.Add(Capsule(sv::LEG_RADIUS, sv::UPPER_LEG_LENGTH), {}, skin);
    upperLeg.Add(s.cylinder, {0.0f, 0.06f, 0.0f}, shorts, {}, {0.145f, 0.3f, 0.145f});
    meshes.upperLeg = upperLeg.Build();

    MeshParts lowerLeg;
    float half = sv::LOWER_LEG_LENGTH / 2.0f;
    lowerLeg.Add(Capsule(sv::LEG_RADIUS * 0.92f, sv::LOWER_LEG_LENGTH), {}, skin);
    lowerLeg.Add(s.cylinder, {0.0f, -0.07f, 0.0f}, Rgb(style.socks), {}, {0.12f, 0.22f, 0.12f});
    lowerLeg.Add(Mesh::RoundedBox({0.26f, 0.15f, 0.4f}, 0.07f, 2), {0.0f, -half + 0.03f, -0.06f},
                 Rgb(style.shoes));
    lowerLeg.Add(s.cube, {0.0f, -half - 0.035f, -0.06f}, white, {}, {0.27f, 0.04f, 0.41f});
    meshes.lowerLeg = lowerLeg.Build();
    return meshes;
}

const std::shared_ptr<engine::Material>& CharacterMaterial() {
    static const auto material = std::make_shared<engine::Material>("Character", Color::white());
    return material;
}

// A body of the ragdoll in the idle state: kinematic, its colliders triggers until the first jump.
engine::Rigidbody* AddBody(GameObject* object, float massShare, float angularDrag, int layer,
                           std::shared_ptr<Mesh> mesh) {
    object->SetLayer(layer);
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetMass(sv::RAGDOLL_TOTAL_MASS * massShare);
    body->SetDrag(sv::BODY_DRAG);
    body->SetAngularDrag(angularDrag);
    body->SetMaxAngularVelocity(sv::MAX_SPIN);
    body->SetContinuousCollision(true);
    body->SetIsKinematic(true);
    object->AddComponent<engine::MeshRenderer>(std::move(mesh), CharacterMaterial());
    return body;
}

template <class C> C* AddCollider(GameObject* object) {
    auto* collider = object->AddComponent<C>();
    collider->SetIsTrigger(true);
    return collider;
}

engine::CapsuleCollider* AddCapsule(GameObject* object, float radius, float length,
                                    engine::CapsuleDirection direction = engine::CapsuleDirection::Y) {
    auto* capsule = AddCollider<engine::CapsuleCollider>(object);
    capsule->SetRadius(radius);
    capsule->SetHeight(length);
    capsule->SetDirection(direction);
    return capsule;
}

// A ball joint to the parent body. The twist runs along `boneAxis`; "swing" turns in the court's plane
// (about z) and "tilt" towards the camera (about x).
void AddJoint(GameObject* object, engine::Rigidbody* parent, const Vector3& anchor, const Vector3& boneAxis,
              float swing, float tilt, float twist) {
    auto* joint = object->AddComponent<engine::CharacterJoint>();
    joint->connectedBody = parent;
    joint->anchor = anchor;
    joint->axis = boneAxis;
    joint->swingAxis = Vector3::right();
    joint->swing1Limit = tilt;
    joint->swing2Limit = swing;
    joint->lowTwistLimit = -twist;
    joint->highTwistLimit = twist;
}

GameObject* Part(const char* name, Transform* parent, const Vector3& skinPosition,
                 const Vector3& parentSkinPosition, const Quaternion& turn = Quaternion::identity()) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(skinPosition - parentSkinPosition);
    object->transform()->SetLocalRotation(turn);
    return object;
}

GameObject* BuildCharacter(Transform* parent, const std::string& name, const CharacterStyle& style,
                           const CharacterMeshes& meshes, PictureRef icon, PictureRef smallIcon) {
    const Skeleton& k = TheSkeleton();
    GameObject* root = GameObject::Create(name, parent);
    Transform* skin = root->transform();

    GameObject* pelvis = Part("Pelvis", skin, k.pelvis, {});
    engine::Rigidbody* pelvisBody =
        AddBody(pelvis, sv::PELVIS_SHARE, sv::TRUNK_ANGULAR_DRAG, sv::CHARACTER_PART_LAYER, meshes.pelvis);
    AddCapsule(pelvis, sv::PELVIS_RADIUS, sv::PELVIS_WIDTH, engine::CapsuleDirection::X);

    GameObject* chest = Part("Chest", pelvis->transform(), k.chest, k.pelvis);
    engine::Rigidbody* chestBody =
        AddBody(chest, sv::CHEST_SHARE, sv::TRUNK_ANGULAR_DRAG, sv::BASKET_BODY_LAYER, meshes.chest);
    AddCapsule(chest, sv::CHEST_RADIUS, sv::CHEST_LENGTH);
    auto* balance = chest->AddComponent<Balance>();
    balance->strength = sv::BALANCE_STRENGTH;
    balance->damping = sv::BALANCE_DAMPING;
    AddJoint(chest, pelvisBody, {0.0f, -sv::CHEST_LENGTH / 2.0f + 0.02f, 0.0f}, Vector3::up(),
             sv::SPINE_SWING, sv::SPINE_TILT, sv::SPINE_TWIST);

    GameObject* number = GameObject::Create("Number", chest->transform());
    number->transform()->SetLocalPosition({0.0f, 0.02f, -0.265f});
    auto* numberText = number->AddComponent<engine::TextMesh>();
    numberText->SetText(std::to_string(style.number));
    numberText->SetCharacterSize(0.36f);
    numberText->SetFontPixelSize(48);
    numberText->SetColor(Rgb(style.trim));

    GameObject* head = Part("Head", chest->transform(), k.head, k.chest);
    // The first child of the head points along the head's up, for the leader's highlight.
    GameObject* top = GameObject::Create("HeadTop", head->transform());
    top->transform()->SetLocalPosition({0.0f, sv::HEAD_RADIUS, 0.0f});
    engine::Rigidbody* headBody =
        AddBody(head, sv::HEAD_SHARE, sv::TRUNK_ANGULAR_DRAG, sv::CHARACTER_PART_LAYER, meshes.head);
    AddCollider<engine::SphereCollider>(head)->SetRadius(sv::HEAD_RADIUS * style.headScale);
    AddJoint(head, chestBody, {0.0f, -sv::HEAD_RISE / 2.0f, 0.0f}, Vector3::up(), sv::NECK_SWING,
             sv::NECK_TILT, sv::NECK_TWIST);

    auto* animator = root->AddComponent<CharacterAnimator>();
    animator->cyclesPerSecond = sv::IDLE_CYCLES_PER_SECOND;
    // Every bone is held, the still ones too: nothing moves a kinematic bone but the pose while idle.
    animator->AddBone(pelvis->transform(), {});
    animator->AddBone(chest->transform(), {0.0f, 0.0f, sv::IDLE_SWAY_DEGREES}, sv::IDLE_BREATH_LIFT, 0.0f);
    animator->AddBone(head->transform(), {sv::IDLE_HEAD_NOD_DEGREES, 0.0f, -sv::IDLE_SWAY_DEGREES}, 0.0f,
                      0.9f);

    static const char* ARM_NAMES[2][2] = {{"UpperArmL", "LowerArmL"}, {"UpperArmR", "LowerArmR"}};
    static const char* LEG_NAMES[2][2] = {{"UpperLegL", "LowerLegL"}, {"UpperLegR", "LowerLegR"}};
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0f : 1.0f;
        GameObject* upperArm =
            Part(ARM_NAMES[i][0], chest->transform(), k.upperArm[i], k.chest, k.armTurn[i]);
        engine::Rigidbody* upperArmBody = AddBody(upperArm, sv::UPPER_ARM_SHARE, sv::LIMB_ANGULAR_DRAG,
                                                  sv::CHARACTER_PART_LAYER, meshes.upperArm);
        AddCapsule(upperArm, sv::ARM_RADIUS, sv::UPPER_ARM_LENGTH);
        AddJoint(upperArm, chestBody, {0.0f, sv::UPPER_ARM_LENGTH / 2.0f, 0.0f}, Vector3::down(),
                 sv::SHOULDER_SWING, sv::SHOULDER_TILT, sv::SHOULDER_TWIST);

        GameObject* lowerArm = Part(ARM_NAMES[i][1], upperArm->transform(), k.lowerArm[i], k.upperArm[i]);
        lowerArm->transform()->SetLocalPosition(k.armTurn[i].Inverse() * (k.lowerArm[i] - k.upperArm[i]));
        AddBody(lowerArm, sv::LOWER_ARM_SHARE, sv::LIMB_ANGULAR_DRAG, sv::CHARACTER_PART_LAYER,
                meshes.lowerArm);
        AddCapsule(lowerArm, sv::ARM_RADIUS * 0.92f, sv::LOWER_ARM_LENGTH);
        auto* hand = AddCollider<engine::SphereCollider>(lowerArm);
        hand->SetRadius(sv::HAND_RADIUS);
        hand->SetCenter({0.0f, -sv::LOWER_ARM_LENGTH / 2.0f - 0.02f, 0.0f});
        AddJoint(lowerArm, upperArmBody, {0.0f, sv::LOWER_ARM_LENGTH / 2.0f, 0.0f}, Vector3::down(),
                 sv::ELBOW_SWING, sv::ELBOW_TILT, sv::LIMB_TWIST);
        animator->AddBone(upperArm->transform(), {0.0f, 0.0f, side * sv::IDLE_ARM_SWING_DEGREES}, 0.0f, 0.4f);
        animator->AddBone(lowerArm->transform(), {0.0f, 0.0f, side * sv::IDLE_ARM_SWING_DEGREES * 0.6f}, 0.0f,
                          0.8f);

        GameObject* upperLeg = Part(LEG_NAMES[i][0], pelvis->transform(), k.upperLeg[i], k.pelvis);
        engine::Rigidbody* upperLegBody = AddBody(upperLeg, sv::UPPER_LEG_SHARE, sv::LIMB_ANGULAR_DRAG,
                                                  sv::CHARACTER_PART_LAYER, meshes.upperLeg);
        AddCapsule(upperLeg, sv::LEG_RADIUS, sv::UPPER_LEG_LENGTH);
        AddJoint(upperLeg, pelvisBody, {0.0f, sv::UPPER_LEG_LENGTH / 2.0f, 0.0f}, Vector3::down(),
                 sv::HIP_SWING, sv::HIP_TILT, sv::HIP_TWIST);

        animator->AddBone(upperLeg->transform(), {});

        GameObject* lowerLeg = Part(LEG_NAMES[i][1], upperLeg->transform(), k.lowerLeg[i], k.upperLeg[i]);
        animator->AddBone(lowerLeg->transform(), {});
        AddBody(lowerLeg, sv::LOWER_LEG_SHARE, sv::LIMB_ANGULAR_DRAG, sv::CHARACTER_PART_LAYER,
                meshes.lowerLeg);
        AddCapsule(lowerLeg, sv::LEG_RADIUS * 0.92f, sv::LOWER_LEG_LENGTH);
        AddJoint(lowerLeg, upperLegBody, {0.0f, sv::LOWER_LEG_LENGTH / 2.0f, 0.0f}, Vector3::down(),
                 sv::KNEE_SWING, sv::KNEE_TILT, sv::LIMB_TWIST);
    }

    auto* info = root->AddComponent<PlayerInfo>();
    info->name = name;
    info->icon = std::move(icon);
    info->smallIcon = std::move(smallIcon);
    info->fbxRoot = pelvis->transform();
    info->leftForceRigidbody = pelvisBody;
    info->rightForceRigidbody = headBody;
    return root;
}

} // namespace

engine::Prefab MakeCharacterPrefab(const std::string& name, const CharacterStyle& style, PictureRef icon,
                                   PictureRef smallIcon) {
    // The meshes of a character are made the first time it is dressed and shared by every copy after.
    return engine::Prefab(name, [name, style, icon, smallIcon](Transform* parent) {
        static std::map<std::string, std::shared_ptr<CharacterMeshes>> made;
        std::shared_ptr<CharacterMeshes>& entry = made[name];
        if (!entry) {
            entry = std::make_shared<CharacterMeshes>(MakeMeshes(style));
        }
        return BuildCharacter(parent, name, style, *entry, icon, smallIcon);
    });
}
