#include "content/ArtTextures.h"

#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using engine::Color;
using engine::Mathf::Clamp01;

namespace {

using Pixels = std::vector<std::uint8_t>;

// 0 at edge0 and 1 at edge1, smoothly in between (either way round): the soft edge of a line or a blob.
float Band(float edge0, float edge1, float x) {
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

void Put(Pixels& p, int width, int x, int y, const Color& c) {
    std::uint8_t* texel = &p[(static_cast<std::size_t>(y) * width + x) * 4];
    texel[0] = static_cast<std::uint8_t>(Clamp01(c.r) * 255.0f + 0.5f);
    texel[1] = static_cast<std::uint8_t>(Clamp01(c.g) * 255.0f + 0.5f);
    texel[2] = static_cast<std::uint8_t>(Clamp01(c.b) * 255.0f + 0.5f);
    texel[3] = static_cast<std::uint8_t>(Clamp01(c.a) * 255.0f + 0.5f);
}

std::shared_ptr<engine::Texture> Make(int width, int height, Pixels pixels, const std::string& name,
                                      bool repeat, bool mipmaps = false) {
    engine::TextureSettings settings;
    settings.wrap = repeat ? engine::TextureWrap::Repeat : engine::TextureWrap::Clamp;
    settings.mipmaps = mipmaps;
    auto texture = engine::Texture::FromPixels(width, height, std::move(pixels), settings);
    if (texture) {
        texture->name = name;
    }
    return texture;
}

// A cheap value noise for the stands' crowd and the skyline's windows.
float Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

struct BackdropLook {
    unsigned skyTop;
    unsigned skyBottom;
    unsigned standA;
    unsigned standB;
    /// 0 stands of a crowd, 1 a city skyline, 2 hills and palms, 3 night with lights, 4 snowy peaks.
    int kind;
};

const BackdropLook BACKDROPS[5] = {
    {0x6EC6F5, 0xFFE8C2, 0x7E6BC4, 0xA99BE0, 0}, {0x5AB1EB, 0xD7F0FF, 0x3D5A80, 0x98C1D9, 1},
    {0x44C5E8, 0xFFF3B0, 0x2A9D8F, 0x8AD8C3, 2}, {0x1B1F4B, 0x5B3C88, 0x2E2A5A, 0x4E4788, 3},
    {0x9AD0F5, 0xF2F7FF, 0x6C8EBF, 0xB8CDE8, 4},
};

} // namespace

namespace ArtTextures {

const std::shared_ptr<engine::Texture>& Net() {
    static const auto texture = [] {
        const int size = 64;
        Pixels p(size * size * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float u = (x + 0.5f) / size;
                float v = (y + 0.5f) / size;
                // The two diagonals of the tile: strands that meet at the knots.
                float a = std::fabs(u - v);
                float b = std::fabs(u + v - 1.0f);
                float line = std::min(a, b);
                float alpha = Band(0.1f, 0.05f, line);
                Put(p, size, x, y, Color(1.0f, 1.0f, 1.0f, alpha));
            }
        }
        return Make(size, size, std::move(p), "net", true);
    }();
    return texture;
}

const std::shared_ptr<engine::Texture>& ShadowBlob() {
    static const auto texture = [] {
        const int size = 64;
        Pixels p(size * size * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float d = std::hypot((x + 0.5f) / size * 2.0f - 1.0f, (y + 0.5f) / size * 2.0f - 1.0f);
                Put(p, size, x, y, Color(0.16f, 0.1f, 0.22f, Band(1.0f, 0.15f, d)));
            }
        }
        return Make(size, size, std::move(p), "shadow", false);
    }();
    return texture;
}

