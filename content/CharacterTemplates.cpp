/*
 * Builds the floppy characters as ragdolls, with bodies, colliders, joints, meshes and an idle
 * pose all worked out from a CharacterStyle. Dims turns the build into body sizes, Skeleton places
 * the bodies from those sizes, and MakeMeshes draws each body around its own centre.
 * BuildCharacter then hangs the objects in a tree below the pelvis and joins them, using the same
 * sizes, so that what is seen and what collides line up. MakeCharacterPrefab wraps this in a
 * recipe that makes the meshes once per name and new objects for each copy. Up is +y and the front
 * is -z.
 */
#include "content/CharacterTemplates.h"
#include "content/ArtTextures.h"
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

// The sizes of one character's bodies, from its build.
struct Dims {
    // The one leg size that no build changes, so the lower leg ends at the same height above the
    // floor on every character.
    float shoe = sv::SHOE_HEIGHT;
    float lowerLeg, upperLeg, legRadius, hipX, hipDrop;
    float pelvisRadius, pelvisWidth;
    float chestRadius, chestLength, chestRise;
    float shoulderX, shoulderRise;
    float upperArm, lowerArm, armRadius, handRadius;
    // headRise runs from the centre of the chest to the centre of the head, not from the neck.
    float headRadius, headRise;
    // Set before the constructor's body runs, which reads it through b. The mesh code uses it as
    // well, for parts that have no size of their own in Dims.
    BuildShape shape;

    // Multiplies the base sizes from SceneValues by the factors of the build, so a factor of 1
    // leaves a size as it is. The head is scaled twice, by the build and by the style's own
    // headScale.
    Dims(const CharacterStyle& style) : shape(ShapeOf(style.build)) {
        const BuildShape& b = shape;
        lowerLeg = sv::LOWER_LEG_LENGTH * b.legLength;
        upperLeg = sv::UPPER_LEG_LENGTH * b.legLength;
        legRadius = sv::LEG_RADIUS * b.limbThickness;
        hipX = sv::HIP_X * b.trunkWidth;
        hipDrop = sv::HIP_DROP;
        // The square root lets the radius follow the width only part of the way: a trunk 1.44
        // times as wide gets a pelvis 1.2 times as thick. The hands follow the limb thickness in
        // the same manner.
        pelvisRadius = sv::PELVIS_RADIUS * std::sqrt(b.trunkWidth);
        pelvisWidth = sv::PELVIS_WIDTH * b.trunkWidth;
        chestRadius = sv::CHEST_RADIUS * b.trunkWidth;
        chestLength = sv::CHEST_LENGTH * b.trunkLength;
        chestRise = sv::CHEST_RISE * b.trunkLength;
        shoulderX = sv::SHOULDER_X * b.trunkWidth;
        shoulderRise = sv::SHOULDER_RISE * b.trunkLength;
        upperArm = sv::UPPER_ARM_LENGTH * b.armLength;
        lowerArm = sv::LOWER_ARM_LENGTH * b.armLength;
        armRadius = sv::ARM_RADIUS * b.limbThickness;
        handRadius = sv::HAND_RADIUS * std::sqrt(b.limbThickness);
        // The rise that follows needs both chestLength and headRadius, so it comes last. A chest
        // 0.1 longer has its top only 0.05 higher, being centred on its body, and a head radius
        // 0.02 larger adds 0.02, so that head sits 0.07 higher.
        headRadius = sv::HEAD_RADIUS * b.head * style.headScale;
        // The neck stays as long; the head sits on the chest's top whatever its size.
        headRise = sv::HEAD_RISE + (chestLength - sv::CHEST_LENGTH) / 2.0f + (headRadius - sv::HEAD_RADIUS);
    }
};

// Where the bodies stand in the idle pose, in the skin's space (the floor at y = 0), worked out from the
// body sizes.
struct Skeleton {
    Vector3 pelvis;
    Vector3 chest;
    Vector3 head;
    Vector3 upperLeg[2];
    Vector3 lowerLeg[2];
    Vector3 upperArm[2];
    Vector3 lowerArm[2];
    // Only the arms are turned in the idle pose; the trunk, head and legs stand upright.
    // BuildCharacter needs this turn again to place the forearms.
    Quaternion armTurn[2];

    // Works upwards from the floor: shoe, lower leg, upper leg, then pelvis, chest and head. Each
    // position is the centre of a body, which is why half a length is taken off below a joint.
    explicit Skeleton(const Dims& d) {
        float knee = d.shoe + d.lowerLeg;
        float hip = knee + d.upperLeg;
        pelvis = {0.0f, hip + d.hipDrop, 0.0f};
        chest = pelvis + Vector3(0.0f, d.chestRise, 0.0f);
        head = chest + Vector3(0.0f, d.headRise, 0.0f);
        for (int i = 0; i < 2; ++i) {
            // Index 0 is the left side at -x and index 1 the right side at +x. BuildCharacter
            // names and mirrors the limbs by the same order, so the two must change together.
            float side = i == 0 ? -1.0f : 1.0f;
            upperLeg[i] = {side * d.hipX, hip - d.upperLeg / 2.0f, 0.0f};
            lowerLeg[i] = {side * d.hipX, knee - d.lowerLeg / 2.0f, 0.0f};
            // A turn about z moves a hanging arm towards +x for a positive angle.
            armTurn[i] = Quaternion::Euler(0.0f, 0.0f, side * sv::ARM_SPREAD_DEGREES);
            Vector3 shoulder = chest + Vector3(side * d.shoulderX, d.shoulderRise, 0.0f);
            // The direction in which the spread arm hangs. With a spread of 30 degrees it would be
            // (0.5, -0.87, 0) on the right and (-0.5, -0.87, 0) on the left. The elbow and both
            // arm centres are then found by walking along it from the shoulder.
            Vector3 down = armTurn[i] * Vector3(0.0f, -1.0f, 0.0f);
            upperArm[i] = shoulder + down * (d.upperArm / 2.0f);
            Vector3 elbow = shoulder + down * d.upperArm;
            lowerArm[i] = elbow + down * (d.lowerArm / 2.0f);
        }
    }
};

