/*
 * Computes the court's textures texel by texel from formulas instead of loading pictures. Each
 * maker fills an RGBA byte buffer through Put, shapes soft edges with Band, takes repeatable
 * variety from Hash where it needs it, and hands the buffer to Make. Net, ShadowBlob and Glow do
 * this on their first call and keep the result, while the functions at the end wrap the Now makers
 * in Texture::Later to put the work off. The makers share only constant tables, so a picture
 * depends on nothing but its arguments.
 */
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
    // With edge0 above edge1 both differences change sign, so the same formula falls instead of
    // rising: Band(0.1, 0.05, 0.06) has t = 0.8 and gives 0.896. The two edges must differ, or
    // this divides by zero.
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// The buffer must hold width * height * 4 bytes and x and y must lie inside the picture, as
// nothing is checked here. Channels are clamped before the cast, and the added 0.5 rounds to the
// nearest byte, so 0.5 is stored as 128.
void Put(Pixels& p, int width, int x, int y, const Color& c) {
    std::uint8_t* texel = &p[(static_cast<std::size_t>(y) * width + x) * 4];
    texel[0] = static_cast<std::uint8_t>(Clamp01(c.r) * 255.0f + 0.5f);
    texel[1] = static_cast<std::uint8_t>(Clamp01(c.g) * 255.0f + 0.5f);
    texel[2] = static_cast<std::uint8_t>(Clamp01(c.b) * 255.0f + 0.5f);
    texel[3] = static_cast<std::uint8_t>(Clamp01(c.a) * 255.0f + 0.5f);
}

// Takes the buffer over by move. If no texture can be made, the null goes back to the caller,
// which is why the name is set only after a check.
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
    // Unsigned arithmetic wraps on overflow, so the same x and y give the same value in every run.
    // The result can be exactly 1, which matters where it is turned into an index.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Colours are 0xRRGGBB. The last two serve each kind in its own way: the stands' shading, the
// blocks, the ground of the hills, or the rock and foreground of the peaks.
struct BackdropLook {
    unsigned skyTop;
    unsigned skyBottom;
    unsigned standA;
    unsigned standB;
    /// 0 stands of a crowd, 1 a city skyline, 2 hills and palms, 3 night with lights, 4 snowy peaks.
    int kind;
};

// Indexed by environment type less one, so type 4 reads the fourth entry, the night. BackdropNow
// clamps to 1 to 5 and has to follow any change in the table's length.
const BackdropLook BACKDROPS[5] = {
    {0x6EC6F5, 0xFFE8C2, 0x7E6BC4, 0xA99BE0, 0}, {0x5AB1EB, 0xD7F0FF, 0x3D5A80, 0x98C1D9, 1},
    {0x44C5E8, 0xFFF3B0, 0x2A9D8F, 0x8AD8C3, 2}, {0x1B1F4B, 0x5B3C88, 0x2E2A5A, 0x4E4788, 3},
    {0x9AD0F5, 0xF2F7FF, 0x6C8EBF, 0xB8CDE8, 4},
};

} // namespace

