/*
 * Serves random draws from one shared generator, with a queue of scripted floats that takes
 * precedence in value and in what is built on it. Reseeding restarts the sequence and also empties
 * the queue, so a script has to be set after InitState. NextUInt reads the generator directly and
 * leaves the script untouched.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <deque>
#include <numbers>

namespace engine {

namespace {

struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::uint64_t increment = 0xda3e39cb94b95bdbULL;

    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + increment;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        // The output comes from the old state, whose top five bits choose the rotation. The mask
        // keeps the left shift at 0 when rot is 0, since shifting 32 bits by 32 is undefined.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    void Seed(std::uint64_t seed) {
        state = 0;
        // The increment must be odd for the generator to run through its full period.
        increment = (seed << 1u) | 1u;
        Next();
        state += seed ^ 0x9E3779B97F4A7C15ULL;
        Next();
    }
};

Pcg32 generator;
std::deque<float> script;

} // namespace

void Random::InitState(std::uint64_t seed) {
    generator.Seed(seed);
    script.clear();
}

std::uint32_t Random::NextUInt() {
    return generator.Next();
}

float Random::value() {
    if (!script.empty()) {
        float v = script.front();
        script.pop_front();
        return v;
    }
    // Dividing by the largest 32-bit value lets the top draw reach exactly 1.
    return static_cast<float>(static_cast<double>(generator.Next()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    if (!script.empty()) {
        auto offset = static_cast<std::uint32_t>(std::floor(value() * static_cast<float>(span)));
        // A scripted 0.5 over a span of 6 gives offset 3; a scripted 1.0 gives 6 and is pulled
        // back to 5 to keep max excluded.
        return min + static_cast<int>(offset >= span ? span - 1 : offset);
    }
    // Lemire's unbiased bounded draw.
    std::uint64_t m = static_cast<std::uint64_t>(generator.Next()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // The threshold is 2^32 mod span, 4 for a span of 6. Redrawing when the low half is below
        // it leaves each result equally many draws. As the threshold is less than span, the outer
        // test usually skips the division.
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(generator.Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return min + static_cast<int>(m >> 32u);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the cube's corners are redrawn, which keeps the spread even; about half are
        // accepted, so the number of values consumed varies.
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = p.magnitude();
        // A point almost at the centre has too little length to give a reliable direction.
        if (m > 1e-4f) {
            return p / m;
        }
    }
}

Quaternion Random::rotationUniform() {
    // Shoemake's method: three uniform numbers give a uniform unit quaternion.
    float u1 = value();
    float u2 = value() * 2.0f * std::numbers::pi_v<float>;
    float u3 = value() * 2.0f * std::numbers::pi_v<float>;
    float a = std::sqrt(1.0f - u1);
    float b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

// Replaces what is left of an earlier script rather than adding to it.
void Random::ScriptValues(std::vector<float> values) {
    script.assign(values.begin(), values.end());
}

void Random::ClearScript() {
    script.clear();
}

} // namespace engine
