/*
 * Paints the interface's pictures on the CPU out of signed-distance shapes. A picture function
 * hands a painting lambda to Texture::Later and keeps the result in a static, so later calls
 * return the same texture. The lambda makes a Canvas, calls Fill from the back layer to the front
 * and ends with Finish, which turns the float pixels into bytes. Shapes combine by arithmetic: min
 * joins two, max keeps their overlap, subtracting a number grows a shape by that many pixels, and
 * abs minus a number leaves a ring along its edge.
 */
#include "content/UiArt.h"

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

using engine::Color;

namespace UiArt {

namespace {

// A point in canvas pixels. Y grows downward, so a smaller y is higher in the picture.
struct P {
    float x;
    float y;
};

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Signed distances in pixels: negative inside.
float Circle(P p, P c, float r) {
    return Length(p.x - c.x, p.y - c.y) - r;
}

// The half size reaches to the outer edge with the rounding included, so a larger radius cuts into
// the corners and does not widen the box. With half {4, 60} and radius 4, the centre gives qx = 0,
// qy = -56 and a distance of -4. Keep the radius no larger than either half size, or the rounded
// ends come to a point and fall short.
float Box(P p, P c, P half, float radius) {
    float qx = std::abs(p.x - c.x) - half.x + radius;
    float qy = std::abs(p.y - c.y) - half.y + radius;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A line with round ends, 2 * r thick. h is how far along a to b the nearest point lies; clamping
// it to 0..1 makes points beyond an end measure from that end, which rounds it. The two ends must
// differ, because their squared distance is the divisor.
float Segment(P p, P a, P b, float r) {
    float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(px - bx * h, py - by * h) - r;
}

// A convex or concave polygon, by the even-odd rule.
float Polygon(P p, const std::vector<P>& v) {
    // Holds the smallest squared distance found so far, so a single root at the end is enough. The
    // list must not be empty, and neighbouring vertices must differ, since the squared length of
    // an edge is a divisor below.
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1.0f;
    // j trails i and starts at the last vertex, so the outline closes itself and callers do not
    // repeat the first point.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = p.x - v[i].x, wy = p.y - v[i].y;
        float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // The sign flips for an edge that crosses the horizontal line through p on one side of p;
        // an odd number of flips means inside. Testing >= at one end and < at the other counts a
        // vertex shared by two edges once, where a symmetric test could flip twice or not at all.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// A star of `points` points between the inner and the outer radius.
std::vector<P> StarPoints(P c, float outer, float inner, int points, float turn = 0.0f) {
    // Gives points * 2 vertices, tips and notches in turn. The angle starts a quarter turn back,
    // which is straight up because y grows downward. Five points give ten vertices 36 degrees
    // apart; turn is in radians.
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = turn - engine::Mathf::PI / 2.0f + static_cast<float>(i) * engine::Mathf::PI / points;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}

using Shape = std::function<float(P)>;
using Paint = std::function<Color(P)>;

// Draws shapes over each other into RGBA pixels, rows from the top, with soft one-pixel edges.
class Canvas {
public:
    // Starts with every pixel clear, so whatever no Fill reaches keeps alpha 0 and is left for
    // BleedEdges.
    Canvas(int width, int height)
        : w(width), h(height),
          pixels(static_cast<std::size_t>(width * height), Color(0.0f, 0.0f, 0.0f, 0.0f)) {}

    // Tests every pixel of the canvas against the shape and blends the paint over what is already
    // there, so the order of calls is the order of layers. softness is the width in pixels of the
    // fade across the edge and must be above zero, as it is a divisor.
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Samples the middle of the pixel, so a shape with whole-number edges covers whole
                // pixels evenly on both sides.
                P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float d = shape(p);
                // Half covered exactly on the edge, full from softness / 2 inside and nothing from
                // softness / 2 outside. With softness 3, a distance of -1.5 gives 1, 0 gives 0.5
                // and 1.5 gives 0.
                float cover = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
                if (cover <= 0.0f) {
                    continue;
                }
                Color c = paint(p);
                // Coverage scales the paint's own alpha, so a translucent paint stays translucent
                // inside and still fades at the edge.
                c.a *= cover;
                Blend(pixels[static_cast<std::size_t>(y * w + x)], c);
            }
        }
    }
    void Fill(const Shape& shape, Color color, float softness = 1.0f) {
        Fill(
            shape, [color](P) { return color; }, softness);
    }
    // A shape and a rim of `rim` pixels round it in the rim's colour.
    void Outlined(const Shape& shape, const Paint& paint, Color rim, float width) {
        Fill([&](P p) { return shape(p) - width; }, rim);
        Fill(shape, paint);
    }