namespace ArtTextures {

// The function's static is built once, on the first call, even when threads arrive together, and
// the returned reference stays good until the program's statics are destroyed. ShadowBlob and Glow
// work the same way.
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
                // The nearer strand decides, so the crossing is no brighter than the rest. A
                // strand is solid up to 0.05 and gone at 0.1, and as the diagonals run from corner
                // to corner they meet up across repeats.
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
                // Texel centres are mapped to -1 to 1, so d is 0 in the middle and 1 at the rim.
                // The corners, where d nears 1.4, stay fully clear, so clamping has no colour to
                // smear outwards.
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
                // The cosine peaks five times round the circle and joins up where atan2 jumps from
                // pi to -pi. Between the rays the disc keeps 0.55 of its alpha, on a ray all of
                // it.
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
            // The plank number shifts the wave, so neighbouring planks differ in grain; the shade
            // stays between 0.9 and 1.0 of the light colour.
            float grain = 0.95f + 0.05f * std::sin(plank * 2.3f + y * 0.07f + std::sin(x * 0.4f) * 0.6f);
            Color c = light * grain;
            // Long seams take the first column of each 16-texel plank. Cross joints come every 96
            // rows, shifted by 37 per plank so that neighbours do not line up: at y = 0 on plank
            // 0, 59 on plank 1 and 22 on plank 2.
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
    const int w = 512;
    const int h = 1024;
    Pixels p(w * h * 4);
    Color top = Color::Hex(look.skyTop);
    Color bottom = Color::Hex(look.skyBottom);
    Color standA = Color::Hex(look.standA);
    Color standB = Color::Hex(look.standB);
    // The colour at a point of the picture: u across (0 to 1), t down from the top (0 to 1).
    auto sample = [&](float u, float t) {
        Color c = Color::Lerp(top, bottom, Band(0.0f, 0.85f, t));
        switch (look.kind) {
        case 0:
        case 3: {
            if (look.kind == 3 && t < 0.6f) {
                // Stars: a soft point in some cells of a grid, twinkling in size.
                const float cells = 40.0f;
                int cx = static_cast<int>(u * cells);
                int cy = static_cast<int>(t * cells * 2.0f);
                if (Hash(cx, cy) > 0.6f) {
                    // The centre keeps between 0.2 and 0.8 of its cell, a margin of 0.005 in u.
                    // The widest star has a radius of 0.0028 * 1.6, about 0.0045, so it stays
                    // inside. A larger one would be cut off at the border, since each point looks
                    // only at its own cell.
                    float sx = (cx + 0.2f + 0.6f * Hash(cx, cy + 91)) / cells;
                    float sy = (cy + 0.2f + 0.6f * Hash(cx + 37, cy)) / (cells * 2.0f);
                    float size = 0.0012f + 0.0016f * Hash(cx + 5, cy + 5);
                    // The picture is twice as tall as it is wide, so a step in t covers twice the
                    // texels of the same step in u. Doubling it keeps the star round; the moon and
                    // the sun are treated alike.
                    float d = std::hypot((u - sx), (t - sy) * 2.0f);
                    c = Color::Lerp(c, Color(1.0f, 1.0f, 0.92f), Band(size * 1.6f, size * 0.4f, d));
                }
                // A round moon high on the left.
                float moon = std::hypot(u - 0.2f, (t - 0.12f) * 2.0f);
                c = Color::Lerp(c, Color::Hex(0xFFF4D6), Band(0.062f, 0.058f, moon));
            }
            if (t > 0.6f) {
                // The top of the stands behind the crowd.
                c = Color::Lerp(standA, standB, Band(0.6f, 1.0f, t) * 0.6f);
            }
            break;
        }
        case 1: {
            // A skyline of blocks with lit windows; two ranks, the far one paler.
            for (int rank = 0; rank < 2; ++rank) {
                float blocks = rank == 0 ? 7.0f : 11.0f;
                int block = static_cast<int>(u * blocks);
                // Far blocks take 0.4 to 0.68 of the picture's height and near ones 0.3 to 0.58.
                // The near rank comes second and paints over the far one, which still shows
                // through the gaps.
                float height = (rank == 0 ? 0.4f : 0.3f) + 0.28f * Hash(block, 7 + rank);
                float roof = 1.0f - height;
                if (t > roof) {
                    Color body = rank == 0 ? Color::Lerp(standB, top, 0.35f)
                                           : Color::Lerp(standA, standB, Hash(block, 3) * 0.6f);
                    float bu = std::fmod(u * blocks, 1.0f);
                    // A thin gap between neighbouring blocks.
                    if (bu > 0.04f && bu < 0.96f) {
                        c = body;
                        if (rank == 1) {
                            float wx = std::fmod(bu * 6.0f, 1.0f);
                            float wy = std::fmod((t - roof) * 60.0f, 1.0f);
                            // A window fills the middle of its cell, six cells across a block, and
                            // the strip just under the roof has none. The hash leaves about two in
                            // five unlit.
                            if (wx > 0.35f && wx < 0.7f && wy > 0.4f && wy < 0.75f && (t - roof) > 0.02f &&
                                Hash(static_cast<int>(u * blocks * 6.0f), static_cast<int>(t * 60.0f)) >
                                    0.4f) {
                                c = Color::Hex(0xFFF1B5);
                            }
                        }
                    }
                }
            }
            break;
        }
        case 2: {
            // The sea and a sun over it, then rolling hills with round trees.
            float sun = std::hypot(u - 0.72f, (t - 0.3f) * 2.0f);
            c = Color::Lerp(c, Color::Hex(0xFFF3B0), Band(0.09f, 0.085f, sun));
            // Two sines of different pitch make an uneven ridge between t = 0.53 and 0.71.
            float hill = 0.62f + 0.06f * std::sin(u * 9.0f) + 0.03f * std::sin(u * 23.0f + 1.0f);
            if (t > hill) {
                c = Color::Lerp(standB, standA, Clamp01((t - hill) * 4.0f));
            }
            // One tree to each sixth of the width, centred 0.03 above the ridge so that it follows
            // the ground. The test stands outside the hill's, because most of the crown is against
            // the sky.
            float tree = std::hypot(std::fmod(u * 6.0f, 1.0f) - 0.5f, (t - hill + 0.03f) * 6.0f);
            if (tree < 0.22f) {
                c = Color::Hex(0x1E7F5C);
            }
            break;
        }
        case 4: {
            // Snowy peaks.
            float peak = std::fabs(std::fmod(u * 3.0f, 1.0f) - 0.5f) * 0.5f + 0.45f;
            // The edge is a zigzag of three peaks: t = 0.45 at a summit, such as u = 1/6, and 0.7
            // in the valleys between.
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
        return c;
    };
    // The stands under a plain sky change only from row to row: each row is worked out once.
    const bool acrossToo = look.kind != 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Copying column 0 is right only while the sampler's case 0 ignores u; a detail that
            // varies across would be lost there.
            if (!acrossToo && x > 0) {
                std::copy_n(&p[static_cast<std::size_t>(y) * w * 4], 4,
                            &p[(static_cast<std::size_t>(y) * w + x) * 4]);
                continue;
            }
            // Four samples a pixel, so every edge is smooth.
            Color c(0.0f, 0.0f, 0.0f, 0.0f);
            // The samples sit at 0.25 and 0.75 of the texel on both axes, k % 2 stepping across
            // and k / 2 down. Each weighs a quarter, so c has to start from zero.
            for (int k = 0; k < 4; ++k) {
                float u = (x + 0.25f + 0.5f * (k % 2)) / w;
                float t = (y + 0.25f + 0.5f * (k / 2)) / (h - 1);
                c = c + sample(u, t) * 0.25f;
            }
            c.a = 1.0f;
            Put(p, w, x, y, c);
        }
    }
    return Make(w, h, std::move(p), "backdrop" + std::to_string(envType), false, true);
}

