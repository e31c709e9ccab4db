/*
 * Builds hoops from simple shapes made in code. MakeMeshes merges coloured parts into a board, a
 * ring, a pole and perhaps a decoration, as a HoopStyle asks; BuildHoop hangs those meshes under a
 * new object tree, and AddNet gives the copy its own cloth. MakeHoopPrefab ties them together: its
 * function runs for each copy, but makes the meshes only the first time a hoop's name is used.
 * Everything is placed from the ring's centre, with negative z towards the viewer.
 */
#include "content/HoopTemplates.h"
#include "content/ArtTextures.h"
#include "content/MeshParts.h"
#include "content/NetDrawer.h"
#include "content/SceneValues.h"

#include "game/match/HoopInfo.h"
#include "game/match/HoopRotater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Cloth.h"
#include "engine/render/ClothRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <map>
#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;
namespace sv = SceneValues;

namespace {

// The board stands behind the ring; the ring's bracket reaches back to it.
constexpr float BOARD_Z = sv::RING_RADIUS + 0.32f;
// Measured up from the ring's centre. A rectangular board 2.3 tall therefore reaches from -0.3 to
// 2.0.
constexpr float BOARD_CENTRE_Y = 0.85f;
constexpr float BOARD_DEPTH = 0.14f;
// The pole reaches up into the ceiling's truss.
constexpr float POLE_TOP = sv::CEILING_HEIGHT - sv::HOOP_HEIGHT + 0.6f;

// One hoop's shared meshes, with what BuildHoop needs to place the decoration. `decoration` stays
// null when the style has none.
struct HoopMeshes {
    std::shared_ptr<Mesh> board;
    std::shared_ptr<Mesh> ring;
    std::shared_ptr<Mesh> pole;
    std::shared_ptr<Mesh> decoration;
    /// The decoration spins about its own axis; the axis faces the camera when it lies in the board's plane.
    bool decorationSpins = false;
    bool decorationFacesCamera = false;
    Vector3 decorationPosition;
};

// A five-pointed star in the xy plane, pointing up, of the given outer radius.
void AddStar(MeshParts& parts, const Vector3& centre, float radius, const Color& color) {
    // One unit cone serves all five points; the scale given with each part sets its real size.
    auto point = Mesh::Cone(1.0f, 1.0f, 4);
    for (int i = 0; i < 5; ++i) {
        float degrees = 72.0f * i;
        float a = degrees * engine::Mathf::Deg2Rad;
        // This is the up direction turned by `degrees` about z, so each cone is moved the same way
        // as it is tilted. At 72 degrees it is about (-0.95, 0.31) times half the radius. A cone
        // one radius long, centred there, reaches from the star's centre to its tip.
        Vector3 offset{-std::sin(a) * radius * 0.5f, std::cos(a) * radius * 0.5f, 0.0f};
        parts.Add(point, centre + offset, color, {0.0f, 0.0f, degrees},
                  {radius * 0.32f, radius, radius * 0.14f});
    }
    // The flattened ball is slightly thicker than the points and covers the place where they meet.
    parts.Add(Mesh::Sphere(1.0f, 10, 6), centre, color, {}, {radius * 0.36f, radius * 0.36f, radius * 0.16f});
}

// Adds one board outline, used for both the face and the frame. `grow` is added to the full width
// and height, so cylinders, which take a radius, get half of it: 0.22 leaves a border of 0.11 on
// each side. The depth does not grow.
void AddBoardShape(MeshParts& parts, BoardShape shape, const Vector3& centre, float grow,
                   const Color& color) {
    switch (shape) {
    case BoardShape::Rectangle:
        parts.Add(Mesh::RoundedBox({3.4f + grow, 2.3f + grow, BOARD_DEPTH}, 0.05f, 2), centre, color);
        break;
    case BoardShape::Rounded:
        parts.Add(Mesh::RoundedBox({3.3f + grow, 2.2f + grow, BOARD_DEPTH}, 0.06f + 0.5f, 4), centre, color);
        break;
    case BoardShape::Disc:
        // A cylinder stands along y, so a quarter turn about x makes its flat end face the viewer.
        parts.Add(Mesh::Cylinder(1.4f + grow / 2.0f, BOARD_DEPTH, 40), centre + Vector3(0.0f, 0.1f, 0.0f),
                  color, {90.0f, 0.0f, 0.0f});
        break;
    case BoardShape::Arch:
        // The arch is a box with a flattened disc over its upper part. Relative to `centre` the
        // box spans -1.1 to 0.4 in height.
        parts.Add(Mesh::RoundedBox({3.2f + grow, 1.5f + grow, BOARD_DEPTH}, 0.05f, 2),
                  centre + Vector3(0.0f, -0.35f, 0.0f), color);
        // The scale applies before the quarter turn, so 0.75 on z flattens the height: 1.6 becomes
        // 1.2, and the arch tops out 1.5 above `centre`.
        parts.Add(Mesh::Cylinder(1.6f + grow / 2.0f, BOARD_DEPTH, 40), centre + Vector3(0.0f, 0.3f, 0.0f),
                  color, {90.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.75f});
        break;
    case BoardShape::Hexagon:
        parts.Add(Mesh::Cylinder(1.55f + grow / 2.0f, BOARD_DEPTH, 6), centre, color, {90.0f, 0.0f, 0.0f});
        break;
    }
}

// Merges face, frame, target and bracket into one mesh, each part keeping its own colour. The
// bracket is 0.1 longer than the gap it spans, so it sinks 0.05 into each end and leaves no crack.
std::shared_ptr<Mesh> MakeBoard(const HoopStyle& style) {
    MeshParts parts;
    Vector3 centre{0.0f, BOARD_CENTRE_Y, BOARD_Z};
    // The frame is the board's shape a size up, just behind it; the face sits in front.
    AddBoardShape(parts, style.shape, centre + Vector3(0.0f, 0.0f, 0.04f), 0.22f, Rgb(style.frame));
    // Being 0.04 nearer than the frame, the face hides the frame's middle and leaves only the
    // border showing; at equal depth the two fronts would coincide and flicker.
    AddBoardShape(parts, style.shape, centre, 0.0f, Rgb(style.board));
    // The target square above the ring.
    float front = BOARD_Z - BOARD_DEPTH / 2.0f - 0.01f;
    // A unit box scaled into four bars. They are 0.02 thick and centred 0.01 in front of the face,
    // so their backs just touch it.
    auto bar = Mesh::Box(Vector3::one());
    Color frame = Rgb(style.frame);
    float bottom = 0.1f;
    float width = 1.3f;
    float height = 0.95f;
    parts.Add(bar, {0.0f, bottom, front}, frame, {}, {width, 0.1f, 0.02f});
    parts.Add(bar, {0.0f, bottom + height, front}, frame, {}, {width, 0.1f, 0.02f});
    // The side bars are 0.1 taller than the spacing of the level bars, which fills the corners:
    // both reach from 0.05 to 1.1.
    parts.Add(bar, {-width / 2.0f, bottom + height / 2.0f, front}, frame, {}, {0.1f, height + 0.1f, 0.02f});
    parts.Add(bar, {width / 2.0f, bottom + height / 2.0f, front}, frame, {}, {0.1f, height + 0.1f, 0.02f});
    // The bracket from the ring back to the board.
    parts.Add(Mesh::RoundedBox({0.34f, 0.12f, BOARD_Z - sv::RING_RADIUS + 0.1f}, 0.04f, 2),
              {0.0f, -0.02f, (sv::RING_RADIUS + BOARD_Z) / 2.0f}, Rgb(style.ring));
    return parts.Build();
}

// The pole that holds the board from above, apart from the board so a showcase can leave it out.
std::shared_ptr<Mesh> MakePole(const HoopStyle& style) {
    MeshParts parts;
    Color pole = Rgb(style.pole);
    // This is 1.45, below the top of the board, so the pole's lower end is tucked behind it.
    float poleBottom = BOARD_CENTRE_Y + 0.6f;
    // The cylinder is centred on its height, so it is placed midway between its ends. At 0.25 back
    // with a radius of 0.14, it just touches the back of the frame.
    parts.Add(Mesh::Cylinder(0.14f, POLE_TOP - poleBottom, 16),
              {0.0f, (POLE_TOP + poleBottom) / 2.0f, BOARD_Z + 0.25f}, pole);
    // The mounting block runs from 0.01 to 0.31 behind the board's centre plane, deep enough to
    // join the board to the pole.
    parts.Add(Mesh::RoundedBox({0.6f, 0.5f, 0.3f}, 0.08f, 2), {0.0f, poleBottom + 0.2f, BOARD_Z + 0.16f},
              pole);
    return parts.Build();
}

// Makes all of a hoop's meshes. The decoration is modelled round its own origin and its place is
// kept apart in `decorationPosition`, so that it can spin about itself and not about the ring.
HoopMeshes MakeMeshes(const HoopStyle& style) {
    HoopMeshes meshes;
    meshes.board = MakeBoard(style);
    meshes.pole = MakePole(style);

    MeshParts ring;
    ring.Add(Mesh::Torus(sv::RING_RADIUS, sv::RING_TUBE_RADIUS, 48, 10), {}, Rgb(style.ring));
    // Little hooks that the net hangs from.
    auto hook = Mesh::Sphere(1.0f, 6, 4);
    // One hook for each net segment, evenly spaced round the ring and a little below its centre
    // line.
    for (int i = 0; i < sv::NET_SEGMENTS; ++i) {
        float a = 2.0f * engine::Mathf::PI * i / sv::NET_SEGMENTS;
        ring.Add(hook, {std::cos(a) * sv::RING_RADIUS, -0.06f, std::sin(a) * sv::RING_RADIUS},
                 Rgb(style.ring), {}, Vector3::one() * 0.05f);
    }
    meshes.ring = ring.Build();

    MeshParts decoration;
    Color gold = Rgb(style.decorationColor);
    // The top edge of the rectangular board, 2.0 above the ring; the decorations that sit on the
    // board are placed from here whatever its shape.
    float top = BOARD_CENTRE_Y + 1.15f;
    switch (style.decoration) {
    case HoopDecoration::None:
        break;
    case HoopDecoration::Stars:
        AddStar(decoration, {0.0f, 0.0f, 0.0f}, 0.45f, gold);
        AddStar(decoration, {-1.0f, -0.15f, 0.0f}, 0.3f, gold);
        AddStar(decoration, {1.0f, -0.15f, 0.0f}, 0.3f, gold);
        meshes.decorationSpins = true;
        meshes.decorationPosition = {0.0f, top + 0.35f, BOARD_Z - 0.1f};
        break;
    case HoopDecoration::Sun: {
        decoration.Add(Mesh::Sphere(1.0f, 20, 12), {}, gold, {}, {0.42f, 0.42f, 0.16f});
        auto ray = Mesh::Cone(1.0f, 1.0f, 6);
        for (int i = 0; i < 10; ++i) {
            float degrees = 36.0f * i;
            float a = degrees * engine::Mathf::Deg2Rad;
            // Rays 0.32 long centred 0.6 out run from 0.44 to 0.76, just clear of the ball's
            // radius of 0.42.
            decoration.Add(ray, {-std::sin(a) * 0.6f, std::cos(a) * 0.6f, 0.0f}, Rgb(0xFF9100),
                           {0.0f, 0.0f, degrees}, {0.12f, 0.32f, 0.06f});
        }
        meshes.decorationSpins = true;
        meshes.decorationFacesCamera = true;
        meshes.decorationPosition = {0.0f, top + 0.55f, BOARD_Z - 0.12f};
        break;
    }
    case HoopDecoration::Crown: {
        decoration.Add(Mesh::Cylinder(0.55f, 0.3f, 24), {}, gold);
        auto spike = Mesh::Cone(1.0f, 1.0f, 8);
        auto jewel = Mesh::Sphere(1.0f, 10, 6);
        for (int i = 0; i < 6; ++i) {
            float a = 2.0f * engine::Mathf::PI * i / 6.0f;
            // The band's top is at 0.15, and a spike 0.4 tall centred at 0.35 starts exactly
            // there. Its jewel sits at 0.57, by the tip at 0.55.
            Vector3 p{std::cos(a) * 0.5f, 0.35f, std::sin(a) * 0.5f};
            decoration.Add(spike, p, gold, {}, {0.14f, 0.4f, 0.14f});
            decoration.Add(jewel, p + Vector3(0.0f, 0.22f, 0.0f), Rgb(0xE53935), {}, Vector3::one() * 0.07f);
        }
        meshes.decorationSpins = true;
        meshes.decorationPosition = {0.0f, top + 0.35f, BOARD_Z};
        break;
    }
    case HoopDecoration::Propeller: {
        auto blade = Mesh::RoundedBox({0.22f, 0.9f, 0.05f}, 0.08f, 2);
        for (int i = 0; i < 3; ++i) {
            float degrees = 120.0f * i;
            float a = degrees * engine::Mathf::Deg2Rad;
            // Half the blade's length out, so each blade starts at the hub, which hides where the
            // three meet.
            decoration.Add(blade, {-std::sin(a) * 0.45f, std::cos(a) * 0.45f, 0.0f}, gold,
                           {0.0f, 0.0f, degrees});
        }
        decoration.Add(Mesh::Sphere(1.0f, 12, 8), {}, Rgb(style.pole), {}, Vector3::one() * 0.14f);
        meshes.decorationSpins = true;
        meshes.decorationFacesCamera = true;
        meshes.decorationPosition = {1.35f, top + 0.5f, BOARD_Z - 0.15f};
        break;
    }
    case HoopDecoration::Coin:
        decoration.Add(Mesh::Cylinder(0.45f, 0.1f, 32), {}, gold, {90.0f, 0.0f, 0.0f});
        // The inner disc is 0.02 thicker than the outer one, so it stands out by 0.01 on both
        // faces.
        decoration.Add(Mesh::Cylinder(0.32f, 0.12f, 32), {}, Rgb(0xFFB300), {90.0f, 0.0f, 0.0f});
        AddStar(decoration, {0.0f, 0.0f, -0.07f}, 0.2f, Rgb(0xFFF59D));
        meshes.decorationSpins = true;
        meshes.decorationPosition = {0.0f, top + 0.55f, BOARD_Z};
        break;
    case HoopDecoration::Snowflake: {
        auto arm = Mesh::Box(Vector3::one());
        for (int i = 0; i < 6; ++i) {
            float degrees = 60.0f * i;
            float a = degrees * engine::Mathf::Deg2Rad;
            Vector3 d{-std::sin(a), std::cos(a), 0.0f};
            // An arm 0.56 long centred at 0.28 reaches from the middle to its tip; the two twigs
            // cross it at 0.42, tilted 45 degrees either way.
            decoration.Add(arm, d * 0.28f, gold, {0.0f, 0.0f, degrees}, {0.07f, 0.56f, 0.05f});
            decoration.Add(arm, d * 0.42f, gold, {0.0f, 0.0f, degrees + 45.0f}, {0.05f, 0.2f, 0.05f});
            decoration.Add(arm, d * 0.42f, gold, {0.0f, 0.0f, degrees - 45.0f}, {0.05f, 0.2f, 0.05f});
        }
        meshes.decorationSpins = true;
        meshes.decorationFacesCamera = true;
        meshes.decorationPosition = {-1.25f, top + 0.45f, BOARD_Z - 0.15f};
        break;
    }
    case HoopDecoration::Flames: {
        auto flame = Mesh::Cone(1.0f, 1.0f, 10);
        for (int i = 0; i < 7; ++i) {
            float x = -1.5f + 0.5f * i;
            // Varies the heights without random numbers, so they are the same on every run: 0.45
            // for the first flame, about 0.70 for the second, and never outside 0.45 to 0.70.
            float h = 0.45f + 0.25f * std::fabs(std::sin(i * 1.7f));
            // Raised by half its height so that each flame's base rests on y = 0, whatever its
            // height.
            decoration.Add(flame, {x, h / 2.0f, 0.0f}, Rgb(0xFF5722), {}, {0.22f, h, 0.1f});
            decoration.Add(flame, {x, h / 3.0f, -0.04f}, Rgb(0xFFC107), {}, {0.12f, h * 0.6f, 0.08f});
        }
        meshes.decorationPosition = {0.0f, top - 0.02f, BOARD_Z - 0.05f};
        break;
    }
    case HoopDecoration::Cage: {
        // A chain-link panel across the board.
        auto wire = Mesh::Box(Vector3::one());
        for (int i = -4; i <= 4; ++i) {
            decoration.Add(wire, {0.36f * i, 0.0f, 0.0f}, gold, {}, {0.03f, 2.1f, 0.02f});
        }
        for (int i = -2; i <= 2; ++i) {
            decoration.Add(wire, {0.0f, 0.4f * i, 0.0f}, gold, {}, {3.2f, 0.03f, 0.02f});
        }
        meshes.decorationPosition = {0.0f, BOARD_CENTRE_Y, BOARD_Z - BOARD_DEPTH / 2.0f - 0.02f};
        break;
    }
    }
    // With HoopDecoration::None nothing was added, and the mesh stays null; BuildHoop tests for
    // that before making the object.
    if (!decoration.empty()) {
        meshes.decoration = decoration.Build();
    }
    return meshes;
}

// Returns one of two materials, each made once and shared by every hoop, so changing one changes
// all hoops that use it. They are white because the colours belong to the mesh parts.
std::shared_ptr<engine::Material> HoopMaterial(bool glow) {
    static const auto lit = std::make_shared<engine::Material>("Hoop", Color::white());
    static const auto glowing = [] {
        auto m = std::make_shared<engine::Material>("HoopGlow", Color::white());
        m->emission = 0.55f;
        return m;
    }();
    return glow ? glowing : lit;
}

// Hangs a cloth net under `visual`. Unlike the board and ring, the net gets a new cloth mesh and
// material for each copy.
void AddNet(Transform* visual, const HoopStyle& style) {
    GameObject* net = GameObject::Create("Net", visual);
    // The same tilt as the ring's, so the net's top edge stays level with the ring.
    net->transform()->SetLocalEulerAngles({-sv::RING_VISUAL_TILT, 0.0f, 0.0f});
    auto* cloth = net->AddComponent<engine::Cloth>();
    cloth->SetMesh(engine::ClothMesh::Net(sv::RING_RADIUS - 0.03f, sv::NET_BOTTOM_RADIUS, sv::NET_LENGTH,
                                          sv::NET_RINGS, sv::NET_SEGMENTS));
    cloth->mass = sv::NET_MASS;
    cloth->stretchingStiffness = sv::NET_STRETCH;
    cloth->bendingStiffness = sv::NET_BENDING;
    cloth->damping = sv::NET_DAMPING;

    auto material = std::make_shared<engine::Material>("Net", Rgb(style.net), engine::MaterialKind::Unlit);
    material->SetTexture(ArtTextures::Net());
    // The far side of the net is seen from within, so both faces must be drawn.
    material->doubleSided = true;
    if (style.glow) {
        material->emission = 1.0f;
    }
    auto* drawn = net->AddComponent<engine::ClothRenderer>(material);
    auto* drawer = net->AddComponent<NetDrawer>();
    drawer->cloth = cloth;
    drawer->netRenderer = drawn;
    // Has to equal the segment count the cloth mesh was built with above.
    drawer->segments = sv::NET_SEGMENTS;
}

// Creates one copy: a root with the HoopInfo, and under it "Visual" holding the drawn parts. Other
// code finds parts by these names, as the hoop gallery does with "Visual/Pole", so renaming them
// breaks such lookups.
GameObject* BuildHoop(Transform* parent, const std::string& name, const HoopStyle& style,
                      const HoopMeshes& meshes, PictureRef icon, PictureRef smallIcon) {
    GameObject* root = GameObject::Create(name, parent);
    GameObject* visual = GameObject::Create("Visual", root->transform());
    auto material = HoopMaterial(style.glow);

    GameObject* board = GameObject::Create("Board", visual->transform());
    board->AddComponent<engine::MeshRenderer>(meshes.board, material);
    GameObject* pole = GameObject::Create("Pole", visual->transform());
    pole->AddComponent<engine::MeshRenderer>(meshes.pole, material);
    GameObject* ring = GameObject::Create("Ring", visual->transform());
    ring->transform()->SetLocalEulerAngles({-sv::RING_VISUAL_TILT, 0.0f, 0.0f});
    ring->AddComponent<engine::MeshRenderer>(meshes.ring, material);

    if (meshes.decoration) {
        GameObject* decoration = GameObject::Create("Decoration", visual->transform());
        decoration->transform()->SetLocalPosition(meshes.decorationPosition);
        // Without the extra holder, the spinning object and the drawn one are the same.
        GameObject* shape = decoration;
        if (meshes.decorationFacesCamera) {
            // The spin axis (the holder's y) points at the camera, so the shape turns in the board's plane.
            decoration->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
            shape = GameObject::Create("Shape", decoration->transform());
            shape->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        }
        shape->AddComponent<engine::MeshRenderer>(meshes.decoration, material);
        if (meshes.decorationSpins) {
            // The rotater goes on the outer object, whose y axis was turned above; on the inner
            // shape it would spin about the upright axis instead.
            decoration->AddComponent<HoopRotater>()->rotationSpeed =
                meshes.decorationFacesCamera ? 90.0f : 60.0f;
        }
    }
    // A bare ring gets no "Net" object at all, so a lookup of "Visual/Net" must allow for finding
    // nothing.
    if (style.hasNet) {
        AddNet(visual->transform(), style);
    }

    auto* info = root->AddComponent<HoopInfo>();
    info->name = name;
    // These are this call's own copies, so moving them leaves the prefab's pictures intact for the
    // next hoop.
    info->icon = std::move(icon);
    info->smallIcon = std::move(smallIcon);
    return root;
}

} // namespace

engine::Prefab MakeHoopPrefab(const std::string& name, const HoopStyle& style, PictureRef icon,
                              PictureRef smallIcon) {
    // Everything is captured by value because the function runs later, after the arguments are
    // gone.
    return engine::Prefab(name, [name, style, icon, smallIcon](Transform* parent) {
        // A hoop's meshes are made when it is first hung and shared by every copy after.
        static std::map<std::string, std::shared_ptr<HoopMeshes>> made;
        // A new name inserts a null pointer, which is filled just below. The map is shared by all
        // hoop prefabs and keyed by name alone, so names must be unique: a second style under a
        // used name would get the first one's meshes.
        std::shared_ptr<HoopMeshes>& entry = made[name];
        if (!entry) {
            entry = std::make_shared<HoopMeshes>(MakeMeshes(style));
        }
        return BuildHoop(parent, name, style, *entry, icon, smallIcon);
    });
}
