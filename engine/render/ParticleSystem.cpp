/*
 * Simulates particles on the CPU and rebuilds one mesh of quads from them for drawing. Awake sets
 * up the material and may call Play; Update then passes the frame time to Simulate, which emits,
 * moves and removes the entries of `alive`. PrepareDraw turns what is left into vertices, in the
 * space that drawMatrix expects, so those two must agree on worldSpace. Every random choice comes
 * from the system's own `rng`, so the order of the draws is part of the result for a given seed.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float GRAVITY = 9.8f;
std::uint32_t systemsMade = 0;

const std::shared_ptr<Texture>& SoftDot() {
    // Built once, at the first call, and then shared by every material that uses it.
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int SIZE = 64;
        std::vector<std::uint8_t> pixels(SIZE * SIZE * 4);
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // Pixel centres map to -1..1, so the dot touches the edges of the picture and the
                // corners, beyond distance 1, clamp to zero alpha.
                float dx = (x + 0.5f) / SIZE * 2 - 1, dy = (y + 0.5f) / SIZE * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = Mathf::Clamp01(1.0f - d);
                // Smoothstep flattens the slope at the centre and at the rim, so no hard edge
                // shows: 0.25 becomes 0.156 and 0.5 stays 0.5. The colour stays white, leaving the
                // tint to the vertices.
                a = a * a * (3 - 2 * a);
                std::uint8_t* p = &pixels[(y * SIZE + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
            }
        }
        auto texture = std::make_shared<Texture>(SIZE, SIZE, std::move(pixels), TextureSettings{});
        texture->name = "soft dot";
        return texture;
    }();
    return dot;
}

Vector3 ScaleOf(const Transform* t) {
    Vector3 s = t->lossyScale();
    return s;
}

} // namespace

ParticleSystem::ParticleSystem(const ParticleSettings& s) : settings(s) {
    auto mesh = std::make_shared<Mesh>();
    mesh->dynamic = true;
    mesh->name = "Particles";
    SetMesh(std::move(mesh));
    // systemsMade advances here only when no seed is given, so a system with a fixed seed does not
    // shift the seeds of those made after it.
    std::uint32_t seed = s.seed ? s.seed : 0x9E3779B9u * ++systemsMade;
    rng = seed * 6364136223846793005ull + 1442695040888963407ull;
}

// The base copy brings the other system's mesh pointer along, so a new mesh has to replace it, or
// both systems would overwrite the same vertices. Live particles and the play state are not
// copied. The changed rng gives the copy a different sequence from its source.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : MeshRenderer(other), settings(other.settings), rng(other.rng ^ 0xA5A5A5A5u * ++systemsMade) {
    auto mesh = std::make_shared<Mesh>();
    mesh->dynamic = true;
    mesh->name = "Particles";
    SetMesh(std::move(mesh));
}

float ParticleSystem::NextFloat() {
    // PCG32, so effects never draw from the game's own random numbers.
    std::uint64_t old = rng;
    rng = old * 6364136223846793005ull + 1442695040888963407ull;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    std::uint32_t value = (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    // The top 24 bits fit a float exactly, so the result lies in 0 to just under 1 and never
    // rounds up to 1.
    return static_cast<float>(value >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    EnsureMaterial();
    if (settings.playOnAwake) {
        Play();
    }
}

namespace {

// Used both for a system's own material and for BuiltInLooks, which keeps the two alike. Both
// sides are drawn because confetti turns its back to the camera as it spins.
std::shared_ptr<Material> LookMaterial(ParticleLook look, const std::shared_ptr<Texture>& texture,
                                       bool additive) {
    bool confetti = look == ParticleLook::Confetti;
    auto material = std::make_shared<Material>(confetti ? "Confetti" : "Particles", Color::white(),
                                               confetti ? MaterialKind::Lit : MaterialKind::Unlit);
    material->SetTexture(texture ? texture : confetti ? nullptr : SoftDot());
    material->blend = additive ? BlendMode::Additive : BlendMode::Transparent;
    material->doubleSided = true;
    material->rim = confetti ? 0.3f : 0.0f;
    return material;
}

} // namespace

// A material that is already set wins, so changing look, texture or additive after the first call
// has no effect on it.
void ParticleSystem::EnsureMaterial() {
    if (sharedMaterial()) {
        return;
    }
    SetSharedMaterial(LookMaterial(settings.look, settings.texture, settings.additive));
}

const std::vector<std::shared_ptr<Material>>& ParticleSystem::BuiltInLooks() {
    static const std::vector<std::shared_ptr<Material>> looks = {
        LookMaterial(ParticleLook::Billboard, nullptr, false),
        LookMaterial(ParticleLook::Billboard, nullptr, true),
        LookMaterial(ParticleLook::Confetti, nullptr, false),
        LookMaterial(ParticleLook::Confetti, nullptr, true),
    };
    return looks;
}

// Restarts the cycle but leaves particles that are still alive in place. The bursts are sorted
// because nextBurst walks them once in order of time and stops at the first that is not due.
void ParticleSystem::Play() {
    playing = true;
    cycleTime = 0.0f;
    emitDebt = 0.0f;
    nextBurst = 0;
    std::sort(settings.bursts.begin(), settings.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Bursts at the very start come out at once, so a blast shows in the frame it is made.
    while (nextBurst < settings.bursts.size() && settings.bursts[nextBurst].time <= 0.0f) {
        Emit(settings.bursts[nextBurst++].count);
    }
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) {
        alive.clear();
    }
}

// Particles beyond maxParticles are dropped, not saved for later: with 990 alive and a limit of
// 1000, a burst of 120 adds 10.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(alive.size()) < settings.maxParticles; ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    Particle p;
    Vector3 direction(0, 1, 0);
    Vector3 local;
    switch (settings.shape) {
    case ParticleShape::Point:
        direction = Vector3(NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1).normalized();
        break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        Vector3 d;
        // Points outside the unit ball are redrawn, since normalising points from a whole cube
        // would favour its corners. Points very near the centre are redrawn too, as they have no
        // dependable direction.
        do {
            d = {NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1};
        } while (d.sqrMagnitude() > 1.0f || d.sqrMagnitude() < 1e-4f);
        direction = d.normalized();
        if (settings.shape == ParticleShape::Hemisphere) {
            direction.y = std::fabs(direction.y);
        }
        local = direction * (settings.shapeRadius * NextFloat());
        break;
    }
    case ParticleShape::Cone: {
        float around = NextFloat() * 2 * Mathf::PI;
        // The square root evens out the spread, here and for the radius below: a draw of 0.25
        // gives half the radius, and the inner half of a disc holds a quarter of its area. Both
        // use the same `around`, so particles lean outwards from where they start.
        float tilt = settings.coneAngle * Mathf::Deg2Rad * std::sqrt(NextFloat());
        direction = {std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around)};
        float r = settings.shapeRadius * std::sqrt(NextFloat());
        local = {r * std::cos(around), 0, r * std::sin(around)};
        break;
    }
    case ParticleShape::Box:
        local = {(NextFloat() - 0.5f) * settings.boxSize.x, (NextFloat() - 0.5f) * settings.boxSize.y,
                 (NextFloat() - 0.5f) * settings.boxSize.z};
        direction = Vector3::down();
        break;
    }
    float scale = 1.0f;
    if (gameObject()) {
        scale = ScaleOf(transform()).x;
    }
    float speed = Pick(settings.speed) * scale;
    if (settings.worldSpace && gameObject()) {
        p.position = transform()->TransformPoint(local);
        // Only the rotation is applied to the direction, because speed already includes the scale.
        p.velocity = transform()->rotation() * direction * speed;
    } else {
        p.position = local;
        p.velocity = direction * speed;
    }
    // PrepareDraw divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(0.01f, Pick(settings.lifetime));
    p.size = Pick(settings.size) * scale;
    if (!settings.palette.empty()) {
        // The draw is below 1, but its product with the size may round up to the size, hence the
        // clamp. With three colours, 0.7 gives 2.1 and so index 2.
        auto index = std::min(settings.palette.size() - 1,
                              static_cast<std::size_t>(NextFloat() * settings.palette.size()));
        p.color = settings.palette[index];
    } else {
        p.color = Color::Lerp(settings.startColor, settings.startColorAlt, NextFloat());
    }
    float spinMagnitude = Pick(settings.spin);
    p.spin = NextFloat() < 0.5f ? -spinMagnitude : spinMagnitude;
    p.angle = NextFloat() * 360.0f;
    if (settings.look == ParticleLook::Confetti) {
        p.spinAxis = Vector3(NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1).normalized();
        // A unit axis has squared length 1, so a value under 0.5 means there was no direction to
        // normalise, and the x axis stands in.
        if (p.spinAxis.sqrMagnitude() < 0.5f) {
            p.spinAxis = Vector3::right();
        }
        p.orientation = Quaternion::Euler(NextFloat() * 360, NextFloat() * 360, NextFloat() * 360);
    }
    alive.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    if (playing) {
        cycleTime += dt;
        while (nextBurst < settings.bursts.size() && settings.bursts[nextBurst].time <= cycleTime) {
            Emit(settings.bursts[nextBurst++].count);
        }
        // The fraction left over is carried to the next step, so slow rates still emit: 30 per
        // second at 1/60 s adds 0.5 a step, which makes one particle every second step.
        emitDebt += settings.rateOverTime * dt;
        int due = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(due);
        Emit(due);
        if (cycleTime >= settings.duration) {
            if (settings.looping) {
                // The time past the end carries over, so the cycle does not drift: with a duration
                // of 1, 1.02 becomes 0.02 and bursts at 0 come out in this same step. The lower
                // limit keeps fmod from dividing by zero.
                cycleTime = std::fmod(cycleTime, std::max(settings.duration, 1e-3f));
                nextBurst = 0;
                while (nextBurst < settings.bursts.size() && settings.bursts[nextBurst].time <= cycleTime) {
                    Emit(settings.bursts[nextBurst++].count);
                }
            } else {
                playing = false;
            }
        }
    }
    // Without the floor at zero, a long step with strong drag would turn the velocity round. A
    // drag of 0.5 over 0.02 s keeps 0.99 of it.
    float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    Vector3 fall(0, -GRAVITY * settings.gravity * dt, 0);
    // Particles emitted earlier in this step are advanced by the full dt as well. The velocity
    // changes before the position, so gravity already counts in the first move.
    for (Particle& p : alive) {
        p.age += dt;
        p.velocity = p.velocity * keep + fall;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        if (settings.look == ParticleLook::Confetti) {
            p.orientation = (Quaternion::AngleAxis(p.spin * dt, p.spinAxis) * p.orientation).Normalized();
        }
    }
    std::erase_if(alive, [](const Particle& p) { return p.age >= p.lifetime; });
    // Checked after the expired particles are erased, so the object goes in the same step as its
    // last particle.
    if (settings.destroyWhenDone && !isAlive() && gameObject()) {
        Destroy(gameObject());
    }
}

// World-space particles already store world positions, and applying the object's transform would
// move them twice.
Matrix4x4 ParticleSystem::drawMatrix() const {
    return settings.worldSpace ? Matrix4x4::identity() : transform()->localToWorldMatrix();
}

void ParticleSystem::PrepareDraw() {
    EnsureMaterial();
    Mesh& m = *mesh();
    m.vertices.clear();
    m.indices.clear();
    Vector3 right = Vector3::right(), up = Vector3::up(), toCamera = Vector3::back();
    if (const Camera* camera = Camera::main()) {
        right = camera->transform()->right();
        up = camera->transform()->up();
        toCamera = -camera->transform()->forward();
    }
    if (!settings.worldSpace && gameObject()) {
        // drawMatrix will apply the object's rotation to these vertices, so the camera's axes are
        // turned back by it first; the two cancel and the billboards still face the camera.
        Quaternion inverse = transform()->rotation().Inverse();
        right = inverse * right;
        up = inverse * up;
        toCamera = inverse * toCamera;
    }
    for (const Particle& p : alive) {
        float life = Mathf::Clamp01(p.age / p.lifetime);
        // With endSize 0.5, a particle of size 0.2 is 0.15 across halfway through its life.
        float size = p.size * Mathf::LerpUnclamped(1.0f, settings.endSize, life);
        Color color = p.color * Color::Lerp(Color::white(), settings.endColor, life);
        if (settings.fadeIn > 0.0f && life < settings.fadeIn) {
            color.a *= life / settings.fadeIn;
        }
        Vector3 axisX, axisY, normal;
        if (settings.look == ParticleLook::Confetti) {
            axisX = p.orientation * Vector3::right() * (size * 0.5f);
            // These are half extents, so a size of 0.25 gives a piece 0.25 wide and 0.16 high.
            axisY = p.orientation * Vector3::up() * (size * 0.32f);
            normal = p.orientation * Vector3::back();
        } else {
            float a = p.angle * Mathf::Deg2Rad;
            float c = std::cos(a) * size * 0.5f, s = std::sin(a) * size * 0.5f;
            // Turns the quad within the camera's plane: at 90 degrees axisX points along up and
            // axisY along minus right, still perpendicular and of equal length.
            axisX = right * c + up * s;
            axisY = up * c - right * s;
            normal = toCamera;
        }
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        // Corners run top left, top right, bottom right, bottom left, which is clockwise from the
        // camera and matches v growing downwards. The two triangles share the first and third.
        m.vertices.push_back({p.position - axisX + axisY, normal, {0, 0}, color});
        m.vertices.push_back({p.position + axisX + axisY, normal, {1, 0}, color});
        m.vertices.push_back({p.position + axisX - axisY, normal, {1, 1}, color});
        m.vertices.push_back({p.position - axisX - axisY, normal, {0, 1}, color});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Needed even when no particle is left: the bounds must follow the new vertices, because
    // GatherPasses tests them to decide whether to draw the mesh.
    m.MarkChanged();
}

} // namespace engine