    // Call this after the last Fill: the texture gets a byte copy of the pixels, so later painting
    // would not reach it.
    std::shared_ptr<engine::Texture> Finish(const std::string& name) {
        BleedEdges();
        std::vector<std::uint8_t> rgba(pixels.size() * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Color& c = pixels[i];
            // Colours are kept straight (not premultiplied), as the interface's shaders expect.
            rgba[i * 4] = Byte(c.r);
            rgba[i * 4 + 1] = Byte(c.g);
            rgba[i * 4 + 2] = Byte(c.b);
            rgba[i * 4 + 3] = Byte(c.a);
        }
        auto texture = engine::Texture::FromPixels(w, h, std::move(rgba));
        // The name is set only on a texture that was made; a null result is passed on to the
        // caller.
        if (texture) {
            texture->name = name;
        }
        return texture;
    }

    // The size the pixel store was built for. Changing either afterwards would make y * w + x
    // point at the wrong pixel or past the end.
    int w;
    int h;

private:
    // Clear pixels take the colour of a drawn neighbour, so that filtering does not darken soft edges.
    void BleedEdges() {
        std::vector<Color> source = pixels;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Color& pixel = pixels[static_cast<std::size_t>(y * w + x)];
                if (pixel.a > 0.0f) {
                    continue;
                }
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                            continue;
                        }
                        const Color& near = source[static_cast<std::size_t>(ny * w + nx)];
                        if (near.a > 0.0f) {
                            // Alpha stays 0, so the pixel remains invisible and does not count as
                            // drawn for its own neighbours: the colour spreads by one pixel and no
                            // further. With several drawn neighbours, the last one scanned wins.
                            pixel = Color(near.r, near.g, near.b, 0.0f);
                        }
                    }
                }
            }
        }
    }
    // Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 + 0.5 = 128. The clamp
    // keeps out-of-range values from wrapping in the cast.
    static std::uint8_t Byte(float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    // Source-over blending for straight alpha: colours are weighted by alpha and then divided by
    // the resulting alpha. White at 0.5 over a clear pixel gives alpha 0.5 and red 0.5 / 0.5 = 1,
    // so the clear pixel's black does not grey the edge.
    static void Blend(Color& dst, const Color& src) {
        float a = src.a + dst.a * (1.0f - src.a);
        // Both layers are clear here, and going on would divide by zero.
        if (a <= 0.0f) {
            return;
        }
        dst.r = (src.r * src.a + dst.r * dst.a * (1.0f - src.a)) / a;
        dst.g = (src.g * src.a + dst.g * dst.a * (1.0f - src.a)) / a;
        dst.b = (src.b * src.a + dst.b * dst.a * (1.0f - src.a)) / a;
        dst.a = a;
    }
    // Row by row from the top, the pixel at x, y being y * w + x, with straight alpha throughout.
    std::vector<Color> pixels;
};

Color Hex(unsigned rgb, float alpha = 1.0f) {
    return Color::Hex(rgb, alpha);
}