// The shapes every character shares, made once.
struct Shapes {
    // The round shapes have radius 1, so the scale given to MeshParts::Add is the radius on each
    // axis. One mesh can serve as a head, a pupil or a curl.
    std::shared_ptr<Mesh> sphere = Mesh::Sphere(1.0f, 24, 16);
    // For round parts about a third of the head across or less (curls, buns, hands): at the largest a
    // character is shown, a finer one only adds triangles smaller than a pixel.
    std::shared_ptr<Mesh> mediumSphere = Mesh::Sphere(1.0f, 16, 12);
    std::shared_ptr<Mesh> smallSphere = Mesh::Sphere(1.0f, 12, 8);
    std::shared_ptr<Mesh> cylinder = Mesh::Cylinder(1.0f, 1.0f, 18);
    std::shared_ptr<Mesh> cone = Mesh::Cone(1.0f, 1.0f, 12);
    std::shared_ptr<Mesh> cube = Mesh::Box(Vector3::one());
    std::shared_ptr<Mesh> torus = Mesh::Torus(1.0f, 0.12f, 28, 8);
};

// The shapes are made at the first call and live until the program ends, so callers may hold on to
// the reference.
const Shapes& TheShapes() {
    static const Shapes shapes;
    return shapes;
}

std::shared_ptr<Mesh> Capsule(float radius, float length) {
    return Mesh::Capsule(radius, length, 16, 4);
}

Color Darker(unsigned rgb, float amount) {
    // An amount of 0.2 keeps 80 percent of each channel. Alpha is set back to 1 because the
    // multiplication is meant for the colour only, and the shade has to stay opaque.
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
    // With the default values the top of the cap is at 0.25 + 0.95 * 0.95 = 1.15 r, above the
    // head's 0.97 r. Its front ends at 0.2 - 0.95 = -0.75 r, short of the face at -0.98 r.
    head.Add(TheShapes().sphere, {0.0f, up * r, back * r}, hair, {}, Vector3(size, size * 0.95f, size) * r);
}

// Offsets and scales are multiples of the head radius r, so hair grows with the head. The headband
// comes after the switch and goes with any style, Bald included, where it is all that is added.
void AddHair(MeshParts& head, const CharacterStyle& style, float r) {
    const Shapes& s = TheShapes();
    Color hair = Rgb(style.hair);
    switch (style.hairStyle) {
    case HairStyle::Short:
        AddHairCap(head, hair, r);
        break;
    case HairStyle::Afro:
        // This cap reaches 0.38 + 1.1 * 0.95 = 1.43 r, well above the usual 1.15 r.
        // AddFlourishToHead raises the crown for this style, so change the two together.
        AddHairCap(head, hair, r, 0.38f, 0.26f, 1.1f);
        break;
    case HairStyle::Spiky:
        AddHairCap(head, hair, r);
        for (int i = -2; i <= 2; ++i) {
            // Five spikes fan out from -0.64 to 0.64 radians, measured from straight up towards
            // +x. A positive turn about z leans a spike towards -x, hence the minus sign, and 57.3
            // turns radians into degrees. The last one, at 0.64, stands at x = 0.6 r and leans by
            // -36.7 degrees.
            float a = 0.32f * i;
            head.Add(s.cone, {std::sin(a) * 1.0f * r, std::cos(a) * 1.0f * r + 0.12f * r, 0.12f * r}, hair,
                     {0.0f, 0.0f, -a * 57.3f}, Vector3(0.22f, 0.6f, 0.22f) * r);
        }
        break;
    case HairStyle::Ponytail:
        AddHairCap(head, hair, r);
        head.Add(s.mediumSphere, {0.0f, 0.3f * r, 1.08f * r}, hair, {}, Vector3(0.3f, 0.3f, 0.3f) * r);
        head.Add(s.sphere, {0.0f, -0.2f * r, 1.28f * r}, hair, {25.0f, 0.0f, 0.0f},
                 Vector3(0.24f, 0.55f, 0.24f) * r);
        break;
    case HairStyle::Bald:
        break;
    case HairStyle::Mohawk:
        for (int i = 0; i < 5; ++i) {
            // Five blocks run over the crown from front to back, from -0.7 to 0.7 radians. Here
            // the angle goes from up towards +z, the way a positive turn about x leads, so it
            // keeps its sign, unlike that of the spikes.
            float a = -0.7f + 0.35f * i;
            head.Add(s.cube, {0.0f, std::cos(a) * 1.0f * r, std::sin(a) * 1.0f * r}, hair,
                     {a * 57.3f, 0.0f, 0.0f}, Vector3(0.18f, 0.5f, 0.3f) * r);
        }
        break;
    case HairStyle::Buns:
        AddHairCap(head, hair, r);
        head.Add(s.mediumSphere, {-0.62f * r, 0.82f * r, 0.15f * r}, hair, {},
                 Vector3(0.36f, 0.36f, 0.36f) * r);
        head.Add(s.mediumSphere, {0.62f * r, 0.82f * r, 0.15f * r}, hair, {},
                 Vector3(0.36f, 0.36f, 0.36f) * r);
        break;
    case HairStyle::Cap:
        head.Add(s.sphere, {0.0f, 0.45f * r, 0.05f * r}, hair, {}, Vector3(1.03f, 0.7f, 1.03f) * r);
        head.Add(s.cylinder, {0.0f, 0.48f * r, -0.92f * r}, hair, {8.0f, 0.0f, 0.0f},
                 Vector3(0.72f, 0.06f, 0.5f) * r);
        // The button on top takes the trim colour, so a cap shows two colours of the style.
        head.Add(s.smallSphere, {0.0f, 1.16f * r, 0.05f * r}, Rgb(style.trim), {},
                 Vector3(0.13f, 0.13f, 0.13f) * r);
        break;
    case HairStyle::Curly:
        AddHairCap(head, hair, r, 0.3f, 0.22f, 0.93f);
        for (int i = 0; i < 9; ++i) {
            // Nine curls from -1.6 to 1.6 radians make an arch over the head from side to side.
            // The middle one sits at 1.02 r, and the outer ones come down to about 0.28 r at x =
            // 0.82 r, beside the temples.
            float a = -1.6f + 0.4f * i;
            head.Add(s.mediumSphere, {std::sin(a) * 0.82f * r, 0.3f * r + std::cos(a) * 0.72f * r, 0.2f * r},
                     hair, {}, Vector3(0.3f, 0.3f, 0.3f) * r);
        }
        break;
    case HairStyle::Long:
        AddHairCap(head, hair, r, 0.22f, 0.2f, 0.98f);
        // The fall of hair reaches from 0.5 - 0.65 = -0.15 r to 1.15 r along z, so it hangs behind
        // the head and stays off the face.
        head.Add(s.sphere, {0.0f, -0.35f * r, 0.5f * r}, hair, {}, Vector3(1.0f, 0.85f, 0.65f) * r);
        break;
    }
    if (style.headband) {
        head.Add(s.torus, {0.0f, 0.5f * r, 0.0f}, Rgb(style.headbandColor), {8.0f, 0.0f, 0.0f},
                 Vector3(0.9f, 1.4f, 0.9f) * r);
    }
}

