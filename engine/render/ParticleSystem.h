#pragma once

// Bursts and streams of particles: confetti, sparkles, puffs.
//
//   engine::ParticleSettings confetti;
//   confetti.look = engine::ParticleLook::Confetti;
//   confetti.bursts = {{0.0f, 120}};
//   confetti.speed = {6, 11};
//   confetti.gravity = 0.5f;
//   confetti.palette = {Color::Hex(0xFF5A5F), Color::Hex(0xFFD23F), Color::Hex(0x3BCEAC)};
//   confetti.destroyWhenDone = true;
//   object->AddComponent<engine::ParticleSystem>(confetti);   // plays at once unless playOnAwake is off
//
// The system steps with the game clock in Update, so headless runs with a fixed frame time replay it
// exactly; its random numbers are its own, so effects never change the game's. Billboards face the main
// camera; confetti are small quads that spin about their own axes and catch the light. Sizes, speeds and
// shape follow the object's scale.

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

struct MinMax {
    float min = 1.0f;
    float max = 1.0f;
};

struct ParticleBurst {
    /// Seconds after the start of each cycle.
    float time = 0.0f;
    int count = 10;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };
enum class ParticleLook { Billboard, Confetti };

struct ParticleSettings {
    /// Seconds of one cycle.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    MinMax lifetime{1.0f, 1.5f};
    MinMax speed{2.0f, 4.0f};
    MinMax size{0.2f, 0.3f};
    /// Degrees per second, either way.
    MinMax spin{0.0f, 0.0f};
    /// Each particle's colour lies between these two, unless a palette is given.
    Color startColor = Color::white();
    Color startColorAlt = Color::white();
    /// Each particle takes one of these colours.
    std::vector<Color> palette;
    /// Times the world's 9.8 downwards.
    float gravity = 0.0f;
    /// Fraction of speed lost per second.
    float drag = 0.0f;
    /// Particles per second while playing.
    float rateOverTime = 0.0f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Sphere;
    /// Radius of the sphere, hemisphere or cone's base.
    float shapeRadius = 0.1f;
    /// Half angle of the cone about the object's up, degrees.
    float coneAngle = 25.0f;
    Vector3 boxSize{1.0f, 1.0f, 1.0f};
    /// Size and colour at the end of a particle's life, as multipliers of its start.
    float endSize = 1.0f;
    Color endColor = Color(1, 1, 1, 0);
    /// Fraction of life spent fading in (0: born at full colour).
    float fadeIn = 0.0f;
    /// Particles move on in the world as the object moves; false: they move with it.
    bool worldSpace = true;
    ParticleLook look = ParticleLook::Billboard;
    /// Glowing particles add their light (sparkles).
    bool additive = false;
    /// Null: a soft round dot for billboards, plain paper for confetti.
    std::shared_ptr<Texture> texture;
    /// Destroys the object once the system has stopped and its last particle has gone.
    bool destroyWhenDone = false;
    /// 0: a seed made from the order of creation.
    std::uint32_t seed = 0;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color;
    /// Billboards: degrees about the view axis. Confetti: the orientation.
    float angle = 0.0f;
    float spin = 0.0f;
    Quaternion orientation;
    Vector3 spinAxis{0, 1, 0};
};

class ParticleSystem : public MeshRenderer {
public:
    explicit ParticleSystem(const ParticleSettings& settings = {});
    ParticleSystem(const ParticleSystem& other);

    ParticleSettings settings;

    void Play();
    /// Stops emitting; the particles alive live on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { alive.clear(); }
    /// Emits this many particles now, playing or not.
    void Emit(int count);
    /// Advances by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing; }
    /// Playing or still showing particles.
    bool isAlive() const { return playing || !alive.empty(); }
    int particleCount() const { return static_cast<int>(alive.size()); }
    /// A material of each built-in look, as a system without a texture of its own draws with: what a
    /// renderer prepares ahead, before any blast is made.
    static const std::vector<std::shared_ptr<Material>>& BuiltInLooks();
    const std::vector<Particle>& particles() const { return alive; }
    /// Seconds since Play, within the current cycle.
    float time() const { return cycleTime; }

    void Awake() override;
    void Update() override;
    void PrepareDraw() override;
    Matrix4x4 drawMatrix() const override;

private:
    float NextFloat();
    float Pick(const MinMax& range) { return range.min + (range.max - range.min) * NextFloat(); }
    void EmitOne();
    void EnsureMaterial();

    std::vector<Particle> alive;
    bool playing = false;
    float cycleTime = 0.0f;
    float emitDebt = 0.0f;
    std::size_t nextBurst = 0;
    std::uint64_t rng = 0;
};

} // namespace engine