// Holds the top colour above y0 and the bottom colour below y1. The two must differ. Captures are
// copies, so the paint may outlive the arguments.
Paint Vertical(Color top, Color bottom, float y0, float y1) {
    return [=](P p) { return Color::Lerp(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint Horizontal(Color left, Color right, float x0, float x1) {
    return [=](P p) { return Color::Lerp(left, right, std::clamp((p.x - x0) / (x1 - x0), 0.0f, 1.0f)); };
}

// Colours as 0xRRGGBB. Trophy fills them by position, so the order of the fields matters.
struct Metal {
    unsigned light;
    unsigned main;
    unsigned shade;
    unsigned rim;
};

// Builds the cup from separate parts that share one gradient across x 34 to 100, so light seems to
// fall on the whole cup from the left. The joined outline goes down first and the parts on top,
// which leaves a rim round the silhouette but none where the parts meet.
std::shared_ptr<engine::Texture> MakeTrophy(const Metal& m, const char* name) {
    Canvas c(128, 128);
    Color rim = Hex(m.rim);
    Paint body = Horizontal(Hex(m.light), Hex(m.shade), 34.0f, 100.0f);
    // A disc cut off flat: max keeps what is both inside the circle and below y = 20, so the bowl
    // runs from y 20 to 66.
    auto bowl = [](P p) { return std::max(Circle(p, {64, 30}, 36), 20.0f - p.y); };
    auto handles = [](P p) {
        // A ring 9 pixels thick, 4.5 to each side of the circle's edge. The max below removes what
        // lies above y = 26.
        float left = std::abs(Circle(p, {30, 40}, 14)) - 4.5f;
        float right = std::abs(Circle(p, {98, 40}, 14)) - 4.5f;
        return std::max(std::min(left, right), 26.0f - p.y);
    };
    auto stem = [](P p) { return Box(p, {64, 76}, {7, 12}, 2); };
    auto neck = [](P p) { return Box(p, {64, 67}, {14, 4}, 3); };
    auto base = [](P p) { return Box(p, {64, 95}, {24, 7}, 4); };
    auto plinth = [](P p) { return Box(p, {64, 109}, {32, 8}, 4); };
    auto all = [&](P p) { return std::min({bowl(p), handles(p), stem(p), neck(p), base(p), plinth(p)}); };
    // The shadow: asking the shape about a point 3 pixels higher moves the picture 3 pixels down,
    // and softness 3 blurs its edge.
    c.Fill([&](P p) { return all({p.x, p.y - 3}) - 3.5f; }, Hex(0x0B1230, 0.25f), 3.0f);
    c.Fill([&](P p) { return all(p) - 3.5f; }, rim);
    // The handles go before the bowl, which then covers the inner half of each ring.
    c.Fill(handles, body);
    c.Fill(plinth, Hex(0x7A4A2A));
    c.Fill([](P p) { return Box(p, {64, 106}, {30, 3}, 2); }, Hex(0x9A6440));
    c.Fill(base, body);
    c.Fill(stem, body);
    c.Fill(neck, body);
    c.Fill(bowl, body);
    // The rim of the bowl, a lit band across its top.
    c.Fill([](P p) { return Box(p, {64, 22}, {34, 3.5f}, 3); }, Hex(m.light));
    // A gleam down the left of the bowl.
    c.Fill([](P p) { return Segment(p, {44, 32}, {48, 52}, 3.5f); }, Color(1, 1, 1, 0.55f), 2.0f);
    // Worked out once, outside the shape, because the shape runs for every pixel. The first Fill
    // grows the star by 2 pixels as its border and the second lays the white star over it.
    std::vector<P> star = StarPoints({68, 40}, 13, 5.5f, 5);
    c.Fill([&](P p) { return Polygon(p, star) - 2.0f; }, Hex(m.shade));
    c.Fill([&](P p) { return Polygon(p, star); }, Color(1, 1, 1, 0.92f));
    return c.Finish(name);
}

} // namespace

// Each picture is painted the first time it is drawn or measured, so screens that are never shown (and runs
// with no window) cost nothing.
const std::shared_ptr<engine::Texture>& Trophy(TrophyKind kind) {
    // The order must follow TrophyKind, Bronze, Silver, Gold, because the kind is used directly as
    // the index, with no range check.
    static const std::array<std::shared_ptr<engine::Texture>, 3> trophies = {
        engine::Texture::Later(
            [] {
                return MakeTrophy({0xF7C59F, 0xE0965A, 0xA8602E, 0x6B3B1C}, "trophy bronze");
            },
            false),
        engine::Texture::Later(
            [] {
                return MakeTrophy({0xFFFFFF, 0xD8E0EA, 0x8E9AAD, 0x4D5870}, "trophy silver");
            },
            false),
        engine::Texture::Later(
            [] {
                return MakeTrophy({0xFFF3B0, 0xFFC93C, 0xE08A12, 0x8A4B00}, "trophy gold");
            },
            false),
    };
    return trophies[static_cast<std::size_t>(kind)];
}

const std::shared_ptr<engine::Texture>& Diamond() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(64, 64);
            std::vector<P> gem = {{18, 12}, {46, 12}, {58, 25}, {32, 56}, {6, 25}};
            c.Fill([&](P p) { return Polygon(p, gem) - 3.0f; }, Hex(0x174A7A));
            // A base under the facets. It shows through faintly where two facets' soft edges meet,
            // and it stays visible as the lower right facet, from {40, 25} to {58, 25} to {32,
            // 56}, which is not painted separately.
            c.Fill([&](P p) { return Polygon(p, gem); }, Hex(0x2BB3E6));
            // Facets: the crown's three, lit from the top left, and the pavilion's two.
            c.Fill([](P p) { return Polygon(p, {{18, 12}, {32, 12}, {24, 25}, {6, 25}}); }, Hex(0xC8F7FF));
            c.Fill([](P p) { return Polygon(p, {{32, 12}, {46, 12}, {40, 25}, {24, 25}}); }, Hex(0x8CEEFF));
            c.Fill([](P p) { return Polygon(p, {{46, 12}, {58, 25}, {40, 25}}); }, Hex(0x5BE7FF));
            c.Fill([](P p) { return Polygon(p, {{6, 25}, {24, 25}, {32, 56}}); }, Hex(0x5BE7FF));
            c.Fill([](P p) { return Polygon(p, {{24, 25}, {40, 25}, {32, 56}}); }, Hex(0x3CCBF2));
            c.Fill([](P p) { return Segment(p, {14, 20}, {19, 15}, 1.6f); }, Color(1, 1, 1, 0.9f));
            return c.Finish("diamond");
        },
        false);
    return texture;
}