// The face, on the -z side of the head (towards the camera).
void AddFace(MeshParts& head, const CharacterStyle& style, float r) {
    // Parts of the face overlap, and the one that reaches furthest towards -z is the one that
    // shows. When a size or a depth changes, check it against the parts in front of it and behind
    // it.
    const Shapes& s = TheShapes();
    Color ink = Rgb(0x1E1A2E);
    Color white = Rgb(0xFFFFFF);
    Color skinShade = Darker(style.skin, 0.08f);
    // Brows and facial hair use the hair colour, so a bald character needs a sensible one too:
    // Lanky Lou has no hair but does have brows and a goatee.
    Color browColor = Darker(style.hair, 0.1f);
    // Ears.
    for (float side : {-1.0f, 1.0f}) {
        head.Add(s.smallSphere, {side * 0.97f * r, -0.02f * r, 0.05f * r}, skinShade, {},
                 Vector3(0.18f, 0.26f, 0.15f) * r);
    }
    for (float side : {-1.0f, 1.0f}) {
        float ex = side * 0.33f * r;
        switch (style.eyes) {
        case Eyes::Round:
            // Three layers, each a little further forward: the white reaches -0.86 - 0.14 = -1.00
            // r, the pupil -1.04 r and the glint -1.05 r. The pupil and glint also sit nearer the
            // nose than the white.
            head.Add(s.sphere, {ex, 0.1f * r, -0.86f * r}, white, {}, Vector3(0.21f, 0.25f, 0.14f) * r);
            head.Add(s.smallSphere, {side * 0.31f * r, 0.08f * r, -0.98f * r}, ink, {},
                     Vector3(0.11f, 0.13f, 0.06f) * r);
            head.Add(s.smallSphere, {side * 0.28f * r, 0.13f * r, -1.03f * r}, white, {},
                     Vector3(0.035f, 0.035f, 0.02f) * r);
            break;
        case Eyes::Sleepy:
            head.Add(s.sphere, {ex, 0.08f * r, -0.87f * r}, white, {}, Vector3(0.2f, 0.17f, 0.13f) * r);
            head.Add(s.smallSphere, {ex, 0.05f * r, -0.98f * r}, ink, {}, Vector3(0.1f, 0.08f, 0.06f) * r);
            // Heavy lids half over the eyes.
            head.Add(s.sphere, {ex, 0.14f * r, -0.88f * r}, skinShade, {}, Vector3(0.23f, 0.1f, 0.15f) * r);
            break;
        case Eyes::Dots:
            head.Add(s.smallSphere, {ex, 0.08f * r, -0.95f * r}, ink, {}, Vector3(0.08f, 0.1f, 0.06f) * r);
            break;
        case Eyes::Wide:
            // A larger eye with a coloured ring between white and pupil. The layers reach -1.00 r,
            // -1.05 r and -1.07 r, so a ring made thicker by 0.02 r would swallow the pupil.
            head.Add(s.sphere, {side * 0.36f * r, 0.12f * r, -0.84f * r}, white, {},
                     Vector3(0.27f, 0.3f, 0.16f) * r);
            head.Add(s.smallSphere, {side * 0.33f * r, 0.1f * r, -0.99f * r}, Rgb(0x2E6FD8), {},
                     Vector3(0.13f, 0.15f, 0.06f) * r);
            head.Add(s.smallSphere, {side * 0.33f * r, 0.1f * r, -1.03f * r}, ink, {},
                     Vector3(0.07f, 0.08f, 0.04f) * r);
            break;
        }
        // These values are a level brow of normal thickness, and each case changes only what
        // differs. Thick sets no tilt and so stays level, while Flat droops slightly at the outer
        // ends.
        float browTilt = 0.0f, browY = 0.42f, browThick = 0.06f;
        switch (style.brows) {
        case Brows::Flat:
            browTilt = side * -8.0f;
            break;
        case Brows::Angry:
            // Multiplying by side mirrors the tilt. On the right a positive turn lifts the outer
            // end and drops the end by the nose, and on the left the negative turn does the same,
            // which gives a scowl. Raised uses the opposite sign.
            browTilt = side * 22.0f;
            browY = 0.36f;
            break;
        case Brows::Raised:
            browTilt = side * -18.0f;
            browY = 0.5f;
            break;
        case Brows::Thick:
            browThick = 0.12f;
            break;
        }
        head.Add(s.cube, {ex, browY * r, -0.86f * r}, browColor, {0.0f, 0.0f, browTilt},
                 Vector3(0.28f, browThick, 0.07f) * r);
        head.Add(s.smallSphere, {side * 0.58f * r, -0.25f * r, -0.74f * r}, Rgb(0xF49A9A), {},
                 Vector3(0.14f, 0.09f, 0.06f) * r);
    }
    switch (style.nose) {
    case Nose::Button:
        head.Add(s.smallSphere, {0.0f, -0.08f * r, -1.0f * r}, Darker(style.skin, 0.12f), {},
                 Vector3(0.12f, 0.11f, 0.1f) * r);
        break;
    case Nose::Long:
        head.Add(s.smallSphere, {0.0f, -0.06f * r, -1.04f * r}, Darker(style.skin, 0.12f), {},
                 Vector3(0.1f, 0.2f, 0.16f) * r);
        break;
    case Nose::Big:
        head.Add(s.smallSphere, {0.0f, -0.1f * r, -1.02f * r}, Darker(style.skin, 0.14f), {},
                 Vector3(0.2f, 0.17f, 0.16f) * r);
        break;
    }
    switch (style.mouth) {
    case Mouth::Open:
        // An open, startled mouth: a floppy player is always a little surprised.
        head.Add(s.smallSphere, {0.0f, -0.33f * r, -0.9f * r}, Rgb(0x7A2331), {},
                 Vector3(0.2f, 0.13f, 0.08f) * r);
        head.Add(s.smallSphere, {0.0f, -0.37f * r, -0.93f * r}, Rgb(0xE8707A), {},
                 Vector3(0.11f, 0.05f, 0.06f) * r);
        break;
    case Mouth::Smile:
        for (int i = -2; i <= 2; ++i) {
            // Five beads form the smile. The square of i lifts the ends: the middle one is at
            // -0.36 r and the outer ones, with i at -2 and 2, are at -0.36 + 0.048 = -0.312 r.
            float x = 0.08f * i;
            head.Add(s.smallSphere, {x * r, (-0.36f + 0.012f * i * i) * r, -0.92f * r}, Rgb(0x7A2331), {},
                     Vector3(0.06f, 0.035f, 0.05f) * r);
        }
        break;
    case Mouth::Grin:
        head.Add(s.sphere, {0.0f, -0.36f * r, -0.88f * r}, Rgb(0x7A2331), {}, Vector3(0.3f, 0.12f, 0.1f) * r);
        head.Add(s.cube, {0.0f, -0.31f * r, -0.96f * r}, white, {}, Vector3(0.38f, 0.06f, 0.05f) * r);
        break;
    case Mouth::Flat:
        head.Add(s.cube, {0.0f, -0.36f * r, -0.92f * r}, Rgb(0x7A2331), {}, Vector3(0.24f, 0.04f, 0.05f) * r);
        break;
    }
    Color hair = Rgb(style.hair);
    switch (style.facialHair) {
    case FacialHair::None:
        break;
    case FacialHair::Moustache:
        // The halves start 0.12 r from the middle but are 0.16 r long to each side, so they
        // overlap under the nose. The mirrored tilt turns both outer ends up.
        for (float side : {-1.0f, 1.0f}) {
            head.Add(s.smallSphere, {side * 0.12f * r, -0.22f * r, -0.96f * r}, hair,
                     {0.0f, 0.0f, side * 15.0f}, Vector3(0.16f, 0.06f, 0.06f) * r);
        }
        break;
    case FacialHair::Beard:
        head.Add(s.sphere, {0.0f, -0.55f * r, -0.55f * r}, hair, {}, Vector3(0.72f, 0.45f, 0.5f) * r);
        head.Add(s.smallSphere, {0.0f, -0.36f * r, -0.94f * r}, Rgb(0x7A2331), {},
                 Vector3(0.14f, 0.05f, 0.05f) * r);
        break;
    case FacialHair::Goatee:
        head.Add(s.smallSphere, {0.0f, -0.58f * r, -0.8f * r}, hair, {}, Vector3(0.16f, 0.18f, 0.12f) * r);
        break;
    }
    switch (style.glasses) {
    case Glasses::None:
        break;
    case Glasses::Round:
        for (float side : {-1.0f, 1.0f}) {
            // The ring lies flat until it is turned; 90 degrees about x stands it up to face the
            // front. Its centre matches that of the round and sleepy eyes.
            head.Add(s.torus, {side * 0.33f * r, 0.1f * r, -1.0f * r}, ink, {90.0f, 0.0f, 0.0f},
                     Vector3(0.24f, 0.3f, 0.24f) * r);
        }
        head.Add(s.cube, {0.0f, 0.12f * r, -1.02f * r}, ink, {}, Vector3(0.2f, 0.03f, 0.03f) * r);
        break;
    case Glasses::Shades:
        // Sized in head radii and then scaled evenly by r, so the rounded corners keep their shape
        // on a head of any size.
        head.Add(Mesh::RoundedBox({0.9f, 0.24f, 0.08f}, 0.08f, 2), {0.0f, 0.12f * r, -0.99f * r},
                 Rgb(0x121218), {}, Vector3::one() * r);
        head.Add(s.cube, {-0.2f * r, 0.18f * r, -1.04f * r}, Rgb(0x6F7A9A), {0.0f, 0.0f, 30.0f},
                 Vector3(0.12f, 0.03f, 0.01f) * r);
        break;
    }
}

