/*
 * Builds the match scene in code, from the menus and camera to the court, hoop, characters, pets
 * and the manager that runs the match. AddMatchObjects calls the helpers in turn, keeps the
 * pointers they return and hands them to GameplayManager, the pets' shadows and the match extras.
 * What is drawn and what is solid are mostly separate objects: AddCourt makes the look,
 * AddSolidCourt the colliders, and the two have to agree on the floor's and ceiling's heights.
 * Some objects are found by name, so they must be made before the step that looks for them.
 */
#include "content/MatchScene.h"
#include "content/ArenaCrowd.h"
#include "content/ArtTextures.h"
#include "content/BasketMoment.h"
#include "content/CourtCamera.h"
#include "content/EdgeMarker.h"
#include "content/MatchExtras.h"
#include "content/MeshParts.h"
#include "content/ProgressionObjects.h"
#include "content/SceneValues.h"
#include "content/screens/Screens.h"

#include "game/extras/Glove.h"
#include "game/extras/GloveCollider.h"
#include "game/extras/Lit.h"
#include "game/extras/ModifiersManager.h"
#include "game/extras/Pet.h"
#include "game/extras/Shadow.h"
#include "game/match/AIController.h"
#include "game/match/CharacterType.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopCollider.h"
#include "game/match/HoopController.h"
#include "game/match/HoopRingCollider.h"
#include "game/match/InputController.h"
#include "game/match/Player.h"
#include "game/match/VisualHoopController.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/BaseMenu.h"
#include "game/screens/DisplayComponents.h"
#include "game/screens/MenuController.h"
#include "game/screens/SetEnvironment.h"
#include "game/util/StartOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <memory>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;
namespace sv = SceneValues;