std::shared_ptr<engine::Texture> CrowdNow(int seed) {
    const int w = 512;
    const int h = 96;
    const int perTile = 12;
    const float spot = static_cast<float>(w) / perTile;
    Pixels p(w * h * 4);
    const unsigned shirts[] = {0xFF6B6B, 0xFFD166, 0x06D6A0, 0xF8F9FA,
                               0x118AB2, 0xEF476F, 0x9B5DE5, 0xF3722C};
    const unsigned skins[] = {0xF1C27D, 0xC68642, 0x8D5524, 0xFFDBAC, 0xE0AC69, 0x6B4226};
    const unsigned hairs[] = {0x2B1B12, 0x1B1B1B, 0x6D4C41, 0xE6B422, 0xB0BEC5, 0xD84315};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Picture y up from the foot of the row; one person per spot, two spots looked at so
            // neighbours may overlap.
            float px = x + 0.5f;
            float py = h - (y + 0.5f);
            Color c(0.0f, 0.0f, 0.0f, 0.0f);
            // Looks at the texel's own spot and one on each side. A raised arm reaches about 31
            // texels from the middle of its spot, jitter included, and a person two spots away
            // would need 64 to show here.
            for (int k = -1; k <= 1; ++k) {
                int who = static_cast<int>(px / spot) + k;
                // The wrapped number chooses the person's looks and the plain one the place.
                // Person 12 is thus person 0 again, drawn past the right edge, so whoever is cut
                // off on one side carries on at the other when the picture tiles.
                int wrapped = (who + perTile) % perTile;
                float jitter = (Hash(wrapped, seed) - 0.5f) * spot * 0.25f;
                float cx = (who + 0.5f) * spot + jitter;
                float size = 0.85f + 0.3f * Hash(wrapped, seed + 11);
                float headY = 58.0f * size;
                float headR = 9.5f * size;
                // Since Hash can return exactly 1, the factor is 7.99 and not 8, which keeps the
                // index at 7 or below; 5.99 does the same for the lists of six. A change in a
                // list's length needs its factor changed too.
                Color shirt = Color::Hex(shirts[static_cast<int>(Hash(wrapped, seed + 3) * 7.99f)]);
                Color skin = Color::Hex(skins[static_cast<int>(Hash(wrapped, seed + 5) * 5.99f)]);
                Color hair = Color::Hex(hairs[static_cast<int>(Hash(wrapped, seed + 7) * 5.99f)]);
                // Shoulders: a box with round top corners under the head, running off the row's foot.
                float shoulderY = headY - headR - 1.5f * size;
                float halfWidth = 14.0f * size, corner = 8.0f * size;
                float qx = std::fabs(px - cx) - (halfWidth - corner);
                // The box reaches 8 texels past the shoulder line and past the row's foot. At size
                // 1 that equals the corner radius, so the round lower corners fall below the
                // picture and the sides run straight off it.
                float qy = std::fabs(py - shoulderY * 0.5f) - (shoulderY * 0.5f + 8.0f - corner);
                // A signed distance to the rounded box: negative inside, 0 on the edge, positive
                // outside. Band from 1 to -1 makes a soft edge two texels wide of it, as it does
                // for the head, hair and arm.
                float body = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                             std::min(std::max(qx, qy), 0.0f) - corner;
                float bodyEdge = Band(1.0f, -1.0f, body);
                float head = std::hypot(px - cx, py - headY) - headR;
                float headEdge = Band(1.0f, -1.0f, head);
                float hairCap = std::hypot(px - cx, py - headY - headR * 0.35f) - headR * 0.95f;
                // The cap is a slightly smaller circle set higher than the head and faded out
                // below the brow. It has no part in alpha, so hair beyond the head's own edge does
                // not show.
                float hairEdge =
                    Band(1.0f, -1.0f, hairCap) * Band(headY - headR * 0.1f, headY + headR * 0.2f, py);
                // Some cheer with an arm up.
                float armEdge = 0.0f;
                if (Hash(wrapped, seed + 13) > 0.6f) {
                    float side = Hash(wrapped, seed + 17) > 0.5f ? 1.0f : -1.0f;
                    float ax = cx + side * 13.0f * size;
                    float ay0 = headY - 10.0f * size, ay1 = headY + 16.0f * size;
                    // Holding py between the arm's ends gives a stroke with round tips, leaning
                    // outwards 0.2 of a texel for each one it rises. At the largest size, 1.15, it
                    // tops out near 89 texels, inside the row's 96.
                    float ty = std::clamp(py, ay0, ay1);
                    float arm = std::hypot(px - (ax + side * (ty - ay0) * 0.2f), py - ty) - 3.2f * size;
                    armEdge = Band(1.0f, -1.0f, arm);
                }
                float shirtCover = bodyEdge;
                Color person = shirt;
                float alpha = std::max({shirtCover, headEdge, armEdge});
                if (alpha <= 0.0f) {
                    continue;
                }
                if (armEdge > shirtCover && armEdge > headEdge) {
                    person = skin;
                }
                if (headEdge > 0.0f) {
                    person = Color::Lerp(person, skin, headEdge);
                    person = Color::Lerp(person, hair, hairEdge);
                }
                // Nearer people (later) cover the ones behind.
                c = Color::Lerp(c, person, alpha);
                // Keeping the greater alpha stops the soft edge of a nearer person from thinning
                // out the one behind.
                c.a = std::max(c.a, alpha);
            }
            Put(p, w, x, y, c);
        }
    }
    return Make(w, h, std::move(p), "crowd" + std::to_string(seed), true, true);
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
            // With 32 texels to a panel this catches one on each side, at u = 0.016 and 0.984, so
            // two neighbours form a seam two texels wide.
            if (u < 0.04f || u > 0.96f) {
                c = base * 0.75f;
            }
            // Here v grows downwards: the last 9 of the 64 rows are the skirting and the 3 above
            // them a pale trim. Coming after the seam check, both run unbroken along the wall.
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
                // Across a panel the sum grows by 6 and repeats every 2, which gives three
                // stripes, slanted by the share of v.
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