Color FlourishColor(const CharacterStyle& style) {
    return Rgb(style.flourishColor);
}

void AddFlourishToHead(MeshParts& head, const CharacterStyle& style, float r) {
    const Shapes& s = TheShapes();
    // Only the two crown flourishes belong to the head. The cape and the medal are added to the
    // chest mesh, and the glow is an object of its own made in BuildCharacter.
    if (style.flourish != Flourish::Crown && style.flourish != Flourish::CrownAndGlow) {
        return;
    }
    Color gold = FlourishColor(style);
    // The height of the band in head radii. An Afro needs the higher value, or its tall cap of
    // hair would swallow the crown.
    float top = style.hairStyle == HairStyle::Afro ? 1.28f : 0.95f;
    head.Add(s.cylinder, {0.0f, top * r, 0.05f * r}, gold, {}, Vector3(0.55f, 0.12f, 0.55f) * r);
    for (int i = 0; i < 5; ++i) {
        // The five points stand on the front of the band only, from -1.1 to 1.1 radians around -z;
        // the back has none. A jewel sits below each, with the even ones in one colour and the odd
        // ones in another, so both ends match.
        float a = -1.1f + 0.55f * i;
        head.Add(s.cone, {std::sin(a) * 0.5f * r, (top + 0.22f) * r, -std::cos(a) * 0.5f * r + 0.05f * r},
                 gold, {}, Vector3(0.13f, 0.32f, 0.13f) * r);
        head.Add(s.smallSphere,
                 {std::sin(a) * 0.52f * r, (top + 0.04f) * r, -std::cos(a) * 0.52f * r + 0.05f * r},
                 Rgb(i % 2 ? 0xE53950 : 0x35C4F0), {}, Vector3(0.07f, 0.07f, 0.05f) * r);
    }
}

