/*
 * Builds two creature prefabs in code from coloured spheres, capsules and cones. Each prefab holds
 * a function that makes a root object, gathers the shapes of one moving piece at a time in a
 * MeshParts, and turns each gathering into a child object. Body hangs from the root while Head and
 * Tail hang from Body, so Body has to be made first and carries the other two when it moves. Shape
 * positions are relative to their own piece, and the root's scale applies to the whole creature.
 */
#include "content/PetTemplates.h"
#include "content/MeshParts.h"
#include "content/SceneValues.h"

#include "game/extras/PetAnimator.h"
#include "game/extras/PetInfo.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;

namespace {

// Shapes gathered in one MeshParts share a single renderer and move as one. The material is plain
// white because colours are given shape by shape when they are added.
GameObject* Part(const char* name, Transform* parent, const Vector3& position, const MeshParts& shape) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    object->AddComponent<engine::MeshRenderer>(shape.Build(),
                                               std::make_shared<engine::Material>("Pet", Color::white()));
    return object;
}

// Returns a root that has no pieces yet; the caller attaches them. Scaling here lets the shapes
// below keep one set of units, whatever PET_MODEL_SCALE is.
GameObject* Root(const std::string& name, Transform* parent, const PictureRef& icon,
                 const PictureRef& smallIcon) {
    GameObject* root = GameObject::Create(name, parent);
    auto* info = root->AddComponent<PetInfo>();
    info->name = name;
    info->icon = icon;
    info->smallIcon = smallIcon;
    root->AddComponent<PetAnimator>();
    root->transform()->SetLocalScale(engine::Vector3::one() * SceneValues::PET_MODEL_SCALE);
    return root;
}

// Adds a mirrored pair of eyes, each of three balls measured in `size`. The pupil's front reaches
// z + 1.1 size, just past the white's z + size, so it shows. The glint's sideways shift is not
// mirrored, so both eyes catch the light on the same side.
void Eyes(MeshParts& head, float x, float y, float z, float size) {
    auto ball = Mesh::Sphere(1.0f, 12, 8);
    for (float side : {-1.0f, 1.0f}) {
        head.Add(ball, {side * x, y, z}, Rgb(0xFFFFFF), {}, Vector3::one() * size);
        head.Add(ball, {side * x, y, z + size * 0.55f}, Rgb(0x1B1B1B), {}, Vector3::one() * size * 0.55f);
        head.Add(ball, {side * x + size * 0.2f, y + size * 0.25f, z + size * 0.85f}, Rgb(0xFFFFFF), {},
                 Vector3::one() * size * 0.18f);
    }
}

} // namespace