const std::shared_ptr<engine::Texture>& Cross() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(96, 96);
            // Two strokes 20 pixels thick. With the 6 pixel border the cross spans 24 - 10 - 6 = 8
            // to 88, which leaves room in the 96 pixel canvas for the shadow 3 pixels lower.
            auto cross = [](P p) {
                return std::min(Segment(p, {24, 24}, {72, 72}, 10), Segment(p, {72, 24}, {24, 72}, 10));
            };
            c.Fill([&](P p) { return cross({p.x, p.y - 3}) - 6.0f; }, Hex(0x0B1230, 0.3f), 3.0f);
            c.Fill([&](P p) { return cross(p) - 6.0f; }, Hex(0xFFFFFF));
            // The gradient runs from 14 to 82, the stroke ends at 24 and 72 plus their radius of
            // 10, so both end colours are reached.
            c.Fill(cross, Vertical(Hex(0xFF6B78), Hex(0xD92B3C), 14, 82));
            c.Fill([](P p) { return Segment(p, {28, 26}, {40, 38}, 2.5f); }, Color(1, 1, 1, 0.5f), 2.0f);
            return c.Finish("cross");
        },
        false);
    return texture;
}

const std::shared_ptr<engine::Texture>& SparkleStar() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(64, 64);
            // A tiny circle with a very wide fade makes the glow. At the centre coverage is 0.5 +
            // 2 / 18, about 0.61, and it reaches zero 11 pixels out: the radius of 2 plus half the
            // softness.
            c.Fill([](P p) { return Circle(p, {32, 32}, 2); }, Color(1, 1, 1, 0.35f), 18.0f);
            std::vector<P> star = {{32, 2},  {37, 27}, {62, 32}, {37, 37},
                                   {32, 62}, {27, 37}, {2, 32},  {27, 27}};
            c.Fill([&](P p) { return Polygon(p, star); }, Hex(0xFFFBE0));
            c.Fill([](P p) { return Circle(p, {32, 32}, 4); }, Color(1, 1, 1, 1));
            return c.Finish("sparkle");
        },
        false);
    return texture;
}