void AddFlourishToChest(MeshParts& chest, const CharacterStyle& style, const Dims& d) {
    const Shapes& s = TheShapes();
    // Widths follow w and heights follow l, while depths follow the square root of w, as the
    // trunk's own depth does in MakeMeshes. Decorations scaled in another way would sink into some
    // builds or float off them.
    float w = d.shape.trunkWidth, l = d.shape.trunkLength;
    if (style.flourish == Flourish::Cape) {
        // A cape from the shoulders, wider than the back so it shows round the body from the front.
        Color cloth = FlourishColor(style);
        // The cape hangs on the +z side. Its turn of -8 degrees brings the top towards the
        // shoulders and lets the hem stand away from the legs.
        chest.Add(Mesh::RoundedBox({1.05f * w, 1.35f * l, 0.05f}, 0.02f, 1),
                  {0.0f, -0.18f * l, 0.34f * std::sqrt(w)}, cloth, {-8.0f, 0.0f, 0.0f});
        chest.Add(s.cube, {0.0f, 0.42f * l, 0.0f}, Darker(style.flourishColor, 0.2f), {},
                  {0.8f * w, 0.08f, 0.6f * std::sqrt(w)});
        chest.Add(s.smallSphere, {-0.3f * w, 0.36f * l, -0.28f}, Rgb(0xFFD23F), {}, {0.06f, 0.06f, 0.04f});
        chest.Add(s.smallSphere, {0.3f * w, 0.36f * l, -0.28f}, Rgb(0xFFD23F), {}, {0.06f, 0.06f, 0.04f});
    }
    if (style.flourish == Flourish::Medal) {
        // A sailor's jersey: white bands round the trunk, and a medal on the chest.
        for (int i = 0; i < 3; ++i) {
            // The bands are slightly larger than the trunk so that they show: 0.72 w wide against
            // 0.7 w, and 0.54 deep against 0.52. A Broad chest is wider at the shoulders, so its
            // bands become 0.778 w.
            chest.Add(Mesh::RoundedBox({0.72f * w * (style.build == BodyBuild::Broad ? 1.08f : 1.0f), 0.07f,
                                        0.54f * std::sqrt(w)},
                                       0.03f, 1),
                      {0.0f, (-0.3f + 0.2f * i) * l, 0.0f}, Rgb(style.trim));
        }
        chest.Add(s.cylinder, {0.0f, 0.12f * l, -0.3f}, FlourishColor(style), {90.0f, 0.0f, 0.0f},
                  {0.11f, 0.02f, 0.11f});
        // The two ribbons lean outwards at the top by 20 degrees each and so form a V that ends at
        // the medal.
        chest.Add(s.cube, {-0.06f, 0.28f * l, -0.28f}, Rgb(0xE53950), {0.0f, 0.0f, 20.0f},
                  {0.05f, 0.24f, 0.02f});
        chest.Add(s.cube, {0.06f, 0.28f * l, -0.28f}, Rgb(0x2E6FD8), {0.0f, 0.0f, -20.0f},
                  {0.05f, 0.24f, 0.02f});
    }
}

// Makes one mesh per kind of body. The left and right limbs share theirs, so the parts of an arm
// or a leg have to stay symmetrical about x = 0. The origin of each mesh is the centre of its
// body, as in Skeleton.
CharacterMeshes MakeMeshes(const CharacterStyle& style) {
    const Dims d(style);
    const float w = d.shape.trunkWidth, l = d.shape.trunkLength, t = d.shape.limbThickness;
    const Shapes& s = TheShapes();
    CharacterMeshes meshes;
    Color skin = Rgb(style.skin);
    Color jersey = Rgb(style.jersey);
    Color trim = Rgb(style.trim);
    Color shorts = Rgb(style.shorts);
    Color white = Rgb(0xFFFFFF);

    MeshParts pelvis;
    pelvis.Add(Mesh::RoundedBox({0.68f * w, 0.42f, 0.5f * std::sqrt(w)}, 0.16f, 3), {0.0f, 0.0f, 0.0f},
               shorts);
    pelvis.Add(s.cube, {0.0f, 0.2f, 0.0f}, trim, {}, {0.66f * w, 0.05f, 0.5f * std::sqrt(w)});
    meshes.pelvis = pelvis.Build();

    MeshParts chest;
    // Grows with the square root of the width, so a trunk 1.44 times as wide is only 1.2 times as
    // deep. The number's position in BuildCharacter is worked out from this 0.52.
    float depth = 0.52f * std::sqrt(w);
    if (style.build == BodyBuild::Round) {
        // A round belly under the jersey.
        chest.Add(s.sphere, {0.0f, -0.05f * l, -0.02f}, jersey, {}, Vector3(0.4f * w, 0.46f * l, 0.3f * w));
    }
    if (style.build == BodyBuild::Broad) {
        // Shoulders wider than the hips: a wedge of a trunk.
        chest.Add(Mesh::RoundedBox({0.78f * w, 0.32f * l, depth}, 0.14f, 3), {0.0f, 0.28f * l, 0.0f}, jersey);
        chest.Add(Mesh::RoundedBox({0.58f * w, 0.7f * l, depth * 0.95f}, 0.2f, 3), {0.0f, -0.08f * l, 0.0f},
                  jersey);
    } else {
        chest.Add(Mesh::RoundedBox({0.7f * w, 0.86f * l, depth}, 0.22f, 4), {0.0f, 0.0f, 0.0f}, jersey);
    }
    chest.Add(s.torus, {0.0f, 0.42f * l, -0.02f}, trim, {10.0f, 0.0f, 0.0f}, {0.19f, 0.5f, 0.17f});
    // Stripes down both sides of the jersey. The wider shoulders of the Broad build need them
    // further out, or they would be buried in the upper block.
    float edge = style.build == BodyBuild::Broad ? 0.37f : 0.34f;
    chest.Add(s.cube, {-edge * w, -0.02f, 0.0f}, trim, {}, {0.04f, 0.74f * l, depth * 0.8f});
    chest.Add(s.cube, {edge * w, -0.02f, 0.0f}, trim, {}, {0.04f, 0.74f * l, depth * 0.8f});
    // The neck is part of the chest mesh, so it stays with the trunk while the head turns above
    // it.
    chest.Add(s.cylinder, {0.0f, 0.47f * l, 0.0f}, skin, {},
              {0.13f * std::sqrt(t), 0.16f, 0.13f * std::sqrt(t)});
    AddFlourishToChest(chest, style, d);
    meshes.chest = chest.Build();

    float r = d.headRadius;
    MeshParts head;
    head.Add(s.sphere, {}, skin, {}, Vector3(1.0f, 0.97f, 0.98f) * r);
    AddFace(head, style, r);
    AddHair(head, style, r);
    AddFlourishToHead(head, style, r);
    meshes.head = head.Build();

    MeshParts upperArm;
    // Uses the same radius and length as the collider that BuildCharacter gives this body. The
    // other limbs do so too, with the 0.92 for forearms and shins written in both places.
    upperArm.Add(Capsule(d.armRadius, d.upperArm), {}, skin);
    if (style.sleeves) {
        upperArm.Add(s.cylinder, {0.0f, 0.1f, 0.0f}, jersey, {}, {0.125f * t, 0.2f, 0.125f * t});
        upperArm.Add(s.sphere, {0.0f, 0.18f, 0.0f}, jersey, {}, {0.125f * t, 0.1f, 0.125f * t});
    }
    meshes.upperArm = upperArm.Build();

    MeshParts lowerArm;
    lowerArm.Add(Capsule(d.armRadius * 0.92f, d.lowerArm), {}, skin);
    lowerArm.Add(s.cylinder, {0.0f, -0.08f, 0.0f}, trim, {}, {0.105f * t, 0.07f, 0.105f * t});
    // The hand hangs 0.02 below the end of the forearm. BuildCharacter repeats this offset for the
    // hand's collider.
    lowerArm.Add(s.mediumSphere, {0.0f, -d.lowerArm / 2.0f - 0.02f, 0.0f}, skin, {},
                 Vector3::one() * d.handRadius);
    meshes.lowerArm = lowerArm.Build();

    MeshParts upperLeg;
    upperLeg.Add(Capsule(d.legRadius, d.upperLeg), {}, skin);
    upperLeg.Add(s.cylinder, {0.0f, 0.06f, 0.0f}, shorts, {},
                 {0.145f * t, 0.3f * d.shape.legLength, 0.145f * t});
    meshes.upperLeg = upperLeg.Build();

    MeshParts lowerLeg;
    // Skeleton puts the lower end of the shin, at -half, exactly the shoe height above the floor.
    // The shoe and its white sole fill the space below, so their offsets are counted from there.
    float half = d.lowerLeg / 2.0f;
    lowerLeg.Add(Capsule(d.legRadius * 0.92f, d.lowerLeg), {}, skin);
    lowerLeg.Add(s.cylinder, {0.0f, -0.07f, 0.0f}, Rgb(style.socks), {}, {0.12f * t, 0.22f, 0.12f * t});
    lowerLeg.Add(Mesh::RoundedBox({0.26f, 0.15f, 0.4f}, 0.07f, 2), {0.0f, -half + 0.03f, -0.06f},
                 Rgb(style.shoes));
    lowerLeg.Add(s.cube, {0.0f, -half - 0.035f, -0.06f}, white, {}, {0.27f, 0.04f, 0.41f});
    meshes.lowerLeg = lowerLeg.Build();
    return meshes;
}