// The arena's pictures are made when first drawn: only one of the five looks is on show at a time. The
// arena is behind every screen from the first frame, so its pictures are made ahead before the screens'.
constexpr auto ARENA_FIRST = engine::Texture::AheadOrder::First;

// The lambda copies its arguments, as it may run after this function has returned; references to
// them would dangle by then. The functions below do likewise.
std::shared_ptr<engine::Texture> Planks(Color light, Color seam) {
    return engine::Texture::Later([=] { return PlanksNow(light, seam); }, true, ARENA_FIRST);
}

std::shared_ptr<engine::Texture> Backdrop(int envType) {
    return engine::Texture::Later([=] { return BackdropNow(envType); }, true, ARENA_FIRST);
}

std::shared_ptr<engine::Texture> WallPanels(Color base) {
    return engine::Texture::Later([=] { return WallPanelsNow(base); }, true, ARENA_FIRST);
}

std::shared_ptr<engine::Texture> Boards(Color base, Color accent) {
    return engine::Texture::Later([=] { return BoardsNow(base, accent); }, true, ARENA_FIRST);
}

// Only people and their edges are drawn: the row has clear texels.
std::shared_ptr<engine::Texture> Crowd(int seed) {
    return engine::Texture::Later([=] { return CrowdNow(seed); }, false, ARENA_FIRST);
}

} // namespace ArtTextures
