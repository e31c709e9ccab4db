/*
 * Builds the prefabs for the leaves, the spiral, the diamond and the confetti and sparkle effects,
 * and paints their textures in code. Each prefab wraps a function that creates a fresh object tree
 * under the given parent, so meshes, materials and particle settings are put together when that
 * function runs. The textures come from Draw, which turns a formula over the unit square into
 * pixels; Sparkle is shared by the diamond's shine and its burst.
 */
#include "content/ExtrasTemplates.h"
#include "content/MeshParts.h"
#include "content/SceneParts.h"
#include "content/SceneValues.h"

#include "game/extras/Diamond.h"
#include "game/extras/Leaf.h"
#include "game/extras/Spiral.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <cstdint>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;
using SceneParts::DrawMesh;
using SceneParts::Unlit;
namespace sv = SceneValues;

namespace {

using Pixels = std::vector<std::uint8_t>;

// Writes one texel as four bytes, red first, at offset (y * width + x) * 4. Channels are clamped
// before scaling, since a value outside 0..1 would not fit a byte, and the added 0.5 rounds to
// nearest: 0.5 becomes 128.
void Put(Pixels& p, int width, int x, int y, const Color& c) {
    std::uint8_t* texel = &p[(static_cast<std::size_t>(y) * width + x) * 4];
    texel[0] = static_cast<std::uint8_t>(engine::Mathf::Clamp01(c.r) * 255.0f + 0.5f);
    texel[1] = static_cast<std::uint8_t>(engine::Mathf::Clamp01(c.g) * 255.0f + 0.5f);
    texel[2] = static_cast<std::uint8_t>(engine::Mathf::Clamp01(c.b) * 255.0f + 0.5f);
    texel[3] = static_cast<std::uint8_t>(engine::Mathf::Clamp01(c.a) * 255.0f + 0.5f);
}

// A square picture drawn texel by texel from a function of (x, y) in -1..1.
// Painted when first drawn, so a run without a window never paints one.
template <class Shade> std::shared_ptr<engine::Texture> Draw(int size, const char* name, Shade shade) {
    // The painter runs after Draw has returned, so it captures size and shade by value.
    auto texture = engine::Texture::Later(
        size, size,
        [size, shade] {
            Pixels p(static_cast<std::size_t>(size) * size * 4);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // Samples the middle of the texel, which keeps the picture symmetric: at size
                    // 64 the first column is -0.984 and the last 0.984.
                    float u = (x + 0.5f) / size * 2.0f - 1.0f;
                    float v = (y + 0.5f) / size * 2.0f - 1.0f;
                    Put(p, size, x, y, shade(u, v));
                }
            }
            return engine::Texture::FromPixels(size, size, std::move(p));
        },
        false);
    texture->name = name;
    return texture;
}

// A star of `points` rays with a soft core: the sparkle, the flash and the highlight.
float Star(float u, float v, int points, float phase, float sharpness) {
    float d = std::hypot(u, v);
    float angle = std::atan2(v, u) + phase;
    // The absolute cosine peaks `points` times per turn, since the angle is multiplied by only
    // half of it: 4 points give cos(2 * angle), with peaks 90 degrees apart. A higher sharpness
    // makes the rays thinner.
    float rays = std::pow(std::fabs(std::cos(angle * points * 0.5f)), sharpness);
    float core = std::exp(-d * d * 18.0f);
    float ray = rays * engine::Mathf::Clamp01(1.0f - d);
    // Squaring makes a ray fade faster towards the rim: halfway out along its middle it adds 0.25,
    // while the core is down to about 0.01. Rays reach 0 at distance 1, so they are not cut off by
    // the picture's sides.
    return engine::Mathf::Clamp01(core + ray * ray);
}

struct LeafLook {
    const char* name;
    unsigned colour;
    unsigned vein;
    Vector3 size;
};

constexpr LeafLook LEAVES[3] = {
    {"LeafGreen", 0x7CB342, 0x33691E, {0.42f, 0.2f, 0.04f}},
    {"LeafOrange", 0xFB8C00, 0xBF360C, {0.36f, 0.22f, 0.04f}},
    {"LeafYellow", 0xFDD835, 0xF57F17, {0.3f, 0.16f, 0.04f}},
};

} // namespace