// One white material serves all bodies of all characters, as the colours were given part by part
// when the meshes were built. A change to it shows on everybody.
const std::shared_ptr<engine::Material>& CharacterMaterial() {
    static const auto material = std::make_shared<engine::Material>("Character", Color::white());
    return material;
}

// A body of the ragdoll in the idle state: kinematic, its colliders triggers until the first jump.
engine::Rigidbody* AddBody(GameObject* object, float massShare, float angularDrag, int layer,
                           std::shared_ptr<Mesh> mesh) {
    object->SetLayer(layer);
    auto* body = object->AddComponent<engine::Rigidbody>();
    // The shares have to add up to 1, with those of the arms and legs counted twice, for the whole
    // ragdoll to weigh RAGDOLL_TOTAL_MASS.
    body->SetMass(sv::RAGDOLL_TOTAL_MASS * massShare);
    body->SetDrag(sv::BODY_DRAG);
    body->SetAngularDrag(angularDrag);
    body->SetMaxAngularVelocity(sv::MAX_SPIN);
    // Fast limbs are tested along their path and not only where a step ends, so they do not pass
    // through thin things.
    body->SetContinuousCollision(true);
    // While kinematic, a body ignores gravity and its joints, which leaves the idle pose in
    // charge.
    body->SetIsKinematic(true);
    object->AddComponent<engine::MeshRenderer>(std::move(mesh), CharacterMaterial());
    return body;
}

template <class C> C* AddCollider(GameObject* object) {
    auto* collider = object->AddComponent<C>();
    // A trigger notices contacts but does not push, so overlapping parts do not disturb each other
    // in the idle pose. Each collider of a body needs this, which is why they are all added
    // through here.
    collider->SetIsTrigger(true);
    return collider;
}

// The long axis is y by default, as the limbs and the chest are built along y in their own space.
// The pelvis is the exception and lies along x.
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
    // With the bone along y and this axis along x, the second swing is left to turn about z. That
    // is why the first limit takes the tilt and the second the swing, in the opposite order to the
    // parameters.
    joint->swingAxis = Vector3::right();
    joint->swing1Limit = tilt;
    joint->swing2Limit = swing;
    // The twist is allowed equally far both ways, so callers pass one positive angle.
    joint->lowTwistLimit = -twist;
    joint->highTwistLimit = twist;
}

GameObject* Part(const char* name, Transform* parent, const Vector3& skinPosition,
                 const Vector3& parentSkinPosition, const Quaternion& turn = Quaternion::identity()) {
    GameObject* object = GameObject::Create(name, parent);
    // Subtracting the positions gives a local offset only if the parent is not turned. That holds
    // for the pelvis, chest, head and legs; the forearm hangs from a turned parent and is placed
    // again by its caller.
    object->transform()->SetLocalPosition(skinPosition - parentSkinPosition);
    object->transform()->SetLocalRotation(turn);
    return object;
}