const std::shared_ptr<engine::Texture>& Shine() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(32, 128);
            c.Fill(
                [](P p) {
                    // With softness 8 the fade is as wide as the box: full on the middle line,
                    // half at 4 pixels out and nothing at 8. The paint fades the streak towards
                    // top and bottom as well.
                    return Box(p, {16, 64}, {4, 60}, 4);
                },
                [](P p) {
                    float fade = 1.0f - std::abs(p.y - 64.0f) / 64.0f;
                    return Color(1, 1, 1, 0.8f * fade);
                },
                8.0f);
            return c.Finish("shine");
        },
        false);
    return texture;
}

const std::shared_ptr<engine::Texture>& Glow() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(128, 128);
            c.Fill(
                [](P p) {
                    return Circle(p, {64, 64}, 62);
                },
                [](P p) {
                    float d = Length(p.x - 64.0f, p.y - 64.0f) / 62.0f;
                    // Falls from 1 in the middle to 0 at the edge; halfway out it is 0.5 to the
                    // power 1.8, about 0.29. The max matters for edge pixels just beyond 62, where
                    // a negative base with a fractional exponent would give NaN.
                    float a = std::pow(std::max(0.0f, 1.0f - d), 1.8f);
                    return Color(1, 1, 1, a);
                });
            return c.Finish("glow");
        },
        false);
    return texture;
}

const std::shared_ptr<engine::Texture>& Rays() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(256, 256);
            // Must be a whole number, so that the cosine joins up where atan2 jumps from PI to
            // -PI. As a constant it needs no capture in the paint; a value known only at run time
            // would.
            const int rays = 12;
            c.Fill(
                [](P p) {
                    return Circle(p, {128, 128}, 126);
                },
                [](P p) {
                    float dx = p.x - 128.0f, dy = p.y - 128.0f;
                    float a = std::atan2(dy, dx);
                    float wave = std::cos(a * rays);
                    float r = Length(dx, dy) / 126.0f;
                    // The cosine peaks once per ray, every 30 degrees. Its negative half is cut to
                    // nothing, and tripling brings full strength from a third upward, so rays are
                    // 15 degrees wide with fairly crisp sides.
                    float on = std::clamp(wave * 3.0f, 0.0f, 1.0f);
                    return Color(1.0f, 0.95f, 0.7f, on * 0.32f * std::pow(std::max(0.0f, 1.0f - r), 0.8f));
                });
            return c.Finish("rays");
        },
        false);
    return texture;
}

// Made once per look and result: ResultBanner keeps one texture of each.
static std::shared_ptr<engine::Texture> ResultBannerNow(int envType, bool won) {
    // Out-of-range looks take the nearest one, 0 becoming 1 and 9 becoming 5, which keeps look - 1
    // inside the five-entry tables.
    int look = std::clamp(envType, 1, 5);
    // Each arena's accent, warm for a win; a loss takes the same hue into dusk.
    static constexpr unsigned WIN_FACE[5] = {0xFF8A30, 0xFFB020, 0x2EC4A6, 0x26C6F0, 0x3F8CF5};
    static constexpr unsigned LOSE_FACE[5] = {0x7A6A8C, 0x6E6A80, 0x4E6A7A, 0x4A5F86, 0x556079};
    unsigned face = won ? WIN_FACE[look - 1] : LOSE_FACE[look - 1];
    Color main = Hex(face);
    Color dark = Color::Lerp(main, Color::black(), 0.35f);
    Color light = Color::Lerp(main, Color::white(), 0.35f);
    Canvas c(320, 112);
    // The swallowtail's notch is the point at x 22. The right tail mirrors it with x replaced by
    // 320 - x: 4 becomes 316 and 22 becomes 298.
    auto tailLeft = [](P p) { return Polygon(p, {{4, 40}, {62, 40}, {62, 96}, {4, 96}, {22, 68}}); };
    auto tailRight = [](P p) { return Polygon(p, {{316, 40}, {258, 40}, {258, 96}, {316, 96}, {298, 68}}); };
    // Dark triangles on the inner lower corners of the tails, where the ribbon seems to turn
    // behind the middle. They start at y 84, under the middle's lower edge at 86, so no gap shows.
    auto fold = [](P p) {
        return std::min(Polygon(p, {{46, 84}, {62, 96}, {62, 84}}),
                        Polygon(p, {{274, 84}, {258, 96}, {258, 84}}));
    };
    auto middle = [](P p) { return Box(p, {160, 54}, {114, 32}, 10); };
    c.Fill(
        [&](P p) {
            return std::min({tailLeft({p.x, p.y - 4}), tailRight({p.x, p.y - 4}), middle({p.x, p.y - 4})}) -
                   2;
        },
        Hex(0x0B1230, 0.25f), 3.0f);
    c.Fill(tailLeft, dark);
    c.Fill(tailRight, dark);
    c.Fill(fold, Color::Lerp(dark, Color::black(), 0.3f));
    c.Fill(middle, Vertical(light, main, 22, 86));
    c.Fill([](P p) { return std::abs(Box(p, {160, 54}, {107, 25}, 7)) - 1.2f; }, Color(1, 1, 1, 0.55f));
    return c.Finish(won ? "banner won" : "banner lost");
}