namespace ExtrasTemplates {

std::vector<engine::Prefab> Leaves() {
    std::vector<engine::Prefab> leaves;
    for (const LeafLook& look : LEAVES) {
        // Captures the look by value, so the prefab's function does not depend on the loop's
        // variable.
        leaves.emplace_back(look.name, [look](Transform* parent) {
            GameObject* root = GameObject::Create(look.name, parent);
            MeshParts shape;
            shape.Add(Mesh::Sphere(1.0f, 12, 8), {}, Rgb(look.colour), {}, look.size);
            // The vein is moved off centre and made long enough to stick out at one end like a
            // stem: for the green leaf it is shifted by -0.252 and scaled to 0.798 along x.
            shape.Add(Mesh::Box(Vector3::one()), {-look.size.x * 0.6f, 0.0f, -0.02f}, Rgb(look.vein), {},
                      {look.size.x * 1.9f, 0.025f, 0.02f});
            auto material = std::make_shared<Material>("Leaf", Color::white());
            material->doubleSided = true;
            DrawMesh(root, shape.Build(), material);
            auto* leaf = root->AddComponent<::Leaf>();
            leaf->moveSpeed = sv::LEAF_SPEED;
            leaf->rotationSpeed = sv::LEAF_ROTATION_SPEED;
            return root;
        });
    }
    return leaves;
}

// One thin glowing ring with the component that drives it. Additive blending makes it brighten
// what lies behind it instead of covering it.
engine::Prefab Spiral() {
    return engine::Prefab("Spiral", [](Transform* parent) {
        GameObject* root = GameObject::Create("Spiral", parent);
        root->transform()->SetLocalScale(Vector3::one() * 0.6f);
        auto material = Unlit("Spiral", Color::white());
        material->SetColor(Color(0.75f, 0.9f, 1.0f, 1.0f));
        material->blend = engine::BlendMode::Additive;
        material->emission = 1.0f;
        // A flat ring in the court's floor plane; stretched sideways as it rises it reads as a swirl of air.
        DrawMesh(root, Mesh::Torus(0.5f, 0.07f, 48, 6), material);
        // The leading :: is needed: inside this namespace the plain name finds the function being
        // defined here, not the component class.
        root->AddComponent<::Spiral>();
        return root;
    });
}

// A root that carries the size, with separate children for the gem, its two shines and the pickup
// trigger. Scaling the root scales the visible parts together.
engine::Prefab Diamond() {
    return engine::Prefab("Diamond", [](Transform* parent) {
        GameObject* root = GameObject::Create("Diamond", parent);
        root->transform()->SetLocalScale(Vector3::one() * sv::DIAMOND_SIZE);

        GameObject* gem = GameObject::Create("diamond", root->transform());
        MeshParts shape;
        // A brilliant cut: a low crown over a deep pavilion, six facets round, meeting at the girdle (y = 0).
        shape.Add(Mesh::Cone(1.0f, 1.0f, 6), {0.0f, 0.14f, 0.0f}, Rgb(0x7FE7FF), {}, {0.55f, 0.28f, 0.55f});
        // Turned upside down so its point faces down. Half its height is 0.31, the same as its
        // offset, so its wide end lies at y = 0, where the crown's base (0.14 - 0.14) lies as
        // well.
        shape.Add(Mesh::Cone(1.0f, 1.0f, 6), {0.0f, -0.31f, 0.0f}, Rgb(0x29B6F6), {180.0f, 0.0f, 0.0f},
                  {0.55f, 0.62f, 0.55f});
        auto gemMaterial = std::make_shared<Material>("Gem", Color::white());
        gemMaterial->emission = 0.35f;
        gemMaterial->rim = 1.5f;
        DrawMesh(gem, shape.Build(), gemMaterial);

        // One material serves both shines, so a change to it shows on both.
        auto shineMaterial = Unlit("Shine", Color::white());
        shineMaterial->SetTexture(Sparkle());
        shineMaterial->blend = engine::BlendMode::Additive;
        shineMaterial->doubleSided = true;
        // The negative z puts the shines in front of the gem for a camera that looks along +z, as
        // the court camera does.
        const Vector3 places[2] = {{0.3f, 0.35f, -0.45f}, {-0.32f, -0.15f, -0.45f}};
        for (int i = 0; i < 2; ++i) {
            std::string name = "Shine" + std::to_string(i + 1);
            GameObject* holder = GameObject::Create(name, root->transform());
            holder->transform()->SetLocalPosition(places[i]);
            DrawMesh(holder, Mesh::Quad(0.8f, 0.8f), shineMaterial);
        }

        // The component sits on the same object as the trigger collider, not on the prefab's root.
        GameObject* trigger = GameObject::Create("Pickup", root->transform());
        auto* sphere = trigger->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(sv::DIAMOND_TRIGGER_RADIUS);
        sphere->SetIsTrigger(true);
        trigger->AddComponent<::Diamond>();
        return root;
    });
}

// A single burst thrown out of a cone, with no steady emission set here. Pieces take their colours
// from the palette and fade out through an end colour with zero alpha.
engine::Prefab ConfettiBlast() {
    return engine::Prefab("ConfettiBlast", [](Transform* parent) {
        GameObject* root = GameObject::Create("ConfettiBlast", parent);
        engine::ParticleSettings s;
        s.look = engine::ParticleLook::Confetti;
        // Just after the start, so the burst comes out where the effect is placed once made, not where it
        // was made.
        s.bursts = {{0.001f, sv::CONFETTI_BLAST_COUNT}};
        s.shape = engine::ParticleShape::Cone;
        s.coneAngle = 40.0f;
        s.shapeRadius = 0.4f;
        s.speed = {6.0f, 12.0f};
        s.lifetime = {1.6f, 2.4f};
        s.size = {0.12f, 0.2f};
        s.spin = {180.0f, 720.0f};
        s.gravity = 0.6f;
        s.drag = 1.2f;
        s.endSize = 1.0f;
        s.endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
        s.palette = {Rgb(0xFF5A5F), Rgb(0xFFD23F), Rgb(0x3BCEAC),
                     Rgb(0x7B6CF6), Rgb(0xFF9ECD), Rgb(0x4FC3F7)};
        s.destroyWhenDone = true;
        root->AddComponent<engine::ParticleSystem>(s);
        return root;
    });
}

// Unlike the blast, this emits at a steady rate for a set time from a wide, flat box high above
// its parent's origin, so pieces rain down over the scene.
engine::Prefab ConfettiShower() {
    return engine::Prefab("ConfettiShower", [](Transform* parent) {
        GameObject* root = GameObject::Create("ConfettiShower", parent);
        root->transform()->SetLocalPosition({0.0f, 14.0f, -1.0f});
        engine::ParticleSettings s;
        s.look = engine::ParticleLook::Confetti;
        s.duration = sv::CONFETTI_SHOWER_SECONDS;
        s.rateOverTime = sv::CONFETTI_SHOWER_RATE;
        s.shape = engine::ParticleShape::Box;
        s.boxSize = {10.0f, 0.5f, 2.0f};
        s.speed = {0.5f, 1.5f};
        // Pieces released at the very end still live up to 5 seconds, so the effect outlasts its
        // emission time by as much.
        s.lifetime = {4.0f, 5.0f};
        s.size = {0.14f, 0.22f};
        s.spin = {180.0f, 540.0f};
        s.gravity = 0.25f;
        s.drag = 0.6f;
        // Ends at 0.6 alpha, so pieces are still visible when their life runs out.
        s.endColor = Color(1.0f, 1.0f, 1.0f, 0.6f);
        s.palette = {Rgb(0xFF5A5F), Rgb(0xFFD23F), Rgb(0x3BCEAC),
                     Rgb(0x7B6CF6), Rgb(0xFF9ECD), Rgb(0xFFFFFF)};
        s.destroyWhenDone = true;
        root->AddComponent<engine::ParticleSystem>(s);
        return root;
    });
}

engine::Prefab DiamondBurst() {
    return engine::Prefab("DiamondBurst", [](Transform* parent) {
        GameObject* root = GameObject::Create("DiamondBurst", parent);
        engine::ParticleSettings s;
        // The same slight delay as in ConfettiBlast, and for the same reason.
        s.bursts = {{0.001f, sv::DIAMOND_BURST_COUNT}};
        s.shape = engine::ParticleShape::Sphere;
        s.shapeRadius = 0.15f;
        s.speed = {2.5f, 5.0f};
        s.lifetime = {0.4f, 0.8f};
        s.size = {0.25f, 0.45f};
        s.spin = {90.0f, 360.0f};
        s.drag = 2.5f;
        s.endSize = 0.2f;
        // Uses a pair of start colours, the crown's light blue and white, where the confetti uses
        // a palette.
        s.startColor = Rgb(0x7FE7FF);
        s.startColorAlt = Color::white();
        s.endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
        s.additive = true;
        s.texture = Sparkle();
        s.destroyWhenDone = true;
        root->AddComponent<engine::ParticleSystem>(s);
        return root;
    });
}

// The static is created on the first call and shared from then on, so the returned reference stays
// valid between calls. The phase of a quarter pi turns the four rays onto the diagonals.
const std::shared_ptr<engine::Texture>& Sparkle() {
    static const auto texture = Draw(64, "sparkle", [](float u, float v) {
        float a = Star(u, v, 4, engine::Mathf::PI / 4.0f, 24.0f);
        return Color(1.0f, 1.0f, 1.0f, a);
    });
    return texture;
}

const std::shared_ptr<engine::Texture>& Flash() {
    static const auto texture = Draw(64, "flash", [](float u, float v) {
        float a = Star(u, v, 6, 0.0f, 30.0f);
        // Adds a wide halo of up to 0.5 under the six rays. At the centre the sum is 1.5, hence
        // the clamp.
        float glow = std::exp(-(u * u + v * v) * 4.0f) * 0.5f;
        return Color(1.0f, 1.0f, 0.95f, engine::Mathf::Clamp01(a + glow));
    });
    return texture;
}

// Makes new textures on every call, so callers should keep the result. The rays are 36 degrees
// apart and the frames together turn by just that angle, so the last frame leads back into the
// first: with 12 frames each step is 3 degrees. A count of 0 gives an empty list.
std::vector<std::shared_ptr<engine::Texture>> HighlightFrames(int count) {
    std::vector<std::shared_ptr<engine::Texture>> frames;
    for (int i = 0; i < count; ++i) {
        // Each frame turns the crown of rays a little further and lets it breathe.
        float phase = engine::Mathf::PI * 2.0f / 10.0f * static_cast<float>(i) / static_cast<float>(count);
        // Runs one full wave over the frames, between 0.7 and 1.0. It never exceeds 1, so the disc
        // stays within the picture.
        float swell = 0.85f + 0.15f * std::sin(2.0f * engine::Mathf::PI * i / count);
        std::string name = "highlight" + std::to_string(i);
        frames.push_back(Draw(64, name.c_str(), [phase, swell](float u, float v) {
            float d = std::hypot(u, v) / swell;
            float angle = std::atan2(v, u) + phase;
            float rays = 0.5f + 0.5f * std::cos(angle * 10.0f);
            // Full strength out to a distance of 0.2, then down to 0 at 1. At 0.6 the disc is 0.5,
            // so the next line gives 0.25 along a ray and 0.0875 between rays.
            float disc = engine::Mathf::Clamp01((1.0f - d) / 0.8f);
            float alpha = disc * disc * (0.35f + 0.65f * rays);
            float core = std::exp(-d * d * 10.0f);
            return Color(1.0f, 0.9f + 0.1f * core, 0.4f + 0.5f * core,
                         engine::Mathf::Clamp01(alpha + core * 0.5f));
        }));
    }
    return frames;
}

} // namespace ExtrasTemplates