const std::shared_ptr<engine::Texture>& Glow() {
    static const auto texture = [] {
        const int size = 64;
        Pixels p(size * size * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float dx = (x + 0.5f) / size * 2.0f - 1.0f;
                float dy = (y + 0.5f) / size * 2.0f - 1.0f;
                float d = std::hypot(dx, dy);
                // A crown of five rays over a soft disc.
                float angle = std::atan2(dy, dx);
                float rays = 0.5f + 0.5f * std::cos(angle * 5.0f);
                float alpha = Band(1.0f, 0.2f, d) * (0.55f + 0.45f * rays);
                Put(p, size, x, y, Color(1.0f, 0.93f, 0.45f, alpha));
            }
        }
        return Make(size, size, std::move(p), "glow", false);
    }();
    return texture;
}

std::shared_ptr<engine::Texture> PlanksNow(Color light, Color seam) {
    const int w = 128;
    const int h = 128;
    Pixels p(w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int plank = x / 16;
            float grain = 0.95f + 0.05f * std::sin(plank * 2.3f + y * 0.07f + std::sin(x * 0.4f) * 0.6f);
            Color c = light * grain;
            if (x % 16 == 0 || (y + plank * 37) % 96 == 0) {
                c = seam;
            }
            c.a = 1.0f;
            Put(p, w, x, y, c);
        }
    }
    return Make(w, h, std::move(p), "planks", true, true);
}

std::shared_ptr<engine::Texture> BackdropNow(int envType) {
    const BackdropLook& look = BACKDROPS[std::clamp(envType, 1, 5) - 1];
    const int w = 256;
    const int h = 512;
    Pixels p(w * h * 4);
    Color top = Color::Hex(look.skyTop);
    Color bottom = Color::Hex(look.skyBottom);
    Color standA = Color::Hex(look.standA);
    Color standB = Color::Hex(look.standB);
    for (int y = 0; y < h; ++y) {
        // t runs from the top of the picture (0) to its foot (1).
        float t = static_cast<float>(y) / (h - 1);
        Color sky = Color::Lerp(top, bottom, Band(0.0f, 0.85f, t));
        for (int x = 0; x < w; ++x) {
            Color c = sky;
            float u = static_cast<float>(x) / w;
            switch (look.kind) {
            case 0:
            case 3: {
                if (look.kind == 3 && t < 0.55f && Hash(x / 2, y / 2) > 0.994f) {
                    c = Color(1.0f, 1.0f, 0.9f);
                }
                if (t > 0.62f) {
                    // The stands: rows of seats with a crowd of round heads.
                    int row = static_cast<int>((t - 0.62f) * 40.0f);
                    float within = std::fmod((t - 0.62f) * 40.0f, 1.0f);
                    Color stand = Color::Lerp(standA, standB, row % 2 == 0 ? 0.0f : 0.5f);
                    float seat = std::fmod(u * 20.0f + (row % 2) * 0.5f, 1.0f);
                    float dot = std::hypot(seat - 0.5f, within - 0.45f);
                    if (dot < 0.32f) {
                        float pick = Hash(static_cast<int>(u * 20.0f + (row % 2) * 0.5f), row);
                        Color shirts[4] = {Color::Hex(0xFF6B6B), Color::Hex(0xFFD166), Color::Hex(0x06D6A0),
                                           Color::Hex(0xF8F9FA)};
                        stand = shirts[static_cast<int>(pick * 3.99f)] * (look.kind == 3 ? 0.7f : 1.0f);
                        stand.a = 1.0f;
                    }
                    c = stand;
                }
                if (look.kind == 3 && t > 0.55f && t < 0.62f) {
                    c = Color::Lerp(Color::Hex(0x5B3C88), Color::Hex(0xFFD166),
                                    0.3f + 0.7f * (t - 0.55f) / 0.07f);
                }
                break;
            }
            case 1: {
                // A skyline of blocks with lit windows.
                int block = static_cast<int>(u * 9.0f);
                float height = 0.35f + 0.3f * Hash(block, 7);
                if (t > 1.0f - height) {
                    c = Color::Lerp(standA, standB, Hash(block, 3) * 0.6f);
                    bool window = (x % 10 >= 4 && x % 10 <= 5) && (y % 14 >= 6 && y % 14 <= 7) &&
                                  Hash(x / 10, y / 14) > 0.35f;
                    if (window) {
                        c = Color::Hex(0xFFF1B5);
                    }
                }
                break;
            }
            case 2: {
                // Rolling hills with round trees.
                float hill = 0.62f + 0.06f * std::sin(u * 9.0f) + 0.03f * std::sin(u * 23.0f + 1.0f);
                if (t > hill) {
                    c = Color::Lerp(standB, standA, Clamp01((t - hill) * 4.0f));
                }
                float tree = std::hypot(std::fmod(u * 6.0f, 1.0f) - 0.5f, (t - hill + 0.03f) * 6.0f);
                if (tree < 0.22f) {
                    c = Color::Hex(0x1E7F5C);
                }
                break;
            }
            case 4: {
                // Snowy peaks.
                float peak = std::fabs(std::fmod(u * 3.0f, 1.0f) - 0.5f) * 0.5f + 0.45f;
                if (t > peak) {
                    float snow = t < peak + 0.06f ? 1.0f : 0.0f;
                    c = Color::Lerp(standA, Color::Hex(0xFFFFFF), snow);
                }
                if (t > 0.82f) {
                    c = Color::Lerp(standB, standA, (t - 0.82f) * 4.0f);
                }
                break;
            }
            }
            c.a = 1.0f;
            Put(p, w, x, y, c);
        }
    }
    return Make(w, h, std::move(p), "backdrop" + std::to_string(envType), false, true);
}