namespace PetTemplates {

engine::Prefab Pembo(const std::string& name, PictureRef icon, PictureRef smallIcon) {
    // The function captures copies of its arguments, so it does not depend on the caller's
    // variables when an instance is made.
    return engine::Prefab(name, [name, icon, smallIcon](Transform* parent) {
        GameObject* root = Root(name, parent, icon, smallIcon);
        const Color fur = Rgb(0xC8A27A);
        const Color patch = Rgb(0xF3E2C7);
        const Color dark = Rgb(0x6D4C41);
        auto ball = Mesh::Sphere(1.0f, 18, 12);

        MeshParts body;
        body.Add(ball, {}, fur, {}, {0.2f, 0.17f, 0.24f});
        // The patch reaches as far forward as the body, z 0.24, but sits 0.03 lower, so it breaks
        // through only low on the chest.
        body.Add(ball, {0.0f, -0.03f, 0.08f}, patch, {}, {0.14f, 0.12f, 0.16f});
        for (float x : {-0.1f, 0.1f}) {
            for (float z : {-0.12f, 0.12f}) {
                body.Add(Mesh::Capsule(0.5f, 2.0f, 10, 3), {x, -0.16f, z}, fur, {}, {0.07f, 0.05f, 0.07f});
                body.Add(ball, {x, -0.21f, z + 0.02f}, patch, {}, {0.05f, 0.03f, 0.06f});
            }
        }
        GameObject* bodyObject = Part("Body", root->transform(), {0.0f, 0.0f, 0.0f}, body);

        MeshParts head;
        head.Add(ball, {}, fur, {}, {0.17f, 0.16f, 0.16f});
        head.Add(ball, {0.0f, -0.04f, 0.13f}, patch, {}, {0.09f, 0.07f, 0.08f});
        head.Add(ball, {0.0f, -0.01f, 0.21f}, Rgb(0x3E2723), {}, {0.035f, 0.03f, 0.03f});
        Eyes(head, 0.065f, 0.04f, 0.13f, 0.035f);
        // Floppy ears hanging down either side of the head.
        for (float side : {-1.0f, 1.0f}) {
            head.Add(ball, {side * 0.16f, -0.04f, -0.01f}, dark, {0.0f, 0.0f, side * 20.0f},
                     {0.05f, 0.13f, 0.08f});
        }
        head.Add(ball, {0.0f, -0.11f, 0.1f}, Rgb(0xFF7597), {}, {0.035f, 0.02f, 0.04f});
        Part("Head", bodyObject->transform(), {0.0f, 0.17f, 0.17f}, head);

        MeshParts tail;
        // The shapes rise from the piece's origin instead of being centred on it, so a turn of
        // Tail swings it from where it joins the body.
        tail.Add(Mesh::Capsule(0.5f, 2.0f, 10, 3), {0.0f, 0.07f, -0.03f}, fur, {-35.0f, 0.0f, 0.0f},
                 {0.05f, 0.06f, 0.05f});
        tail.Add(ball, {0.0f, 0.15f, -0.08f}, patch, {}, Vector3::one() * 0.04f);
        Part("Tail", bodyObject->transform(), {0.0f, 0.05f, -0.22f}, tail);
        return root;
    });
}

engine::Prefab Quillo(const std::string& name, PictureRef icon, PictureRef smallIcon) {
    return engine::Prefab(name, [name, icon, smallIcon](Transform* parent) {
        GameObject* root = Root(name, parent, icon, smallIcon);
        const Color skin = Rgb(0x7FB3D5);
        const Color belly = Rgb(0xE3F2FD);
        const Color quill = Rgb(0x1F4E79);
        auto ball = Mesh::Sphere(1.0f, 18, 12);
        auto cone = Mesh::Cone(1.0f, 1.0f, 8);

        MeshParts body;
        body.Add(ball, {}, skin, {}, {0.22f, 0.2f, 0.22f});
        body.Add(ball, {0.0f, -0.03f, 0.1f}, belly, {}, {0.16f, 0.15f, 0.14f});
        // The crest: rows of quills fanning back over the body.
        for (int row = 0; row < 3; ++row) {
            for (int i = -2; i <= 2; ++i) {
                float x = i * 0.075f;
                // The i * i term drops the outer quills by 0.06 against the middle one, following
                // the round back. Each further row sits higher and further back and tilts 15
                // degrees more, from -60 to -90.
                float y = 0.1f + 0.04f * row - 0.015f * i * i;
                float z = -0.02f - 0.08f * row;
                body.Add(cone, {x, y, z}, quill, {-60.0f - 15.0f * row, 0.0f, -18.0f * i},
                         {0.035f, 0.17f, 0.035f});
            }
        }
        for (float x : {-0.09f, 0.09f}) {
            body.Add(ball, {x, -0.19f, 0.05f}, Rgb(0xFFB74D), {}, {0.05f, 0.025f, 0.07f});
        }
        GameObject* bodyObject = Part("Body", root->transform(), {0.0f, 0.0f, 0.0f}, body);

        MeshParts head;
        head.Add(ball, {}, skin, {}, {0.14f, 0.13f, 0.13f});
        head.Add(ball, {0.0f, -0.02f, 0.07f}, belly, {}, {0.11f, 0.09f, 0.08f});
        // The quarter turn about x lays the cone, which otherwise stands along y, forward along z.
        head.Add(cone, {0.0f, -0.02f, 0.14f}, Rgb(0xFFB74D), {90.0f, 0.0f, 0.0f}, {0.04f, 0.08f, 0.04f});
        Eyes(head, 0.055f, 0.04f, 0.1f, 0.032f);
        for (float side : {-1.0f, 1.0f}) {
            head.Add(ball, {side * 0.08f, -0.03f, 0.1f}, Rgb(0xFF8A80), {}, {0.025f, 0.015f, 0.01f});
        }
        Part("Head", bodyObject->transform(), {0.0f, 0.1f, 0.16f}, head);

        MeshParts tail;
        tail.Add(cone, {0.0f, 0.0f, -0.04f}, quill, {-100.0f, 0.0f, 0.0f}, {0.05f, 0.1f, 0.05f});
        Part("Tail", bodyObject->transform(), {0.0f, -0.02f, -0.2f}, tail);
        return root;
    });
}

} // namespace PetTemplates