GameObject* BuildCharacter(Transform* parent, const std::string& name, const CharacterStyle& style,
                           const CharacterMeshes& meshes, PictureRef icon, PictureRef smallIcon) {
    // Worked out again for each copy and not stored with the meshes. The sizes match those in
    // MakeMeshes because both come from the style alone.
    const Dims d(style);
    const Skeleton k(d);
    GameObject* root = GameObject::Create(name, parent);
    Transform* skin = root->transform();

    GameObject* pelvis = Part("Pelvis", skin, k.pelvis, {});
    engine::Rigidbody* pelvisBody =
        AddBody(pelvis, sv::PELVIS_SHARE, sv::TRUNK_ANGULAR_DRAG, sv::CHARACTER_PART_LAYER, meshes.pelvis);
    AddCapsule(pelvis, d.pelvisRadius, d.pelvisWidth, engine::CapsuleDirection::X);

    GameObject* chest = Part("Chest", pelvis->transform(), k.chest, k.pelvis);
    // The chest is the only body on BASKET_BODY_LAYER, so a check that looks at that layer meets
    // each character once and not once per limb.
    engine::Rigidbody* chestBody =
        AddBody(chest, sv::CHEST_SHARE, sv::TRUNK_ANGULAR_DRAG, sv::BASKET_BODY_LAYER, meshes.chest);
    AddCapsule(chest, d.chestRadius, d.chestLength);
    auto* balance = chest->AddComponent<Balance>();
    balance->strength = sv::BALANCE_STRENGTH;
    balance->damping = sv::BALANCE_DAMPING;
    // The anchor is in the chest's own space, 0.02 inside its lower end, so the trunk bends at the
    // waist and not at its centre.
    AddJoint(chest, pelvisBody, {0.0f, -d.chestLength / 2.0f + 0.02f, 0.0f}, Vector3::up(), sv::SPINE_SWING,
             sv::SPINE_TILT, sv::SPINE_TWIST);

    if (style.flourish == Flourish::Glow || style.flourish == Flourish::CrownAndGlow) {
        // A soft halo behind the trunk that marks out the legends.
        GameObject* glow = GameObject::Create("Glow", chest->transform());
        glow->transform()->SetLocalPosition({0.0f, 0.3f, 0.9f});
        // Unlike the bodies' material, this one is made for each copy, as it carries the
        // character's own colour. The quad stands at z = 0.9, behind the trunk.
        auto material =
            std::make_shared<engine::Material>("Halo", Rgb(style.flourishColor), engine::MaterialKind::Unlit);
        material->SetTexture(ArtTextures::Glow());
        material->emission = 1.0f;
        glow->AddComponent<engine::MeshRenderer>(Mesh::Quad(2.6f, 3.2f), material);
    }

    GameObject* number = GameObject::Create("Number", chest->transform());
    // Places the digits just in front of the jersey. The Round belly ends at -0.02 - 0.3 w, so
    // -0.03 - 0.3 w clears it by 0.01. Other trunks are half of 0.52 deep, which is 0.26, and
    // 0.265 lies just outside that.
    float numberZ = style.build == BodyBuild::Round ? -0.3f * d.shape.trunkWidth - 0.03f
                                                    : -0.265f * std::sqrt(d.shape.trunkWidth);
    number->transform()->SetLocalPosition({0.0f, 0.02f, numberZ});
    auto* numberText = number->AddComponent<engine::TextMesh>();
    numberText->SetText(std::to_string(style.number));
    numberText->SetCharacterSize(0.36f);
    numberText->SetFontPixelSize(48);
    numberText->SetColor(Rgb(style.trim));

    GameObject* head = Part("Head", chest->transform(), k.head, k.chest);
    // The first child of the head points along the head's up, for the leader's highlight.
    GameObject* top = GameObject::Create("HeadTop", head->transform());
    top->transform()->SetLocalPosition({0.0f, d.headRadius, 0.0f});
    engine::Rigidbody* headBody =
        AddBody(head, sv::HEAD_SHARE, sv::TRUNK_ANGULAR_DRAG, sv::CHARACTER_PART_LAYER, meshes.head);
    // A full sphere of the head's radius. The drawn head is a touch flatter, and hair, nose and
    // crown stick out of it without colliding.
    AddCollider<engine::SphereCollider>(head)->SetRadius(d.headRadius);
    // Half the rise below the head's centre is midway between the centres of head and chest, which
    // puts the pivot at the neck.
    AddJoint(head, chestBody, {0.0f, -d.headRise / 2.0f, 0.0f}, Vector3::up(), sv::NECK_SWING, sv::NECK_TILT,
             sv::NECK_TWIST);

    auto* animator = root->AddComponent<CharacterAnimator>();
    animator->cyclesPerSecond = sv::IDLE_CYCLES_PER_SECOND;
    // Every bone is held, the still ones too: nothing moves a kinematic bone but the pose while idle.
    animator->AddBone(pelvis->transform(), {});
    animator->AddBone(chest->transform(), {0.0f, 0.0f, sv::IDLE_SWAY_DEGREES}, sv::IDLE_BREATH_LIFT, 0.0f);
    // The head sways with the opposite sign to the chest it hangs from, so the two turns work
    // against each other instead of adding up at the top.
    animator->AddBone(head->transform(), {sv::IDLE_HEAD_NOD_DEGREES, 0.0f, -sv::IDLE_SWAY_DEGREES}, 0.0f,
                      0.9f);

    // The first index is the side, left then right, in the order that Skeleton uses; the second is
    // the upper or lower part.
    static const char* ARM_NAMES[2][2] = {{"UpperArmL", "LowerArmL"}, {"UpperArmR", "LowerArmR"}};
    static const char* LEG_NAMES[2][2] = {{"UpperLegL", "LowerLegL"}, {"UpperLegR", "LowerLegR"}};
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0f : 1.0f;
        GameObject* upperArm =
            Part(ARM_NAMES[i][0], chest->transform(), k.upperArm[i], k.chest, k.armTurn[i]);
        engine::Rigidbody* upperArmBody = AddBody(upperArm, sv::UPPER_ARM_SHARE, sv::LIMB_ANGULAR_DRAG,
                                                  sv::CHARACTER_PART_LAYER, meshes.upperArm);
        AddCapsule(upperArm, d.armRadius, d.upperArm);
        // The anchor is the upper end of the arm, which is the shoulder in Skeleton. Each limb is
        // pinned by its upper end like this and twists along its own length.
        AddJoint(upperArm, chestBody, {0.0f, d.upperArm / 2.0f, 0.0f}, Vector3::down(), sv::SHOULDER_SWING,
                 sv::SHOULDER_TILT, sv::SHOULDER_TWIST);

        GameObject* lowerArm = Part(ARM_NAMES[i][1], upperArm->transform(), k.lowerArm[i], k.upperArm[i]);
        // Replaces the position set by Part, since the upper arm is turned and the offset was
        // measured in the skin's space. Undoing the turn leaves (0, -(upperArm + lowerArm) / 2,
        // 0), straight along the bone. The forearm needs no turn of its own, as it takes over that
        // of its parent.
        lowerArm->transform()->SetLocalPosition(k.armTurn[i].Inverse() * (k.lowerArm[i] - k.upperArm[i]));
        AddBody(lowerArm, sv::LOWER_ARM_SHARE, sv::LIMB_ANGULAR_DRAG, sv::CHARACTER_PART_LAYER,
                meshes.lowerArm);
        AddCapsule(lowerArm, d.armRadius * 0.92f, d.lowerArm);
        // A second collider on the same body, so the hand moves with the forearm and has no joint
        // or mass of its own.
        auto* hand = AddCollider<engine::SphereCollider>(lowerArm);
        hand->SetRadius(d.handRadius);
        hand->SetCenter({0.0f, -d.lowerArm / 2.0f - 0.02f, 0.0f});
        AddJoint(lowerArm, upperArmBody, {0.0f, d.lowerArm / 2.0f, 0.0f}, Vector3::down(), sv::ELBOW_SWING,
                 sv::ELBOW_TILT, sv::LIMB_TWIST);
        // The side flips the sign, so both arms swing outwards and back together. The forearm adds
        // 0.6 of the same swing on top of what it gets from the upper arm.
        animator->AddBone(upperArm->transform(), {0.0f, 0.0f, side * sv::IDLE_ARM_SWING_DEGREES}, 0.0f, 0.4f);
        animator->AddBone(lowerArm->transform(), {0.0f, 0.0f, side * sv::IDLE_ARM_SWING_DEGREES * 0.6f}, 0.0f,
                          0.8f);

        GameObject* upperLeg = Part(LEG_NAMES[i][0], pelvis->transform(), k.upperLeg[i], k.pelvis);
        engine::Rigidbody* upperLegBody = AddBody(upperLeg, sv::UPPER_LEG_SHARE, sv::LIMB_ANGULAR_DRAG,
                                                  sv::CHARACTER_PART_LAYER, meshes.upperLeg);
        AddCapsule(upperLeg, d.legRadius, d.upperLeg);
        // The upper end of the leg is the hip, and it is joined to the pelvis, so a swing of the
        // chest does not pull the legs along directly.
        AddJoint(upperLeg, pelvisBody, {0.0f, d.upperLeg / 2.0f, 0.0f}, Vector3::down(), sv::HIP_SWING,
                 sv::HIP_TILT, sv::HIP_TWIST);

        animator->AddBone(upperLeg->transform(), {});

        // The legs are not turned, so the plain offset from Part is already right here, unlike for
        // the forearm.
        GameObject* lowerLeg = Part(LEG_NAMES[i][1], upperLeg->transform(), k.lowerLeg[i], k.upperLeg[i]);
        animator->AddBone(lowerLeg->transform(), {});
        AddBody(lowerLeg, sv::LOWER_LEG_SHARE, sv::LIMB_ANGULAR_DRAG, sv::CHARACTER_PART_LAYER,
                meshes.lowerLeg);
        AddCapsule(lowerLeg, d.legRadius * 0.92f, d.lowerLeg);
        AddJoint(lowerLeg, upperLegBody, {0.0f, d.lowerLeg / 2.0f, 0.0f}, Vector3::down(), sv::KNEE_SWING,
                 sv::KNEE_TILT, sv::LIMB_TWIST);
    }

    auto* info = root->AddComponent<PlayerInfo>();
    info->name = name;
    info->icon = std::move(icon);
    info->smallIcon = std::move(smallIcon);
    // All the bodies hang below the pelvis, so going through its children reaches the whole
    // ragdoll.
    info->fbxRoot = pelvis->transform();
    // Despite the names of these two fields, they receive the pelvis and the head, the lower and
    // upper ends of the trunk, and not a left and a right body.
    info->leftForceRigidbody = pelvisBody;
    info->rightForceRigidbody = headBody;
    return root;
}

} // namespace

