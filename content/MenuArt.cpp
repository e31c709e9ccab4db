/*
 * Paints the menus' pictures and the promoted games' videos in code. The picture functions give
 * Cached a key and a painting function; Cached keeps one Picture per key, and the painting runs on
 * a Sketch when the pixels are first read. Shapes are distance functions from Circle, Box,
 * Segment, Polygon or a lambda, combined by Union and Cut and painted in call order, later ones
 * over earlier ones. MakeAhead reads some of the pictures early on background threads, so painting
 * must depend only on values it holds itself. PromotionVideo bypasses the cache and paints each
 * frame from its number.
 */
#include "content/MenuArt.h"

#include "engine/core/Color.h"
#include "engine/ui/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace MenuArt {

namespace {

using engine::Color;

constexpr float PI = 3.14159265f;

// Paints shapes by their signed distance (negative inside), in pixels, so every edge is smooth.
class Sketch {
public:
    // The picture starts fully transparent: four zero bytes per pixel, in the order red, green,
    // blue, alpha.
    Sketch(std::string name, int width, int height)
        : name(std::move(name)), w(width), h(height), rgba(static_cast<std::size_t>(width * height * 4), 0) {}

    using Distance = std::function<float(float x, float y)>;

    // A positive grow pushes the edge outwards by that many pixels, which is how the ink outlines
    // are made. Every pixel of the picture is tested, so the cost follows the picture's size and
    // not the shape's.
    void Shape(const Distance& distance, Color color, float grow = 0.0f) {
        ShapeIn(distance, color, 0, 0, w, h, grow);
    }

    // Only the pixels from (x0, y0) up to (x1, y1) are looked at: a small shape on a big picture.
    void ShapeIn(const Distance& distance, Color color, int x0, int y0, int x1, int y1, float grow = 0.0f) {
        // The limits are clipped to the picture, so a caller may pass a rectangle that hangs over
        // its border.
        for (int py = std::max(0, y0); py < std::min(h, y1); ++py) {
            for (int px = std::max(0, x0); px < std::min(w, x1); ++px) {
                float d = distance(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f) - grow;
                // The distance is taken at the pixel's centre, and coverage fades across one pixel
                // at the edge: -0.5 or less covers fully, 0 covers half, and 0.5 or more leaves
                // the pixel alone.
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0.0f) {
                    Blend(px, py, color, cover);
                }
            }
        }
    }

    // Fills every pixel with colour(x, y) where the shape covers.
    void Paint(const std::function<Color(float x, float y)>& colour) {
        // Coverage is 1 everywhere, so the colour's alpha alone decides how much of the earlier
        // painting shows through.
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                Blend(px, py, colour(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f), 1.0f);
            }
        }
    }

    // Moves the name and the pixels out, so nothing may be painted on the sketch afterwards.
    PictureRef Finish() { return std::make_shared<const Picture>(std::move(name), w, h, std::move(rgba)); }
    // Lets PromotionVideo move the buffer out without making a Picture; the sketch is spent after
    // that.
    std::vector<std::uint8_t>& pixels() { return rgba; }

private:
    // Lays the colour over what is there, with colours stored unmultiplied by alpha, hence the
    // division by out. White at half alpha on an empty pixel gives out = 0.5 and mixed = 0.5 / 0.5
    // = 1, so it is stored as 255 with alpha 127 and soft edges do not darken.
    void Blend(int px, int py, Color color, float cover) {
        std::uint8_t* p = &rgba[static_cast<std::size_t>((py * w + px) * 4)];
        float a = std::clamp(color.a * cover, 0.0f, 1.0f);
        float below = static_cast<float>(p[3]) / 255.0f;
        float out = a + below * (1.0f - a);
        const float channels[3] = {color.r, color.g, color.b};
        for (int i = 0; i < 3; ++i) {
            // out is 0 only when both layers are transparent; the test avoids dividing zero by
            // zero.
            float mixed =
                out > 0.0f ? (channels[i] * a + static_cast<float>(p[i]) / 255.0f * below * (1.0f - a)) / out
                           : 0.0f;
            p[i] = static_cast<std::uint8_t>(std::clamp(mixed * 255.0f, 0.0f, 255.0f));
        }
        p[3] = static_cast<std::uint8_t>(std::clamp(out * 255.0f, 0.0f, 255.0f));
    }

    std::string name;
    int w;
    int h;
    std::vector<std::uint8_t> rgba;
};