std::shared_ptr<engine::Texture> WallPanelsNow(Color base) {
    const int w = 128;
    const int h = 64;
    Pixels p(w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float u = std::fmod((x + 0.5f) / 32.0f, 1.0f);
            float v = (y + 0.5f) / h;
            // A padded panel: lighter in the middle, a soft seam at its edges.
            float pad = 0.88f + 0.12f * std::sin(u * engine::Mathf::PI);
            Color c = base * pad;
            if (u < 0.04f || u > 0.96f) {
                c = base * 0.75f;
            }
            if (v > 0.86f) {
                c = base * 0.6f;
            } else if (v > 0.82f) {
                c = Color::Lerp(base, Color::white(), 0.55f);
            }
            c.a = 1.0f;
            Put(p, w, x, y, c);
        }
    }
    return Make(w, h, std::move(p), "wall", true, true);
}

std::shared_ptr<engine::Texture> BoardsNow(Color base, Color accent) {
    const int w = 256;
    const int h = 32;
    Pixels p(w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color c = base;
            int panel = x / 64;
            float within = (x % 64) / 64.0f;
            float v = (y + 0.5f) / h;
            if (panel % 2 == 0) {
                // A rounded logo blob in the middle of every other panel.
                float d = std::hypot((within - 0.5f) * 2.0f, (v - 0.5f) * 1.2f);
                if (d < 0.55f) {
                    c = accent;
                }
            } else if (std::fmod(within * 6.0f + v * 2.0f, 2.0f) < 0.7f) {
                c = Color::Lerp(base, accent, 0.5f);
            }
            if (y < 2 || y >= h - 2) {
                c = Color::Lerp(accent, Color::white(), 0.4f);
            }
            c.a = 1.0f;
            Put(p, w, x, y, c);
        }
    }
    return Make(w, h, std::move(p), "boards", true);
}

// The arena's looks are made when first drawn: only one of the five is on show at a time. All are opaque.
std::shared_ptr<engine::Texture> Planks(Color light, Color seam) {
    return engine::Texture::Later([=] { return PlanksNow(light, seam); }, true);
}

std::shared_ptr<engine::Texture> Backdrop(int envType) {
    return engine::Texture::Later([=] { return BackdropNow(envType); }, true);
}

std::shared_ptr<engine::Texture> WallPanels(Color base) {
    return engine::Texture::Later([=] { return WallPanelsNow(base); }, true);
}

std::shared_ptr<engine::Texture> Boards(Color base, Color accent) {
    return engine::Texture::Later([=] { return BoardsNow(base, accent); }, true);
}

} // namespace ArtTextures