std::shared_ptr<engine::Texture> ResultBanner(int envType, bool won) {
    static std::map<int, std::shared_ptr<engine::Texture>> later;
    // One slot per look and result: look 1 gives 2 for a loss and 3 for a win, look 5 gives 10 and
    // 11. Clamping here as well lets out-of-range looks share a slot. The reference lets the code
    // below fill the slot in place.
    std::shared_ptr<engine::Texture>& texture = later[std::clamp(envType, 1, 5) * 2 + (won ? 1 : 0)];
    if (!texture) {
        // Captured by value, since the lambda may run after this call has returned.
        texture = engine::Texture::Later([envType, won] { return ResultBannerNow(envType, won); }, false);
    }
    return texture;
}

const std::shared_ptr<engine::Texture>& VideoBadge() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(64, 64);
            c.Fill([](P p) { return Circle(p, {32, 32}, 28); }, Color(1, 1, 1, 1));
            // Growing the triangle by 2 pixels also rounds its corners. The corners' average x is
            // about 32.3, so it looks centred in the disc although its box is not.
            c.Fill([](P p) { return Polygon(p, {{25, 18}, {47, 32}, {25, 46}}) - 2.0f; }, Hex(0xFF8A30));
            return c.Finish("video badge");
        },
        false);
    return texture;
}

// Any multiplier other than 5 gets the green face. The first call sets up both textures, whichever
// is asked for.
const std::shared_ptr<engine::Texture>& ClaimFace(int multiplier) {
    static const std::shared_ptr<engine::Texture> two = engine::Texture::Later(
        [] {
            Canvas c(480, 152);
            c.Fill(
                [](P p) {
                    return Box(p, {240, 76}, {236, 72}, 40);
                },
                Vertical(Hex(0x5BE37D), Hex(0x22A84A), 4, 148));
            c.Fill([](P p) { return Box(p, {240, 40}, {220, 30}, 30); }, Color(1, 1, 1, 0.14f));
            return c.Finish("claim 2x");
        },
        false);
    static const std::shared_ptr<engine::Texture> five = engine::Texture::Later(
        [] {
            Canvas c(480, 152);
            c.Fill(
                [](P p) {
                    return Box(p, {240, 76}, {236, 72}, 40);
                },
                Vertical(Hex(0xB58CFF), Hex(0x6A3FD6), 4, 148));
            c.Fill([](P p) { return Box(p, {240, 40}, {220, 30}, 30); }, Color(1, 1, 1, 0.14f));
            c.Fill([](P p) { return std::abs(Box(p, {240, 76}, {228, 64}, 34)) - 2.0f; }, Hex(0xFFC93C));
            return c.Finish("claim 5x");
        },
        false);
    return multiplier == 5 ? five : two;
}

const std::shared_ptr<engine::Texture>& TapHand() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(96, 96);
            auto finger = [](P p) { return Segment(p, {44, 20}, {44, 56}, 8); };
            auto palm = [](P p) { return Box(p, {52, 66}, {18, 18}, 10); };
            auto thumb = [](P p) { return Segment(p, {30, 62}, {36, 74}, 6); };
            // Joined before outlining, so the dark border runs round the whole hand and not across
            // the places where finger, thumb and palm meet.
            auto hand = [&](P p) { return std::min({finger(p), palm(p), thumb(p)}); };
            // Painted first, so the finger covers the lower part of the ring.
            c.Fill([](P p) { return std::abs(Circle(p, {44, 16}, 12)) - 2.0f; }, Color(1, 1, 1, 0.7f));
            c.Fill([&](P p) { return hand(p) - 3.0f; }, Hex(0x34435E));
            c.Fill(hand, Hex(0xFFFFFF));
            c.Fill([](P p) { return Segment(p, {42, 18}, {42, 24}, 2.5f); }, Hex(0xF1E3D3));
            return c.Finish("tap hand");
        },
        false);
    return texture;
}

