/*
 * Builds the objects behind the match's modifiers and effects and gives them their tuning values
 * and templates. AddMatchExtras is the way in: it sets values on the objects it is linked to,
 * makes the diamond spawner and the effects, then calls the helpers for the wind, the spirals, the
 * two balls and the flashes. Null links are skipped, and the new objects are built all the same.
 * AddBalls finds "BallBounds" by name, so that object has to be in the scene before AddMatchExtras
 * runs.
 */
#include "content/MatchExtras.h"
#include "content/ExtrasTemplates.h"
#include "content/MeshParts.h"
#include "content/SceneParts.h"
#include "content/SceneValues.h"

#include "game/extras/CameraFlashController.h"
#include "game/extras/DiamondSpawner.h"
#include "game/extras/FXManager.h"
#include "game/extras/Lit.h"
#include "game/extras/Modifier.h"
#include "game/extras/ModifiersManager.h"
#include "game/extras/Pet.h"
#include "game/extras/SpiralMaker.h"
#include "game/extras/WindMaker.h"
#include "game/match/Basketball.h"
#include "game/match/BasketballCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;
using SceneParts::Make;
namespace sv = SceneValues;

namespace {

void Tag(GameObject* object, ModifierType type) {
    object->AddComponent<Modifier>()->modifierType = type;
}

void AddWind() {
    GameObject* object = Make("WindMaker", nullptr, {0.0f, 0.0f, -0.8f});
    Tag(object, ModifierType::Wind);
    auto* wind = object->AddComponent<WindMaker>();
    wind->windObjects = ExtrasTemplates::Leaves();
    wind->delayMinMax = {sv::LEAF_DELAY_MIN, sv::LEAF_DELAY_MAX};
}

void AddSpirals() {
    GameObject* object = Make("SpiralMaker", nullptr, {0.0f, 0.0f, 0.5f});
    Tag(object, ModifierType::AntiGravity);
    object->AddComponent<SpiralMaker>()->spiral = ExtrasTemplates::Spiral();
}

// The parts carry their own colours into one mesh, which is why the material that draws it is
// plain white.
std::shared_ptr<Mesh> BallMesh() {
    MeshParts ball;
    ball.Add(Mesh::Sphere(1.0f, 28, 18), {}, Rgb(0xF28C28), {}, Vector3::one() * sv::BALL_RADIUS);
    // The seams: two great circles and two bands, drawn just above the surface.
    auto seam = Mesh::Torus(1.0f, 0.022f, 48, 4);
    float r = sv::BALL_RADIUS * 1.005f;
    ball.Add(seam, {}, Rgb(0x3E2723), {90.0f, 0.0f, 0.0f}, Vector3::one() * r);
    ball.Add(seam, {}, Rgb(0x3E2723), {0.0f, 0.0f, 90.0f}, Vector3::one() * r);
    for (float side : {-1.0f, 1.0f}) {
        float lift = side * r * 0.55f;
        // A level cut through a sphere of radius r at height lift is a circle of radius sqrt(r * r
        // - lift * lift). With lift at 0.55 r that is about 0.835 r. The y scale stays r, so the
        // bands are as thick in height as the other seams.
        float ring = std::sqrt(r * r - lift * lift);
        ball.Add(seam, {0.0f, lift, 0.0f}, Rgb(0x3E2723), {}, {ring, r, ring});
    }
    return ball.Build();
}

// The origin is at the foot: the base is 0.05 high and centred at 0.025, so it stands on y = 0.
// The pole reaches from 0.025 to 0.875 and the ring sits at 0.9, the height at which AddBalls
// centres the cup's collider.
std::shared_ptr<Mesh> HolderMesh() {
    MeshParts holder;
    holder.Add(Mesh::Cylinder(1.0f, 1.0f, 16), {0.0f, 0.025f, 0.0f}, Rgb(0x37474F), {},
               {0.35f, 0.05f, 0.35f});
    holder.Add(Mesh::Cylinder(1.0f, 1.0f, 12), {0.0f, 0.45f, 0.0f}, Rgb(0xB0BEC5), {}, {0.05f, 0.85f, 0.05f});
    holder.Add(Mesh::Torus(1.0f, 0.1f, 24, 6), {0.0f, 0.9f, 0.0f}, Rgb(0xF0544F), {}, {0.28f, 0.4f, 0.28f});
    return holder.Build();
}

void AddBalls(ModifiersManager* modifiers) {
    GameObject* object = Make("Basketball");
    Tag(object, ModifierType::Basketball);
    auto* balls = object->AddComponent<Basketball>();
    // Without "BallBounds" the balls are still built, but their bounds are left unset.
    if (GameObject* bounds = GameObject::Find("BallBounds")) {
        balls->bounds = bounds->transform();
    }

    engine::PhysicMaterial rubber;
    rubber.name = "Ball";
    rubber.bounciness = sv::BALL_BOUNCINESS;
    rubber.dynamicFriction = sv::BALL_FRICTION;
    rubber.staticFriction = sv::BALL_FRICTION;
    // Both sides share these two meshes, while each holder and ball gets a material of its own.
    auto holderMesh = HolderMesh();
    auto ballMesh = BallMesh();
    const char* holderNames[2] = {"LeftHolder", "RightHolder"};
    const char* ballNames[2] = {"Ball1", "Ball2"};
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0f : 1.0f;
        GameObject* holder =
            Make(holderNames[i], object->transform(), {side * sv::BALL_HOLDER_X, 0.18f, 0.0f});
        holder->AddComponent<engine::MeshRenderer>(holderMesh,
                                                   std::make_shared<Material>("Holder", Color::white()));
        auto* cup = holder->AddComponent<engine::BoxCollider>();
        cup->SetSize({0.5f, 0.1f, 0.5f});
        cup->SetCenter({0.0f, 0.9f, 0.0f});

        // The ball has no parent, unlike its holder, so moving the holder or the "Basketball"
        // object does not carry the ball along.
        GameObject* ball = Make(ballNames[i], nullptr, {side * sv::BALL_HOLDER_X, 1.7f, 0.0f});
        ball->AddComponent<engine::MeshRenderer>(ballMesh,
                                                 std::make_shared<Material>("Ball", Color::white()));
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->SetMass(sv::BALL_MASS);
        body->SetDrag(sv::BALL_DRAG);
        // Kinematic to begin with, so gravity and hits leave the ball where it is put until this
        // is switched off. The frozen z then keeps a moving ball in the plane of play.
        body->SetIsKinematic(true);
        body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
        auto* sphere = ball->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(sv::BALL_RADIUS);
        sphere->SetMaterial(rubber);
        ball->AddComponent<BasketballCollider>();
        (i == 0 ? balls->ball1 : balls->ball2) = ball->transform();
        (i == 0 ? balls->leftHolder : balls->rightHolder) = holder->transform();
    }
    if (modifiers) {
        modifiers->basketball = balls;
    }
}