Sketch::Distance Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// hw and hh are half the width and height, and the corners are rounded inside that size. For
// Box(32, 32, 11, 19, 4) the point (43, 32) gives qx = 4 and qy = -15, so the result is 4 + 0 - 4
// = 0, exactly on the edge. The radius should not exceed the smaller half size.
Sketch::Distance Box(float cx, float cy, float hw, float hh, float radius) {
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hw + radius;
        float qy = std::fabs(y - cy) - hh + radius;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sketch::Distance Segment(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        // t is the nearest place along the line, held to 0..1 so that both ends become round caps
        // of radius r. The 1e-6 floor keeps the division defined when the ends coincide, which
        // gives a circle.
        float t = std::clamp((px * dx + py * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.0f, 1.0f);
        return std::hypot(px - dx * t, py - dy * t) - r;
    };
}

// A convex polygon given clockwise or anticlockwise; the distance is approximate outside the corners.
Sketch::Distance Polygon(std::vector<std::pair<float, float>> points) {
    // The size is the distance to the nearest edge and the sign comes from a separate inside test.
    // The points are captured by value because the returned function outlives this call.
    return [points](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        std::size_t n = points.size();
        // j trails i by one and starts at the last point, so the closing edge is included.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            auto [ax, ay] = points[j];
            auto [bx, by] = points[i];
            float dx = bx - ax, dy = by - ay;
            float t =
                std::clamp(((x - ax) * dx + (y - ay) * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.0f, 1.0f);
            best = std::min(best, std::hypot(x - ax - dx * t, y - ay - dy * t));
            // Counts the edges crossed by a ray towards greater x; an odd count means inside,
            // which also holds for the inward corners of the star and the shirt. A level edge
            // fails the first test, so by - ay is never zero in the division.
            if (((ay > y) != (by > y)) && (x < (bx - ax) * (y - ay) / (by - ay) + ax)) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

// The smaller distance wins, so a point inside either shape is inside the result. Both functions
// are copied into it, so temporaries can be passed.
Sketch::Distance Union(Sketch::Distance a, Sketch::Distance b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// Negating b swaps its inside and outside, so the result is negative only within a and outside b.
Sketch::Distance Cut(Sketch::Distance a, Sketch::Distance b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

const Color INK = Color::Hex(0x2B3550);
const Color WHITE = Color::white();

// Outlined: the shape in ink a little larger, then the shape itself.
void Outlined(Sketch& s, const Sketch::Distance& d, Color fill, float outline) {
    // The ink lies under the whole shape and not just round its rim, so a translucent fill would
    // be tinted by it.
    s.Shape(d, INK, outline);
    s.Shape(d, fill);
}

// Each picture is made once and shared; it is painted when its pixels are first asked for (by MakeAhead's
// threads, or by whatever draws it first), once, and a thread that asks while another paints it waits.
PictureRef Cached(const std::string& key, std::string name, int width, int height,
                  std::function<void(Sketch&)> paint) {
    // Never freed, so a picture still being painted as the program ends touches nothing destroyed.
    static auto* mutex = new std::mutex();
    static auto* pictures = new std::map<std::string, PictureRef>();
    // Guards the lookup and the new entry, not the painting, so a slow picture does not hold up
    // requests for others.
    std::lock_guard lock(*mutex);
    // The key must carry everything the picture depends on, such as on/off or the colour: a call
    // with a known key gets the first call's picture and its own paint function is dropped.
    PictureRef& found = (*pictures)[key];
    if (!found) {
        // This runs later, perhaps on another thread, so it captures by value; a paint function
        // must likewise hold no reference to its caller's locals.
        found = Picture::Later(name, width, height, [name, width, height, paint = std::move(paint)] {
            Sketch s(name, width, height);
            paint(s);
            return s.Finish();
        });
    }
    return found;
}

} // namespace

PictureRef Hand() {
    return Cached("hand", "menu hand", 96, 96, [=](Sketch& s) {
        auto finger = Segment(44, 14, 44, 50, 8.5f);
        auto palm = Box(52, 64, 22, 20, 12);
        auto knuckles = Union(Segment(58, 46, 58, 54, 7.5f), Segment(70, 50, 70, 58, 7));
        auto thumb = Segment(30, 64, 22, 54, 7.5f);
        auto hand = Union(Union(finger, palm), Union(knuckles, thumb));
        // Sampling the hand at (x - 2, y - 3) moves the shape 2 pixels right and 3 down, which
        // makes the soft shadow. It has to be painted before the hand to stay beneath it.
        s.Shape([&](float x, float y) { return hand(x - 2, y - 3); }, Color(0, 0, 0, 0.25f), 2.0f);
        Outlined(s, hand, WHITE, 3.5f);
        // The cuff comes after the outlined hand so that it covers the lower edge of the palm.
        s.Shape(Box(52, 86, 20, 4, 2), Color::Hex(0xD7DFEA));
        s.Shape(Box(52, 88, 21, 6, 3), Color::Hex(0x3FA9F5));
    });
}

PictureRef Gear() {
    return Cached("gear", "menu gear", 64, 64, [=](Sketch& s) {
        auto teeth = [](float x, float y) {
            float a = std::atan2(y - 32, x - 32);
            float r = std::hypot(x - 32, y - 32);
            // The cosine of eight times the angle peaks eight times per turn, giving eight teeth
            // of radius 25 with gaps of radius 20; a threshold above 0 makes the teeth narrower
            // than the gaps.
            float tooth = std::cos(a * 8.0f) > 0.2f ? 25.0f : 20.0f;
            return r - tooth;
        };
        s.Shape(Cut(teeth, Circle(32, 32, 8)), WHITE);
    });
}

PictureRef Speaker(bool on) {
    return Cached(
        on ? "speaker on" : "speaker off", on ? "menu speaker on" : "menu speaker off", 64, 64,
        [=](Sketch& s) {
            s.Shape(Union(Box(18, 32, 7, 9, 2), Polygon({{20, 24}, {34, 12}, {34, 52}, {20, 40}})), WHITE);
            if (on) {
                for (float r : {14.0f, 23.0f}) {
                    auto arc = [r](float x, float y) {
                        // A ring 5.2 pixels thick around (34, 32). The next line keeps only its
                        // right side: at (20, 32) with r = 14 the ring alone gives -2.6, but 38 -
                        // 20 = 18 is larger, so the point is outside.
                        float d = std::fabs(std::hypot(x - 34, y - 32) - r) - 2.6f;
                        return x < 38 ? std::max(d, 38 - x) : d;
                    };
                    s.Shape(arc, WHITE);
                }
            } else {
                s.Shape(Segment(42, 22, 56, 42, 3), Color::Hex(0xFF4D5E));
                s.Shape(Segment(56, 22, 42, 42, 3), Color::Hex(0xFF4D5E));
            }
        });
}

PictureRef Vibration(bool on) {
    return Cached(on ? "vibration on" : "vibration off", on ? "menu vibration on" : "menu vibration off", 64,
                  64, [=](Sketch& s) {
                      s.Shape(Cut(Box(32, 32, 11, 19, 4), Box(32, 30, 7, 13, 1)), WHITE);
                      s.Shape(Circle(32, 46, 2), WHITE);
                      if (on) {
                          // side mirrors the zigzag about x = 32, so its lines run between x 49
                          // and 52 on the right and 12 and 15 on the left.
                          for (float side : {-1.0f, 1.0f}) {
                              s.Shape(Segment(32 + side * 17, 22, 32 + side * 20, 27, 2), WHITE);
                              s.Shape(Segment(32 + side * 20, 27, 32 + side * 17, 32, 2), WHITE);
                              s.Shape(Segment(32 + side * 17, 32, 32 + side * 20, 37, 2), WHITE);
                              s.Shape(Segment(32 + side * 20, 37, 32 + side * 17, 42, 2), WHITE);
                          }
                      } else {
                          s.Shape(Segment(14, 50, 50, 14, 3), Color::Hex(0xFF4D5E));
                      }
                  });
}

PictureRef Lock() {
    return Cached("lock", "menu lock", 64, 64, [=](Sketch& s) {
        auto shackle = [](float x, float y) {
            float d = std::fabs(std::hypot(x - 32, y - 28) - 11) - 3.5f;
            return y > 28 ? std::max(d, -1.0f + std::fabs(x - 32) < 11 ? d : d) : d;
        };
        s.Shape(shackle, Color::Hex(0x8B95A8));
        // The body starts at y 29 and covers the lower half of the shackle's ring around (32, 28),
        // so it must be painted after it.
        Outlined(s, Box(32, 42, 16, 13, 4), Color::Hex(0xFFC93C), 2.5f);
        s.Shape(Union(Circle(32, 40, 3.5f), Segment(32, 40, 32, 48, 2)), INK);
    });
}

PictureRef Star(bool filled) {
    return Cached(filled ? "star" : "star empty", filled ? "menu star" : "menu star empty", 64, 64,
                  [=](Sketch& s) {
                      std::vector<std::pair<float, float>> points;
                      for (int i = 0; i < 10; ++i) {
                          // y grows downwards, so the angle -PI / 2 puts the first point at the
                          // top, at (32, 7). Even points lie on radius 27 and odd ones on 12; with
                          // the centre at y 34 the star spans y 7 to about 56.
                          float a = -PI / 2 + static_cast<float>(i) * PI / 5;
                          float r = i % 2 == 0 ? 27.0f : 12.0f;
                          points.push_back({32 + std::cos(a) * r, 34 + std::sin(a) * r});
                      }
                      auto star = Polygon(points);
                      if (filled) {
                          Outlined(s, star, Color::Hex(0xFFC93C), 2.5f);
                          // Adding 5 shrinks the star by 5 pixels, and y - 30 keeps only what lies
                          // above y 30, which leaves a shine on the upper part.
                          s.Shape([&](float x, float y) { return std::max(star(x, y) + 5, y - 30); },
                                  Color(1, 1, 1, 0.35f));
                      } else {
                          Outlined(s, star, Color::Hex(0xDCE3EE), 2.5f);
                      }
                  });
}

PictureRef Diamond() {
    return Cached("diamond", "menu diamond", 64, 64, [=](Sketch& s) {
        auto gem = Polygon({{14, 24}, {22, 12}, {42, 12}, {50, 24}, {32, 54}});
        Outlined(s, gem, Color::Hex(0x5BE7FF), 2.0f);
        s.Shape(Polygon({{22, 12}, {32, 24}, {42, 12}}), Color::Hex(0xB9F6FF));
        // At alpha 0.6 this facet mixes with the gem's colour beneath it, so it depends on being
        // painted after the gem.
        s.Shape(Polygon({{14, 24}, {50, 24}, {32, 54}}), Color::Hex(0x2FC4E8, 0.6f));
    });
}

PictureRef Trophy(unsigned color) {
    // The colour is part of the key, so each colour asked for adds a picture that stays in the
    // cache until the program ends.
    return Cached(
        "trophy " + std::to_string(color), "menu trophy " + std::to_string(color), 64, 64, [=](Sketch& s) {
            Color gold = Color::Hex(color);
            auto cup = Union(Box(32, 22, 15, 12, 5), Polygon({{17, 24}, {47, 24}, {38, 38}, {26, 38}}));
            auto handles = [](float x, float y) {
                float left = std::fabs(std::hypot(x - 17, y - 22) - 7) - 2.5f;
                float right = std::fabs(std::hypot(x - 47, y - 22) - 7) - 2.5f;
                return std::min(left, right);
            };
            // The handles are whole rings centred on the cup's sides, x 17 and 47; the cup painted
            // next hides their inner halves.
            s.Shape(handles, gold);
            Outlined(s, Union(cup, Union(Box(32, 43, 4, 6, 1), Box(32, 52, 12, 4, 2))), gold, 2.0f);
            s.Shape(Box(26, 20, 3, 7, 3), Color(1, 1, 1, 0.45f));
        });
}

PictureRef Gift() {
    return Cached("gift", "menu gift", 64, 64, [=](Sketch& s) {
        Outlined(s, Box(32, 40, 20, 15, 3), Color::Hex(0xFF4D5E), 2.0f);
        Outlined(s, Box(32, 24, 23, 6, 3), Color::Hex(0xFF6B7A), 2.0f);
        // The ribbon runs from y 16 to 56, across both box and lid, and so is painted after them.
        s.Shape(Box(32, 36, 4, 20, 0), Color::Hex(0xFFC93C));
        s.Shape(Circle(25, 13, 6), Color::Hex(0xFFC93C));
        s.Shape(Circle(39, 13, 6), Color::Hex(0xFFC93C));
    });
}

PictureRef Person() {
    return Cached("person", "menu person", 64, 64, [=](Sketch& s) {
        s.Shape(Circle(32, 22, 10), WHITE);
        // The shoulders are a circle cut off flat at y 58; the cutting box reaches y 66, past the
        // picture's last row, so nothing is left below the cut.
        s.Shape(Cut(Circle(32, 58, 20), Box(32, 62, 30, 4, 0)), WHITE);
    });
}

PictureRef Shirt() {
    return Cached("shirt", "menu shirt", 64, 64, [=](Sketch& s) {
        auto shirt = Polygon({{20, 12},
                              {27, 12},
                              {32, 18},
                              {37, 12},
                              {44, 12},
                              {56, 24},
                              {48, 32},
                              {45, 29},
                              {45, 54},
                              {19, 54},
                              {19, 29},
                              {16, 32},
                              {8, 24}});
        s.Shape(shirt, WHITE);
        s.Shape(Box(32, 36, 5, 6, 1), Color::Hex(0x9B6BFF));
    });
}

PictureRef Skyline() {
    return Cached("skyline", "menu skyline", 240, 120, [=](Sketch& s) {
        s.Paint([](float, float y) {
            // The factor is 1 at the top and 0 at the bottom, so the orange lies at the horizon
            // and the violet overhead.
            return Color::Lerp(Color::Hex(0xFF9A5C), Color::Hex(0x6B4FD8),
                               std::clamp(1.0f - y / 120.0f, 0.0f, 1.0f));
        });
        s.Shape(Circle(180, 60, 20), Color::Hex(0xFFE28A, 0.9f));
        // Each row is a tower's left edge, width and height in pixels, standing on the picture's
        // bottom at y 120. Towers painted after the sun hide parts of it.
        const float towers[][3] = {{10, 30, 70},  {38, 18, 45},  {58, 24, 85},  {84, 16, 55},  {102, 22, 95},
                                   {128, 14, 40}, {146, 26, 75}, {174, 18, 52}, {196, 24, 88}, {222, 20, 60}};
        for (const auto& t : towers) {
            s.Shape(Box(t[0] + t[1] / 2, 120 - t[2] / 2, t[1] / 2, t[2] / 2, 1), Color::Hex(0x2B2466));
            for (float wy = 120 - t[2] + 8; wy < 112; wy += 10) {
                for (float wx = t[0] + 4; wx < t[0] + t[1] - 4; wx += 7) {
                    // A fixed rule picks the dark windows, so the picture is the same on each run.
                    // In the first tower's top row, at wy 58, wx 14 gives 272 and is lit, while wx
                    // 28 gives 370, a multiple of 5, and stays dark.
                    if (static_cast<int>(wx * 7 + wy * 3) % 5 != 0) {
                        // The limits leave at least a pixel round the 3 by 4 window for its soft
                        // edge. This tests 42 pixels per window where Shape would test 28800.
                        s.ShapeIn(Box(wx + 1.5f, wy, 1.5f, 2, 0), Color::Hex(0xFFD56B, 0.85f),
                                  static_cast<int>(wx) - 1, static_cast<int>(wy) - 3,
                                  static_cast<int>(wx) + 5, static_cast<int>(wy) + 4);
                    }
                }
            }
        }
    });
}

PictureRef Chevron(bool right) {
    return Cached(right ? "chevron right" : "chevron left",
                  right ? "menu chevron right" : "menu chevron left", 64, 64, [=](Sketch& s) {
                      float tip = right ? 42.0f : 22.0f;
                      float back = right ? 24.0f : 40.0f;
                      // Both strokes end at the tip, where their round caps form the joint.
                      s.Shape(Union(Segment(back, 14, tip, 32, 6), Segment(tip, 32, back, 50, 6)), WHITE);
                  });
}

PictureRef Glow() {
    return Cached("glow", "menu glow", 128, 128, [=](Sketch& s) {
        s.Paint([](float x, float y) {
            float d = std::hypot(x - 64, y - 64) / 64.0f;
            // Squaring makes the light fall off faster near the middle and fade gently at the rim:
            // halfway out the alpha is 0.25, and from 64 pixels out, as in the corners, it is 0.
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            return Color(1, 1, 1, a * a);
        });
    });
}

PictureRef Pin() {
    return Cached("pin", "menu pin", 64, 64, [=](Sketch& s) {
        auto pin = Union(Circle(32, 24, 14), Polygon({{20, 32}, {44, 32}, {32, 58}}));
        // The hole is cut before outlining, so ink also rims it from radius 6 inwards to 3.5 and
        // the centre stays transparent.
        Outlined(s, Cut(pin, Circle(32, 24, 6)), Color::Hex(0xFF4D5E), 2.5f);
    });
}

namespace {

// Colours as 0xRRGGBB. The sky blends from skyTop at the first row to skyBottom at the last; what
// hero and accent colour depends on the scene.
struct PromotedLook {
    unsigned skyTop;
    unsigned skyBottom;
    unsigned hero;
    unsigned accent;
};

// The row number is the game number and must agree with the cases in PaintPromotion. If
// PROMOTED_GAMES grows without a new row, the added entry is all zeros, and without a new case it
// gets the default scene.
const PromotedLook LOOKS[PROMOTED_GAMES] = {
    {0x7FD3FF, 0xE3F6FF, 0xFFFFFF, 0xFF8A30}, // paper planes over a sky
    {0xFF9BD2, 0xFFE3F2, 0x9B6BFF, 0x34C759}, // a jelly jumping up a tower
    {0x1D2B53, 0x3B4F8F, 0xFFF8EC, 0xFF4D5E}, // a stack of sushi rising
};

// One frame of a promoted game's scene at time t (seconds); the still picture is the scene at rest.
void PaintPromotion(Sketch& s, int game, float t, int w, int h) {
    // game is used as an index unchecked; PromotionPicture and PromotionVideo clamp it first. The
    // scene depends on nothing but the arguments, so frames can be painted in any order.
    const PromotedLook& look = LOOKS[game];
    s.Paint([&](float, float y) {
        return Color::Lerp(Color::Hex(look.skyTop), Color::Hex(look.skyBottom), y / static_cast<float>(h));
    });
    float fw = static_cast<float>(w);
    float fh = static_cast<float>(h);
    switch (game) {
    case 0: {
        for (int c = 0; c < 4; ++c) {
            // Clouds drift left at 20 pixels a second and wrap between -30 and fw + 30, where they
            // are wholly out of sight. fmod keeps the sign of its first argument, so fw * 2 is
            // added to keep that positive over the video's four seconds.
            float cx = std::fmod(40.0f + c * 70.0f - t * 20.0f + fw * 2, fw + 60) - 30;
            float cy = 30.0f + static_cast<float>(c % 2) * 40.0f;
            s.Shape(
                Union(Circle(cx, cy, 14), Union(Circle(cx + 14, cy + 4, 11), Circle(cx - 14, cy + 5, 10))),
                Color(1, 1, 1, 0.9f));
        }
        float px = fw * 0.5f + std::sin(t * 1.7f) * 40.0f;
        float py = fh * 0.55f + std::sin(t * 2.9f) * 18.0f;
        Outlined(s, Polygon({{px - 40, py - 6}, {px + 40, py}, {px - 40, py + 14}, {px - 26, py + 2}}),
                 Color::Hex(look.hero), 2.0f);
        s.Shape(Polygon({{px - 26, py + 2}, {px + 40, py}, {px - 34, py + 20}}), Color::Hex(0xD9E6F2));
        s.Shape(Box(fw * 0.5f, fh - 8, fw * 0.5f, 8, 0), Color::Hex(look.accent));
        break;
    }
    case 1: {
        for (int step = 0; step < 6; ++step) {
            // The ledges stand 30 pixels apart and slide down by up to one spacing each second
            // before the offset returns to 0; at the still picture's t = 0.6 they are 18 pixels
            // down.
            float sy = fh - 14.0f - static_cast<float>(step) * 30.0f + std::fmod(t * 30.0f, 30.0f);
            float sx = fw * 0.5f + (step % 2 == 0 ? -36.0f : 36.0f);
            Outlined(s, Box(sx, sy, 34, 6, 4), Color::Hex(look.accent), 2.0f);
        }
        float bounce = std::fabs(std::sin(t * 3.2f));
        float jx = fw * 0.5f + std::sin(t * 1.6f) * 36.0f;
        float jy = fh * 0.62f - bounce * 34.0f;
        // On landing bounce is 0 and squash 0.75, so the jelly is 24 pixels to each side and 13.5
        // up and down; at the top of the jump it is a circle of radius 18.
        float squash = 1.0f - (1.0f - bounce) * 0.25f;
        auto jelly = [=](float x, float y) {
            float dx = (x - jx) / (18.0f / squash);
            float dy = (y - jy) / (18.0f * squash);
            // Scaling back by 18 turns the ratio into roughly pixels, which the soft edge and the
            // outline width rely on.
            return (std::hypot(dx, dy) - 1.0f) * 18.0f;
        };
        Outlined(s, jelly, Color::Hex(look.hero), 2.5f);
        s.Shape(Circle(jx - 6, jy - 4, 3), INK);
        s.Shape(Circle(jx + 6, jy - 4, 3), INK);
        s.Shape(Circle(jx - 8, jy - 10, 4), Color(1, 1, 1, 0.5f));
        break;
    }
    default: {
        for (int star = 0; star < 14; ++star) {
            // Places come from the star's number, so the stars stand still while their radius
            // pulses between 0.6 and 1.8; fmod keeps their centres in the upper 60 percent of the
            // picture.
            float sx = std::fmod(static_cast<float>(star) * 47.0f, fw);
            float sy = std::fmod(static_cast<float>(star) * 29.0f, fh * 0.6f);
            s.Shape(Circle(sx, sy, 1.2f + 0.6f * std::sin(t * 3 + star)), Color(1, 1, 1, 0.8f));
        }
        // The stack grows from 3 pieces to 6, one every two thirds of a second, then starts again
        // at 3. At t = 0.6 the product is 0.9, so the still picture shows 3.
        int pieces = 3 + static_cast<int>(std::fmod(t * 1.5f, 4.0f));
        for (int i = 0; i < pieces; ++i) {
            float sy = fh - 16.0f - static_cast<float>(i) * 18.0f;
            float sx = fw * 0.5f + std::sin(static_cast<float>(i) * 1.3f + t) * 6.0f;
            Outlined(s, Box(sx, sy, 30, 8, 6), Color::Hex(look.hero), 2.0f);
            s.Shape(Box(sx, sy - 4, 26, 3, 2), Color::Hex(look.accent));
        }
        break;
    }
    }
}

} // namespace

PictureRef PromotionPicture(int game) {
    // Clamping before the key is built makes an out-of-range number share the nearest game's
    // picture.
    game = std::clamp(game, 0, PROMOTED_GAMES - 1);
    return Cached("promotion " + std::to_string(game), "promotion " + std::to_string(game), 240, 160,
                  [game](Sketch& s) { PaintPromotion(s, game, 0.6f, 240, 160); });
}

void MakeAhead() {
    // The promoted games' pictures are the costliest; each gets a thread, the menu's icons share one.
    std::vector<std::function<void()>> work;
    for (int game = 0; game < PROMOTED_GAMES; ++game) {
        // Getting the picture only registers it; asking for rgba() is what makes it paint.
        work.emplace_back([game] { PromotionPicture(game)->rgba(); });
    }
    work.emplace_back([] {
        for (PictureRef picture : {Skyline(), Hand(), Diamond(), Shirt(), Gift(), Gear(), Person()}) {
            picture->rgba();
        }
    });
    for (std::function<void()>& job : work) {
        try {
            // The thread takes the job over, so work may be destroyed when this function returns.
            // Nobody joins the threads, which is why the cache they use must outlive everything.
            std::thread(std::move(job)).detach();
        } catch (const std::system_error&) {
            // Without a thread the picture is painted when the scene asks for it.
        }
    }
}

// Unlike the pictures, a clip is not cached here: each call creates another one.
std::shared_ptr<engine::VideoClip> PromotionVideo(int game) {
    game = std::clamp(game, 0, PROMOTED_GAMES - 1);
    constexpr int W = 160, H = 106;
    return engine::VideoClip::Create("promotion video " + std::to_string(game), W, H, 20.0f, 80,
                                     [game](int frame, std::vector<std::uint8_t>& rgba) {
                                         Sketch s("frame", W, H);
                                         // Dividing by 20 turns the frame number into seconds and
                                         // goes with the 20.0f passed to Create, so change both
                                         // together. The 80 frames run from t = 0 to 3.95.
                                         PaintPromotion(s, game, static_cast<float>(frame) / 20.0f, W, H);
                                         // The sketch is new for each frame, so its buffer can be
                                         // handed over instead of copied.
                                         rgba = std::move(s.pixels());
                                     });
}

} // namespace MenuArt