const std::shared_ptr<engine::Texture>& Splash() {
    static const std::shared_ptr<engine::Texture> texture = engine::Texture::Later(
        [] {
            Canvas c(270, 480);
            // A constant distance of -1 gives full coverage everywhere, so the background fills
            // the whole canvas.
            c.Fill([](P) { return -1.0f; }, Vertical(Hex(0x2A3F7A), Hex(0x111A36), 0, 480));
            c.Fill([](P p) { return Circle(p, {135, 200}, 40); }, Color(1.0f, 0.85f, 0.5f, 0.35f), 90.0f);
            // The hoop: a board, an orange ring and a net.
            c.Fill([](P p) { return Box(p, {135, 150}, {62, 42}, 8); }, Hex(0xFFFFFF, 0.95f));
            c.Fill([](P p) { return std::abs(Box(p, {135, 160}, {24, 18}, 3)) - 2.5f; }, Hex(0xFF4D5E));
            // A pair of strands leans towards each other: the first runs from x 108 to 114 and
            // from 119 to 113, crossing just above the bottom. The next pair starts at 119, where
            // this one ended, so the net has no gaps at the top.
            for (int i = 0; i < 6; ++i) {
                float x0 = 108.0f + static_cast<float>(i) * 11.0f;
                c.Fill(
                    [x0](P p) {
                        return Segment(p, {x0, 196}, {x0 + 6.0f, 236}, 1.2f);
                    },
                    Color(1, 1, 1, 0.8f));
                c.Fill(
                    [x0](P p) {
                        return Segment(p, {x0 + 11.0f, 196}, {x0 + 5.0f, 236}, 1.2f);
                    },
                    Color(1, 1, 1, 0.8f));
            }
            // Painted after the net, to hide the upper ends of the strands.
            c.Fill([](P p) { return Box(p, {135, 196}, {32, 4}, 4); }, Hex(0xFF8A30));
            // The ball, with its seams.
            P ball{150, 290};
            c.Fill([ball](P p) { return Circle(p, ball, 30); },
                   Vertical(Hex(0xFFA04A), Hex(0xE0621A), 260, 320));
            c.Fill([ball](P p) { return std::abs(Circle(p, ball, 30)) - 1.5f; }, Hex(0x6B2A08));
            c.Fill(
                [ball](P p) {
                    // The max with the ball's circle trims the seam, whose round ends would
                    // otherwise stick out by 1.5 pixels. The curved seams below are trimmed in the
                    // same way.
                    return std::max(Segment(p, {ball.x - 30, ball.y}, {ball.x + 30, ball.y}, 1.5f),
                                    Circle(p, ball, 30));
                },
                Hex(0x6B2A08));
            c.Fill(
                [ball](P p) {
                    // An arc of a circle centred outside the ball. Its edge passes 44 - 34 = 10
                    // pixels left of the ball's centre, and the other seam mirrors it on the
                    // right.
                    return std::max(std::abs(Circle(p, {ball.x - 44, ball.y}, 34)) - 1.5f,
                                    Circle(p, ball, 30));
                },
                Hex(0x6B2A08));
            c.Fill(
                [ball](P p) {
                    return std::max(std::abs(Circle(p, {ball.x + 44, ball.y}, 34)) - 1.5f,
                                    Circle(p, ball, 30));
                },
                Hex(0x6B2A08));
            // The court's floor.
            c.Fill([](P p) { return 400.0f - p.y; }, Vertical(Hex(0xE9B774), Hex(0xB07D5B), 400, 480));
            return c.Finish("splash");
        },
        false);
    return texture;
}

} // namespace UiArt