namespace {

// Managers that others reach through their instance start before those others, after the stored state.

GameObject* Make(const char* name, Transform* parent = nullptr, const Vector3& position = {}) {
    GameObject* object = GameObject::Create(name, parent);
    // The position is relative to the parent, so under a scaled parent it is counted in the
    // parent's units.
    object->transform()->SetLocalPosition(position);
    return object;
}

engine::MeshRenderer* Draw(GameObject* object, std::shared_ptr<Mesh> mesh,
                           std::shared_ptr<Material> material) {
    return object->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

std::shared_ptr<Material> Lit(const char* name, const Color& color) {
    return std::make_shared<Material>(name, color);
}

std::shared_ptr<Material> Unlit(const char* name, const Color& color) {
    return std::make_shared<Material>(name, color, engine::MaterialKind::Unlit);
}

engine::PhysicMaterial CourtMaterial() {
    engine::PhysicMaterial court;
    court.name = "Court";
    court.dynamicFriction = sv::COURT_FRICTION;
    court.staticFriction = sv::COURT_FRICTION;
    court.bounciness = sv::COURT_BOUNCINESS;
    return court;
}

engine::PhysicMaterial RagdollMaterial() {
    engine::PhysicMaterial ragdoll;
    ragdoll.name = "Ragdoll";
    ragdoll.dynamicFriction = sv::RAGDOLL_FRICTION;
    ragdoll.staticFriction = sv::RAGDOLL_FRICTION;
    ragdoll.bounciness = sv::RAGDOLL_BOUNCINESS;
    return ragdoll;
}

// Size and center are local to the object, so a scaled parent stretches them as well. Each box
// gets the court's friction and bounce, which makes this the helper for floors and walls, not for
// triggers.
engine::BoxCollider* AddBox(GameObject* object, const Vector3& size, const Vector3& center = {}) {
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetMaterial(CourtMaterial());
    return box;
}

// The five arena looks: floor, back wall, boards and backdrop of each environment type.
struct EnvironmentLook {
    // Colours are written as 0xRRGGBB. The floor and seam colours go together into the plank
    // texture, and board and boardAccent into the texture of the boards.
    unsigned floor;
    unsigned seam;
    unsigned wall;
    unsigned board;
    unsigned boardAccent;
    /// The seats of the stands, and the court's lines, which stand out from the floor.
    unsigned stands;
    unsigned lines;
    /// The light on the crowd: dimmer at night.
    unsigned crowd;
};

// The order counts: AddCourt walks this table to fill the lists of materials, backdrops and crowd
// looks, so one index means the same environment in all of them. A new row also needs the array's
// size and the loop over five looks in AddCourt changed.
const EnvironmentLook LOOKS[5] = {
    {0xF2C48D, 0xD9A066, 0x5C6BC0, 0xFFFFFF, 0xF0544F, 0x4A3F8C, 0xFFFFFF, 0xFFFFFF},
    {0xE9B774, 0xC98E4A, 0x26A69A, 0x1D3557, 0xFFD166, 0x1D3557, 0xFFFFFF, 0xFFFFFF},
    {0xF6D7A7, 0xD8AE73, 0xFF8A65, 0xFFF3E0, 0x2A9D8F, 0x2A7F74, 0xE76F51, 0xFFFFFF},
    {0xB07D5B, 0x8A5A3C, 0x3949AB, 0x22223B, 0x00E5FF, 0x1C1A3A, 0x7FF4FF, 0x9C98C8},
    {0xDDE7F0, 0xB4C6D8, 0x90A4AE, 0xE3F2FD, 0x1E88E5, 0x54708C, 0x1E5AA8, 0xF2F6FF},
};

// Makes what is seen of the arena and adds no colliders. The materials of all five looks are built
// up front and handed to SetEnvironment together with the objects that wear them, so a change of
// look needs no new textures.
void AddCourt() {
    GameObject* environment = Make("Enviornment");
    auto* look = environment->AddComponent<SetEnvironment>();
    Transform* env = environment->transform();

    // The floor that is drawn; the one that is solid is "Ground".
    GameObject* floor = Make("Floor", env, {0.0f, -0.3f, -1.0f});
    // No material is given here, nor for the back wall and boards: SetEnvironment receives these
    // objects and their materials further down. The box is 0.6 high and centred at -0.3, so its
    // top lies at y = 0, level with the solid "Ground".
    Draw(floor, Mesh::Box({18.0f, 0.6f, 13.0f}), nullptr);
    // Lifted slightly off the floor, because surfaces at the same depth would flicker through each
    // other.
    GameObject* paint = Make("CourtLines", env, {0.0f, 0.004f, 0.6f});
    MeshParts lines;
    Color chalk = Color(1.0f, 1.0f, 1.0f, 1.0f);
    auto strip = Mesh::Box(Vector3::one());
    // Scaled to 0.45 in depth, the circle becomes an ellipse reaching 1.4 to each side but only
    // 0.63 to the front and back.
    lines.Add(Mesh::Torus(1.4f, 0.035f, 48, 4), {0.0f, 0.0f, 0.0f}, chalk, {}, {1.0f, 0.5f, 0.45f});
    lines.Add(strip, {-2.6f, 0.0f, 0.0f}, chalk, {}, {0.07f, 0.01f, 2.2f});
    lines.Add(strip, {2.6f, 0.0f, 0.0f}, chalk, {}, {0.07f, 0.01f, 2.2f});
    // The side lines stand 5.2 apart, centre to centre; one line's width of 0.07 on top makes 5.27
    // and closes the corners. Their length of 2.2 ends at z = -1.1, where this line lies.
    lines.Add(strip, {0.0f, 0.0f, -1.1f}, chalk, {}, {5.27f, 0.01f, 0.07f});
    auto linesMaterial = Unlit("Lines", Color(1.0f, 1.0f, 1.0f, 0.85f));
    Draw(paint, lines.Build(), linesMaterial);

    GameObject* wall = Make("BackWall", env, {0.0f, 3.2f, 4.0f});
    Draw(wall, Mesh::Box({16.0f, 6.4f, 0.3f}), nullptr);

    GameObject* boards = Make("Boards", env);
    GameObject* leftBoards = Make("LeftBoards", boards->transform());
    GameObject* rightBoards = Make("RightBoards", boards->transform());
    // The two runs of boards overlap a little in the middle, the right one just behind, so no gap shows.
    GameObject* leftBoard = Make("LeftBoard", leftBoards->transform(), {-4.0f, 0.45f, 3.3f});
    // At 8.2 wide, the left board ends at x = 0.1 and this one begins at -0.1. The 0.03 in depth
    // keeps their overlapping faces out of one plane, where they would flicker.
    GameObject* rightBoard = Make("RightBoard", rightBoards->transform(), {4.0f, 0.45f, 3.33f});
    for (GameObject* board : {leftBoard, rightBoard}) {
        Draw(board, Mesh::RoundedBox({8.2f, 0.9f, 0.25f}, 0.08f, 2), nullptr);
    }

    GameObject* backdrop = Make("Backdrop", env, {0.0f, 12.0f, 14.0f});
    auto* backdropRenderer = Draw(backdrop, Mesh::Quad(34.0f, 32.0f), Unlit("Backdrop", Color::white()));

    // The top of the arena: strings of pennants, lowered on tall screens.
    GameObject* top = Make("EnvTop", env, {0.0f, 0.0f, 0.0f});
    GameObject* flags = Make("Flags", top->transform(), {0.0f, 12.9f, 3.0f});
    MeshParts pennants;
    Color colours[5] = {Rgb(0xFF5A5F), Rgb(0xFFD23F), Rgb(0x3BCEAC), Rgb(0x7B6CF6), Rgb(0xFF9ECD)};
    auto pennant = Mesh::Cone(1.0f, 1.0f, 3);
    for (int i = 0; i < 15; ++i) {
        float x = -7.0f + i;
        // The cosine is 1 in the middle and 0 at x = -7 and 7, so the middle pennant hangs 0.35
        // lower than the outermost two. The half turn about z then points each cone downwards.
        float sag = -0.35f * std::cos((x / 7.0f) * engine::Mathf::PI / 2.0f);
        pennants.Add(pennant, {x, sag - 0.3f, 0.0f}, colours[i % 5], {0.0f, 0.0f, 180.0f},
                     {0.32f, 0.55f, 0.05f});
    }
    // The quarter turn about z lays the cylinder's long axis, scaled to 15, along x as the string.
    pennants.Add(Mesh::Cylinder(1.0f, 1.0f, 6), {0.0f, -0.05f, 0.0f}, Rgb(0xEEEEEE), {0.0f, 0.0f, 90.0f},
                 {0.02f, 15.0f, 0.02f});
    Draw(flags, pennants.Build(), Lit("Pennants", Color::white()));

    // The stands above the back wall: tiers of seats and rows of the crowd that sway, each row further
    // back and higher up.
    GameObject* stands = Make("Stands", env, {0.0f, 0.0f, 0.0f});
    auto standsMaterial = Lit("Stands", Color::white());
    standsMaterial->rim = 0.0f;
    MeshParts tiers;
    for (int i = 0; i < 4; ++i) {
        // Greys from 1.0 down to 0.82 darken the higher tiers. They hold no hue, so the colour of
        // the stands can come from the material, which ArenaCrowd is given below.
        float shade = 1.0f - 0.06f * i;
        tiers.Add(Mesh::Box(Vector3::one()), {0.0f, 5.9f + 0.7f * i, 4.6f + 0.8f * i},
                  Color(shade, shade, shade), {}, {30.0f, 0.5f, 0.8f});
    }
    tiers.Add(Mesh::Box(Vector3::one()), {0.0f, 8.6f, 8.0f}, Color(0.7f, 0.7f, 0.7f), {},
              {30.0f, 1.2f, 0.4f});
    Draw(stands, tiers.Build(), standsMaterial);
    auto* crowd = stands->AddComponent<ArenaCrowd>();
    // The rows' materials are copies of this one, each with its own row of people.
    auto crowdMaterial = Unlit("Crowd", Color::white());
    crowdMaterial->textureScale = {3.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        // Nearer rows are drawn after the further ones.
        int row = 2 - i;
        // Each row is shifted 0.6 sideways as well, so the people do not stand in columns. The
        // resting place also goes to ArenaCrowd, which therefore need not read it back from a
        // transform that sways.
        Vector3 rest{0.6f * row, 6.4f + 0.75f * row, 4.95f + 0.8f * row};
        GameObject* people = Make("CrowdRow", stands->transform(), rest);
        auto material = std::make_shared<Material>(*crowdMaterial);
        material->SetTexture(ArtTextures::Crowd(row + 1));
        // The furthest row, 2, gets queue 0 and the nearest, 0, gets queue 2.
        material->renderQueue = i;
        Draw(people, Mesh::Quad(30.0f, 1.6f), material);
        crowd->rows.push_back({people->transform(), rest, 1.7f * row});
        crowd->crowdMaterials.push_back(material);
    }
    crowd->environment = look;
    crowd->standsMaterial = standsMaterial;
    crowd->linesMaterial = linesMaterial;
    for (const EnvironmentLook& l : LOOKS) {
        crowd->looks.push_back({Rgb(l.stands), Rgb(l.lines), Rgb(l.floor), Rgb(l.crowd)});
    }

    // The ceiling: a lit truss across the arena whose underside is the floor under reversed gravity.
    GameObject* ceiling = Make("Ceiling", env, {0.0f, sv::CEILING_HEIGHT, 0.0f});
    MeshParts truss;
    Color steel = Rgb(0x3A3F58);
    Color chord = Rgb(0x59607E);
    // The beam is 0.34 high and centred at 0.17, so its underside is at the object's origin,
    // exactly CEILING_HEIGHT. The solid "GroundTop" has its lower face at the same height, so
    // bodies rest against what is drawn.
    truss.Add(Mesh::RoundedBox({17.0f, 0.34f, 1.9f}, 0.08f, 2), {0.0f, 0.17f, 0.0f}, chord);
    truss.Add(Mesh::Box(Vector3::one()), {0.0f, 0.9f, 0.0f}, steel, {}, {17.0f, 0.12f, 1.5f});
    // Each step adds two braces that lean together and meet at the top above x. Their feet spread
    // about half a unit to each side, next to the feet of the neighbouring pairs, so the row reads
    // as one zigzag.
    for (int i = 0; i < 17; ++i) {
        float x = -8.0f + i;
        truss.Add(Mesh::Box(Vector3::one()), {x + 0.25f, 0.6f, -0.95f}, steel, {0.0f, 0.0f, 45.0f},
                  {0.09f, 0.75f, 0.06f});
        truss.Add(Mesh::Box(Vector3::one()), {x - 0.25f, 0.6f, -0.95f}, steel, {0.0f, 0.0f, -45.0f},
                  {0.09f, 0.75f, 0.06f});
    }
    for (int i = 0; i < 6; ++i) {
        float x = -5.0f + 2.0f * i;
        truss.Add(Mesh::Cylinder(1.0f, 1.0f, 16), {x, -0.02f, -0.5f}, Rgb(0x22263A), {},
                  {0.26f, 0.12f, 0.26f});
        // The dark housing above ends at -0.08. This bright disc, 0.01 thick and centred at
        // -0.085, sits right under it and shows from below as the lamp.
        truss.Add(Mesh::Cylinder(1.0f, 1.0f, 16), {x, -0.085f, -0.5f}, Rgb(0xFFF3C4), {},
                  {0.2f, 0.01f, 0.2f});
    }
    Draw(ceiling, truss.Build(), Lit("Ceiling", Color::white()));

    look->flags = flags->transform();
    look->leftBoardGroup = leftBoards->transform();
    look->rightBoardGroup = rightBoards->transform();
    look->boardObjects = {leftBoard, rightBoard};
    look->floorObjects = {floor};
    look->wallObjects = {wall};
    look->bgRenderer = backdropRenderer;
    // Each pass adds one entry to every list, which keeps the floor, wall, board and backdrop of a
    // look at the same index.
    for (int i = 0; i < 5; ++i) {
        const EnvironmentLook& l = LOOKS[i];
        auto floorMaterial = Lit("Floor", Color::white());
        floorMaterial->SetTexture(ArtTextures::Planks(Rgb(l.floor), Rgb(l.seam)));
        floorMaterial->textureScale = {5.0f, 4.0f};
        floorMaterial->rim = 0.0f;
        look->floorMaterials.push_back(floorMaterial);
        auto wallMaterial = Lit("Wall", Color::white());
        wallMaterial->SetTexture(ArtTextures::WallPanels(Rgb(l.wall)));
        wallMaterial->textureScale = {4.0f, 1.0f};
        wallMaterial->rim = 0.2f;
        look->wallMaterials.push_back(wallMaterial);
        auto boardMaterial = Lit("Board", Color::white());
        boardMaterial->SetTexture(ArtTextures::Boards(Rgb(l.board), Rgb(l.boardAccent)));
        boardMaterial->textureScale = {2.0f, 1.0f};
        look->boardMaterials.push_back(boardMaterial);
        look->bgImages.push_back(ArtTextures::Backdrop(i + 1));
    }
    // Comes last, when the lists hold all five looks and the objects to dress are known.
    look->SetEnvType(1);
}

// The solid court: the floor "Ground", the ceiling "GroundTop" that is the floor under reversed gravity,
// and the walls that keep the balls (and the bodies) in.
void AddSolidCourt() {
    GameObject* ground = Make("Ground");
    // Two units high and centred one unit down, so the upper face is at y = 0. The ceiling mirrors
    // this: centred one unit up, its lower face is at CEILING_HEIGHT. The thickness lies on the
    // far side of each surface and can change without moving it, if the centre follows.
    AddBox(ground, {40.0f, 2.0f, 12.0f}, {0.0f, -1.0f, 0.0f});
    GameObject* ceiling = Make("GroundTop", nullptr, {0.0f, sv::CEILING_HEIGHT, 0.0f});
    AddBox(ceiling, {40.0f, 2.0f, 12.0f}, {0.0f, 1.0f, 0.0f});

    GameObject* walls = Make("BallBounds");
    // The scale turns a unit box into the real size, and the walls below are placed in that box.
    // WallLeft is centred at -0.75 and 0.5 thick, so its inner face is at -0.5. If the x scale
    // were 10, that face would stand 5 units from the middle. Thickness grows outwards and takes
    // no room from the play area.
    walls->transform()->SetLocalScale(sv::BALL_BOUNDS_SCALE);
    Transform* w = walls->transform();
    const float thick = 0.5f;
    AddBox(Make("WallLeft", w, {-0.5f - thick / 2.0f, 0.25f, 0.0f}), {thick, 0.5f, 1.0f});
    AddBox(Make("WallRight", w, {0.5f + thick / 2.0f, 0.25f, 0.0f}), {thick, 0.5f, 1.0f});
    AddBox(Make("WallFront", w, {0.0f, 0.25f, -0.5f - thick / 2.0f}), {1.0f, 0.5f, thick});
    AddBox(Make("WallBack", w, {0.0f, 0.25f, 0.5f + thick / 2.0f}), {1.0f, 0.5f, thick});

    GameObject* bounds = Make("Bounds");
    bounds->transform()->SetLocalScale(sv::BOUNDS_SCALE);
    // The sides of the court: walls at the play area's faces that only the characters meet, so a body
    // held at the side stays on the court while the big balls roll in from beyond.
    Transform* area = bounds->transform();
    const float side = 0.08f;
    // Centred at -0.54 and 0.54 with a width of 0.08, the walls have their inner faces at exactly
    // -0.5 and 0.5. As children of "Bounds" they follow when its scale changes.
    for (float x : {-0.5f - side / 2.0f, 0.5f + side / 2.0f}) {
        GameObject* wall = Make(x < 0.0f ? "CourtSideLeft" : "CourtSideRight", area, {x, 0.25f, 0.0f});
        wall->SetLayer(sv::COURT_SIDE_LAYER);
        AddBox(wall, {side, 0.5f, 3.0f});
    }
    // Goes through all 32 layers and writes both answers, so a pair that should collide is
    // switched back on even if it had been ignored before.
    for (int layer = 0; layer < 32; ++layer) {
        bool character = layer == sv::BASKET_BODY_LAYER || layer == sv::CHARACTER_PART_LAYER;
        engine::Physics::IgnoreLayerCollision(sv::COURT_SIDE_LAYER, layer, !character);
    }
}

// Points at objects of the scene and owns nothing. The group is "HoopGroup", not the mount above
// it that stands at the hoop's height.
struct Hoop {
    Transform* group = nullptr;
    HoopController* controller = nullptr;
};

// The mount carries three branches: "Hoop" with the trigger zones, "HoopGroup" with the ring's
// collider and the glove, and the sparks. Moving HoopGroup or VisualGroup alone therefore leaves
// the zones where they are, while moving the mount takes everything along.
Hoop AddHoop() {
    GameObject* mount = Make("HoopMount", nullptr, {0.0f, sv::HOOP_HEIGHT, 0.0f});

    GameObject* hoop = Make("Hoop", mount->transform());
    auto* controller = hoop->AddComponent<HoopController>();
    struct Zone {
        const char* name;
        int index;
        Vector3 size;
        float y;
    };
    const Zone zones[3] = {{"ZoneTop", 1, sv::ZONE_TOP_SIZE, sv::ZONE_TOP_Y},
                           {"ZoneMiddle", 2, sv::ZONE_MIDDLE_SIZE, sv::ZONE_MIDDLE_Y},
                           {"ZoneBottom", 3, sv::ZONE_BOTTOM_SIZE, sv::ZONE_BOTTOM_Y}};
    // Made top first: the zones' callbacks of one step come in the order the zones were made.
    for (const Zone& zone : zones) {
        GameObject* object = Make(zone.name, hoop->transform(), {0.0f, zone.y, 0.0f});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(zone.size);
        // Triggers report what enters them without stopping it, so a body can fall through all
        // three zones. The index, 1 at the top to 3 at the bottom, tells the zones apart.
        box->SetIsTrigger(true);
        object->AddComponent<HoopCollider>()->myIndex = zone.index;
    }

    GameObject* group = Make("HoopGroup", mount->transform());
    GameObject* visual = Make("VisualGroup", group->transform());
    visual->AddComponent<VisualHoopController>();

    // The ring's solid collider: capsules round the circle on one kinematic body that dips with the hoop.
    GameObject* ring = Make("RingCollider", visual->transform());
    auto* ringBody = ring->AddComponent<engine::Rigidbody>();
    ringBody->SetIsKinematic(true);
    // The ring is not under the "Hoop" object, so it is handed the controller directly.
    ring->AddComponent<HoopRingCollider>()->hoopController = controller;
    // The straight distance between two neighbouring points on the circle. For a radius of 1 and
    // 12 segments it would be 2 * sin(15 degrees), about 0.52.
    float chord = 2.0f * sv::RING_RADIUS * std::sin(engine::Mathf::PI / sv::RING_SEGMENTS);
    for (int i = 0; i < sv::RING_SEGMENTS; ++i) {
        float a = (i + 0.5f) * 2.0f * engine::Mathf::PI / sv::RING_SEGMENTS;
        // The direction of the circle at angle a, at right angles to the radius: at a = 0 the
        // piece sits on the x axis and runs along z. The rotation below turns the capsule's own
        // long axis, X, onto it.
        Vector3 along{-std::sin(a), 0.0f, std::cos(a)};
        GameObject* piece = Make("RingPiece", ring->transform(),
                                 {std::cos(a) * sv::RING_RADIUS, 0.0f, std::sin(a) * sv::RING_RADIUS});
        piece->transform()->SetLocalRotation(engine::Quaternion::FromToRotation(Vector3::right(), along));
        auto* capsule = piece->AddComponent<engine::CapsuleCollider>();
        capsule->SetDirection(engine::CapsuleDirection::X);
        capsule->SetRadius(sv::RING_TUBE_RADIUS);
        // A capsule's height includes both round ends, so the tube's radius is added twice to
        // leave a straight part one chord long.
        capsule->SetHeight(chord + 2.0f * sv::RING_TUBE_RADIUS);
        capsule->SetMaterial(CourtMaterial());
    }

    // The glove of the glove modifier, on an arm beside the ring; hidden until the modifier runs.
    GameObject* gloveGroup = Make("GloveGroup", group->transform(), {1.9f, 0.4f, 0.2f});
    GameObject* glove = Make("Glove", gloveGroup->transform());
    MeshParts gloveShape;
    gloveShape.Add(Mesh::Cylinder(1.0f, 1.0f, 12), {0.0f, 0.0f, 0.0f}, Rgb(0x9E9E9E), {0.0f, 0.0f, 90.0f},
                   {0.08f, 1.2f, 0.08f});
    gloveShape.Add(Mesh::Sphere(1.0f, 20, 14), {-0.75f, 0.0f, 0.0f}, Rgb(0xE53935), {},
                   {0.38f, 0.34f, 0.34f});
    gloveShape.Add(Mesh::Sphere(1.0f, 14, 10), {-0.7f, 0.2f, -0.22f}, Rgb(0xE53935), {},
                   {0.16f, 0.14f, 0.14f});
    gloveShape.Add(Mesh::Cylinder(1.0f, 1.0f, 16), {-0.42f, 0.0f, 0.0f}, Rgb(0xFFFFFF), {0.0f, 0.0f, 90.0f},
                   {0.26f, 0.16f, 0.26f});
    Draw(glove, gloveShape.Build(), Lit("Glove", Color::white()));
    glove->AddComponent<Glove>();
    // The punch: a solid ball on the glove's fist, on a kinematic body that turns with it.
    GameObject* fist = Make("GloveCollider", glove->transform(), {-0.75f, 0.0f, 0.0f});
    fist->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* fistShape = fist->AddComponent<engine::SphereCollider>();
    fistShape->SetRadius(0.4f);
    fist->AddComponent<GloveCollider>();
    gloveGroup->SetActive(false);

    // The sparks of a basket, at the ring; they follow the hoop wherever it moves.
    GameObject* sparks = Make("BasketBurst", mount->transform());
    engine::ParticleSettings burst;
    burst.playOnAwake = false;
    burst.shape = engine::ParticleShape::Sphere;
    burst.shapeRadius = sv::RING_RADIUS;
    burst.speed = {3.0f, 7.0f};
    burst.lifetime = {0.5f, 0.9f};
    burst.size = {0.3f, 0.5f};
    burst.gravity = 0.35f;
    burst.drag = 1.5f;
    burst.additive = true;
    burst.palette = {Rgb(0xFFC21A), Rgb(0xFFD23F), Rgb(0xFF9F1C), Rgb(0xFFE680)};
    burst.endSize = 0.3f;
    // With no bursts of its own and playOnAwake off, the system stays still by itself.
    // BasketMoment holds the number of sparks and the pointer to the system.
    burst.bursts = {};
    auto* moment = sparks->AddComponent<BasketMoment>();
    moment->sparks = 60;
    moment->burst = sparks->AddComponent<engine::ParticleSystem>(burst);

    // The controller was added before these groups existed, so its links are filled in at the end.
    controller->visualGroup = visual->transform();
    controller->gloveGroup = gloveGroup;
    return {group->transform(), controller};
}

// Adds only the Player component and its settings; no mesh or collider is made here. The friction
// and bounce for the body's parts are passed on through ragdollPhysicsMaterial.
Player* AddCharacter(const char* name, CharacterType type, const Vector3& position) {
    GameObject* object = Make(name, nullptr, position);
    auto* player = object->AddComponent<Player>();
    player->characterType = type;
    player->ragdollPhysicsMaterial = RagdollMaterial();
    return player;
}

// The quad hangs on a child that holds the tilt onto the floor and the small lift, so the object
// with the Shadow component can be moved without minding either. Each shadow has its own material,
// so changing one does not touch the others.
Shadow* AddShadow(const char* name, float width) {
    GameObject* object = Make(name);
    GameObject* blob = Make("Blob", object->transform(), {0.0f, 0.015f, 0.0f});
    blob->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto material = Unlit("Shadow", Color::white());
    material->SetTexture(ArtTextures::ShadowBlob());
    material->doubleSided = true;
    Draw(blob, Mesh::Quad(width, width * 0.45f), material);
    return object->AddComponent<Shadow>();
}

// Three nested objects share the pet's movement: the root for its place, then the bob, then the
// spin. Since each has its own transform, the motions add up and none overwrites another.
Pet* AddPet(const char* name, bool isPlayer) {
    GameObject* object = Make(name);
    object->SetLayer(sv::PET_LAYER);
    auto* pet = object->AddComponent<Pet>();
    pet->isPlayer = isPlayer;
    // The bob moves the spin group, which holds the model.
    GameObject* bob = Make("BobGroup", object->transform());
    GameObject* spin = Make("SpinGroup", bob->transform(), {0.0f, pet->spinGroupOffset, 0.0f});
    // A trigger that moves with the pet, so the pet takes the diamonds it touches and pushes nothing.
    object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* reach = object->AddComponent<engine::SphereCollider>();
    reach->SetRadius(sv::PET_TRIGGER_RADIUS);
    // Raised by the same offset as the spin group, so the trigger surrounds the model and not the
    // pet's root.
    reach->SetCenter({0.0f, pet->spinGroupOffset, 0.0f});
    reach->SetIsTrigger(true);
    pet->spinGroup = spin->transform();
    pet->bobGroup = bob->transform();
    // The user's pet hides itself while it has no model; the AI's is shown by the match in its round.
    object->SetActive(isPlayer);
    return pet;
}

::Lit* AddLit(const char* name) {
    GameObject* object = Make(name);
    auto material = Unlit("Highlight", Color::white());
    material->SetTexture(ArtTextures::Glow());
    material->emission = 1.0f;
    Draw(object, Mesh::Quad(1.3f, 1.3f), material);
    // The leading colons are needed, since plain Lit names the material helper in this file.
    auto* lit = object->AddComponent<::Lit>();
    object->SetActive(false);
    return lit;
}

// A marker at the screen's edge in each side's colour, for a body that flies out of the picture.
void AddEdgeMarker(const char* name, CourtCamera* court, Player* player, unsigned color) {
    // The component sits on the outer object, which stays active, and only the child with the disc
    // is hidden. Hiding the outer object would stop EdgeMarker too, and it could not bring the
    // disc back.
    GameObject* object = Make(name);
    auto* edge = object->AddComponent<EdgeMarker>();
    GameObject* marker = Make("Marker", object->transform());
    MeshParts disc;
    disc.Add(Mesh::Cylinder(1.0f, 1.0f, 24), {}, Color::white(), {90.0f, 0.0f, 0.0f}, {0.2f, 0.02f, 0.2f});
    // The coloured disc is smaller and a little in front, which leaves a white rim 0.04 wide
    // around it.
    disc.Add(Mesh::Cylinder(1.0f, 1.0f, 24), {0.0f, 0.0f, -0.015f}, Rgb(color), {90.0f, 0.0f, 0.0f},
             {0.16f, 0.02f, 0.16f});
    Draw(marker, disc.Build(), Unlit("EdgeMarker", Color::white()));
    marker->SetActive(false);
    edge->court = court;
    edge->player = player;
    edge->marker = marker;
}

CourtCamera* AddViewAndLight() {
    // Render settings are shared by the whole program, so they are cleared before this scene's own
    // values are set.
    engine::RenderSettings::Reset();
    engine::RenderSettings::ambientLight = Color(0.68f, 0.68f, 0.8f);
    GameObject* cameraObject = Make("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = sv::CAMERA_FIELD_OF_VIEW;
    camera->backgroundColor = Rgb(0x9FD8F5);
    auto* court = cameraObject->AddComponent<CourtCamera>();
    court->playMin = sv::VIEW_MIN;
    court->playMax = sv::VIEW_MAX;
    court->topBarShare = sv::TOP_BAR_SHARE;
    court->pitchDegrees = sv::CAMERA_PITCH;
    // Called after the view's limits, the top bar's share and the pitch have been set, so it works
    // with this scene's values and not the defaults.
    court->Fit();

    GameObject* sun = Make("Light");
    sun->AddComponent<engine::Light>()->color = Color(1.0f, 0.97f, 0.9f);
    sun->transform()->SetEulerAngles({45.0f, 30.0f, 0.0f});
    return court;
}

} // namespace

// Builds the whole match and returns its manager. The order matters where a step uses an earlier
// one: the solid court before the lookup of "Bounds", the court before "EnvTop", and the pets,
// shadows and highlights before the manager that links to them.
GameplayManager* AddMatchObjects(const ProgressionObjects& progression) {
    // The interface root: every screen under it, one event system that clicks for every button press.
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* menus = canvas->AddComponent<MenuController>();
    GameObject* events = Make("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<ButtonEventDetector>();
    for (BaseMenu* screen : BuildScreens(canvas->transform())) {
        menus->menusList.emplace_back(screen);
    }
    auto* modifiers = Make("ModifiersManager")->AddComponent<ModifiersManager>();
    modifiers->startOrder = StartOrder::MODIFIERS;

    CourtCamera* court = AddViewAndLight();
    AddCourt();
    AddSolidCourt();
    Hoop hoop = AddHoop();
    // The walls stand at the play area's sides, which the match fits to the screen's shape.
    court->widthFrom = GameObject::Find("Bounds")->transform();

    Player* player = AddCharacter("Player", CharacterType::Player, sv::PLAYER_POSITION);
    Player* ai = AddCharacter("AI", CharacterType::AI, sv::AI_POSITION);
    AddEdgeMarker("PlayerEdgeMarker", court, player, sv::PLAYER_SIDE_COLOR);
    AddEdgeMarker("AIEdgeMarker", court, ai, sv::AI_SIDE_COLOR);
    auto* brain = Make("AIController")->AddComponent<AIController>();
    brain->difficulty = sv::AI_DIFFICULTY;

    AddShadow("PlayerShadow", 1.6f);
    AddShadow("AIShadow", 1.6f);
    Shadow* playerPetShadow = AddShadow("PlayerPetShadow", 0.8f);
    Shadow* aiPetShadow = AddShadow("AIPetShadow", 0.8f);
    Pet* playerPet = AddPet("PlayerPet", true);
    Pet* aiPet = AddPet("AIPet", false);
    playerPetShadow->myCaster = playerPet->transform();
    aiPetShadow->myCaster = aiPet->transform();
    // The pets' shadows begin hidden. The match gets their transforms below, so it can reach them
    // while they are inactive.
    playerPetShadow->gameObject()->SetActive(false);
    aiPetShadow->gameObject()->SetActive(false);
    ::Lit* playerLit = AddLit("PlayerLit");
    ::Lit* aiLit = AddLit("AILit");

    // The stored game state is optional; without it the match is built just the same.
    if (progression.gameState) {
        progression.gameState->playerPet = playerPet;
    }

    auto* input = Make("InputController")->AddComponent<InputController>();
    input->PlayerPet = playerPet->transform();

    // Added late because it links to most of what was made above.
    auto* match = Make("GameplayManager")->AddComponent<GameplayManager>();
    match->menuController = menus;
    match->upwardForce = sv::UPWARD_FORCE;
    match->sidewardForce = sv::SIDEWARD_FORCE;
    match->totalPlayingTime = sv::MATCH_SECONDS;
    match->maxScore = sv::MAX_SCORE;
    match->startingAnimationSpeed = sv::SLIDE_IN_SPEED;
    match->charHoopOffsetFromScreen = sv::OFF_SCREEN_DISTANCE;
    match->hoopGroup = hoop.group;
    match->playerLit = playerLit;
    match->aiLit = aiLit;
    if (GameObject* top = GameObject::Find("EnvTop")) {
        match->envTopGroup = top->transform();
    }
    match->playerPet = playerPet->transform();
    match->aiPet = aiPet->transform();
    match->playerPetShadow = playerPetShadow->transform();
    match->aIPetShadow = aiPetShadow->transform();

    // Comes last because it needs the pets, the highlights and the modifiers, and looks up
    // "BallBounds" from the solid court. The values are matched to the fields of MatchExtrasLinks
    // by position, so swapping the two pets or the two highlights would still compile.
    AddMatchExtras({modifiers, playerPet, aiPet, playerLit, aiLit});

    return match;
}