void AddCameraFlashes() {
    GameObject* group = Make("CameraFlashes");
    // All the flashes share this material and the quad, so a change to the material shows on every
    // one of them. Additive blending only adds light, so black parts of the texture leave no mark.
    auto material = std::make_shared<Material>("Flash", Color::white(), engine::MaterialKind::Unlit);
    material->SetTexture(ExtrasTemplates::Flash());
    material->blend = engine::BlendMode::Additive;
    auto quad = Mesh::Quad(1.1f, 1.1f);
    for (int i = 0; i < sv::CAMERA_FLASH_COUNT; ++i) {
        // Spread evenly along the stands, each at its own height, so no two flashes line up.
        float x = -sv::CAMERA_FLASH_HALF_WIDTH +
                  2.0f * sv::CAMERA_FLASH_HALF_WIDTH * (i + 0.5f) / sv::CAMERA_FLASH_COUNT;
        // Steps of 0.618, wrapped into 0 to 1, give 0, 0.618, 0.236, 0.854 and so on, so
        // neighbours lie far apart in height without any random numbers.
        float y = sv::CAMERA_FLASH_MIN_Y +
                  (sv::CAMERA_FLASH_MAX_Y - sv::CAMERA_FLASH_MIN_Y) * std::fmod(i * 0.618f, 1.0f);
        GameObject* flash = Make("Flash", group->transform(), {x, y, sv::CAMERA_FLASH_DEPTH});
        flash->AddComponent<engine::MeshRenderer>(quad, material);
    }
    // Added after the flashes, so the group is complete before any callback of the controller can
    // run.
    group->AddComponent<CameraFlashController>();
}

} // namespace

void AddMatchExtras(const MatchExtrasLinks& links) {
    if (links.modifiers) {
        // The table is read by the number of the modifier type, so its entries have to stay in the
        // order of ModifierType.
        for (int i = 0; i < MODIFIER_TYPE_COUNT; ++i) {
            links.modifiers->modifiersRunningTime[static_cast<std::size_t>(i)] = sv::MODIFIER_RUNNING_TIME[i];
        }
        links.modifiers->windDirectionChangeTime = sv::WIND_DIRECTION_CHANGE_TIME;
    }

    Make("DiamondGroup");
    GameObject* managers = Make("Managers");
    auto* spawner = managers->AddComponent<DiamondSpawner>();
    spawner->diamondTemplate = ExtrasTemplates::Diamond();
    if (links.playerPet) {
        spawner->playerPet = links.playerPet->transform();
    }
    if (links.aiPet) {
        spawner->aiPet = links.aiPet->transform();
    }

    GameObject* effects = Make("FXManager");
    GameObject* particles = Make("ParticlesGroup", effects->transform());
    auto* fx = effects->AddComponent<FXManager>();
    fx->particlesGroup = particles->transform();
    fx->confettiBlast = ExtrasTemplates::ConfettiBlast();
    fx->confettiShower = ExtrasTemplates::ConfettiShower();
    fx->diamondCollected = ExtrasTemplates::DiamondBurst();

    // Both pets get the same values, including the delay, and a missing pet is passed over.
    for (Pet* pet : {links.playerPet, links.aiPet}) {
        if (pet) {
            pet->followingSpeed = sv::PET_FOLLOWING_SPEED;
            pet->roamingSpeed = sv::PET_ROAMING_SPEED;
            pet->delayTime = sv::AI_PET_DELAY;
        }
    }
    for (Lit* lit : {links.playerLit, links.aiLit}) {
        if (lit) {
            lit->frames = ExtrasTemplates::HighlightFrames(sv::HIGHLIGHT_FRAME_COUNT);
        }
    }

    AddWind();
    AddSpirals();
    AddBalls(links.modifiers);
    AddCameraFlashes();
}