// Gives the factors by which Dims multiplies the base sizes. They are filled in by position, so
// their order has to follow the fields of BuildShape.
BuildShape ShapeOf(BodyBuild build) {
    switch (build) {
    case BodyBuild::Regular:
        break;
    case BodyBuild::Tall:
        return {1.2f, 0.85f, 1.12f, 1.15f, 0.9f, 0.92f};
    case BodyBuild::Round:
        return {0.78f, 1.3f, 0.9f, 0.88f, 1.18f, 1.06f};
    case BodyBuild::Broad:
        return {1.05f, 1.32f, 1.05f, 1.1f, 1.32f, 0.94f};
    }
    // Regular comes here through its break and takes the defaults that BuildShape declares, as
    // would a new build that has no case yet.
    return {};
}

// Returns a recipe and builds nothing yet. Name, style and icons are copied into it, so the
// caller's row may disappear before the first character is spawned.
engine::Prefab MakeCharacterPrefab(const std::string& name, const CharacterStyle& style, PictureRef icon,
                                   PictureRef smallIcon) {
    // The meshes of a character are made the first time it is dressed and shared by every copy after.
    return engine::Prefab(name, [name, style, icon, smallIcon](Transform* parent) {
        // This map is shared by the recipes of all characters, which is why it is keyed by name.
        // If two styles had the same name, both would wear the meshes of whichever was spawned
        // first.
        static std::map<std::string, std::shared_ptr<CharacterMeshes>> made;
        // Looking up a new name inserts an empty pointer, and as entry is a reference, filling it
        // below stores the meshes in the map. Later copies find them there and skip MakeMeshes.
        std::shared_ptr<CharacterMeshes>& entry = made[name];
        if (!entry) {
            entry = std::make_shared<CharacterMeshes>(MakeMeshes(style));
        }
        return BuildCharacter(parent, name, style, *entry, icon, smallIcon);
    });
}
