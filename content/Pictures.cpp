/*
 * Draws the game's icons and flag pixel by pixel from discs, rings, rectangles and triangles. A
 * Painter starts as an empty picture, each shape is tested at pixel centres and blended over what
 * is already there, and Finish hands the pixels over as a shared Picture. Shapes therefore have to
 * be drawn back to front. The icon functions mostly give their drawing to Picture::Later as a
 * function, while AppIcon draws at once at four times the size and averages the result down.
 */
#include "content/Pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Draws into an RGBA picture with coordinates as fractions of the width and height, (0, 0) at the top left.
class Painter {
public:
    // Zeroed pixels are fully transparent, so whatever no shape covers stays see-through.
    Painter(std::string name, int width, int height)
        : name(std::move(name)), width(width), height(height),
          rgba(static_cast<std::size_t>(width * height * 4), 0) {}

    void Fill(engine::Color color) { Rectangle(0, 0, 1, 1, color); }

    // The left and top edges belong to the rectangle and the right and bottom edges do not, so two
    // that share an edge do not both colour the pixels along it.
    void Rectangle(float x0, float y0, float x1, float y1, engine::Color color) {
        Shade(color, {x0, y0, x1, y1},
              [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
    }

    void Disc(float cx, float cy, float radius, engine::Color color) { Ring(cx, cy, 0, radius, color); }

    // Radii are fractions of the height. Horizontal distances are multiplied by the aspect to
    // match, which keeps circles round in wide pictures: at 2:1, a radius of 0.5 spans only 0.25
    // of the width to each side. An inner radius of 0 gives a full disc.
    void Ring(float cx, float cy, float inner, float outer, engine::Color color) {
        float aspect = static_cast<float>(width) / static_cast<float>(height);
        Bounds around{cx - outer / aspect, cy - outer, cx + outer / aspect, cy + outer};
        Shade(color, around, [&](float x, float y) {
            float dx = (x - cx) * aspect;
            float dy = y - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            return d >= inner && d <= outer;
        });
    }

    // A triangle by its three corners.
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, engine::Color color) {
        Bounds around{std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}),
                      std::max({ay, by, cy})};
        Shade(color, around, [&](float x, float y) {
            // Each value tells by its sign on which side of one edge the point lies. Inside, no
            // two signs differ, whichever way round the corners were given. Zero counts as neither
            // sign, so points on an edge are included.
            float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
            float d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
            float d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
            bool negative = d1 < 0 || d2 < 0 || d3 < 0;
            bool positive = d1 > 0 || d2 > 0 || d3 > 0;
            return !(negative && positive);
        });
    }

    // Moves the name and the pixels out, so this has to be the last call on a Painter.
    PictureRef Finish() {
        return std::make_shared<const Picture>(std::move(name), width, height, std::move(rgba));
    }

private:
    // A box, in the same fractions, that holds every point of a shape.
    struct Bounds {
        float x0, y0, x1, y1;
    };

    // Pixels whose centres may lie inside `bounds`, with a pixel to spare against rounding.
    static void Span(float from, float to, int size, int& first, int& last) {
        // Pixel i has its centre at (i + 0.5) / size, hence the half taken off. From 0.22 to 0.78
        // at size 64 gives 12 to 51, while the centres really inside are 14 to 49; the exact test
        // in Shade drops the rest. Clamping crops shapes that run over the edge, and one well
        // outside gives first > last, so nothing is visited.
        first = std::max(0, static_cast<int>(std::floor(from * static_cast<float>(size) - 0.5f)) - 1);
        last = std::min(size - 1, static_cast<int>(std::ceil(to * static_cast<float>(size) - 0.5f)) + 1);
    }

    // Only the pixels within the shape's bounds are tried: the same picture, without visiting every pixel
    // for every shape.
    template <class Inside> void Shade(engine::Color color, const Bounds& bounds, Inside inside) {
        int firstX = 0, lastX = 0, firstY = 0, lastY = 0;
        Span(bounds.x0, bounds.x1, width, firstX, lastX);
        Span(bounds.y0, bounds.y1, height, firstY, lastY);
        for (int py = firstY; py <= lastY; ++py) {
            for (int px = firstX; px <= lastX; ++px) {
                float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(width);
                float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(height);
                if (inside(x, y)) {
                    Blend(px, py, color);
                }
            }
        }
    }

    // Mixes the colour over the pixel by its alpha: 1 replaces the pixel, 0 leaves it alone. The
    // position is not checked here; Span has already kept it within the picture. Clamping alpha
    // first keeps both weights between 0 and 1.
    void Blend(int px, int py, engine::Color color) {
        std::uint8_t* p = &rgba[static_cast<std::size_t>((py * width + px) * 4)];
        float a = std::clamp(color.a, 0.0f, 1.0f);
        const float channels[3] = {color.r, color.g, color.b};
        for (int i = 0; i < 3; ++i) {
            float mixed = channels[i] * 255.0f * a + static_cast<float>(p[i]) * (1.0f - a);
            p[i] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
        }
        float alpha = a * 255.0f + static_cast<float>(p[3]) * (1.0f - a);
        p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
    }

    std::string name;
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

const engine::Color OUTLINE = engine::Color::Hex(0x2B2B3A);
const engine::Color SLOT_GREY = engine::Color::Hex(0x9A9AA6);

} // namespace

namespace Pictures {

PictureRef CharacterIcon(const std::string& name, engine::Color background, engine::Color skin,
                         engine::Color jersey, int size) {
    // The drawing function copies the name, colours and size, so it needs nothing from the
    // caller's scope when it runs.
    return Picture::Later(name, size, size, [=] {
        Painter p(name, size, size);
        p.Disc(0.5f, 0.5f, 0.5f, background);
        p.Rectangle(0.22f, 0.72f, 0.78f, 0.95f, jersey);
        // Outlines are made by drawing a larger shape in the outline colour first. The 0.03
        // difference in radius leaves a rim of about two pixels at size 64.
        p.Disc(0.5f, 0.42f, 0.27f, OUTLINE);
        p.Disc(0.5f, 0.42f, 0.24f, skin);
        p.Disc(0.41f, 0.4f, 0.035f, OUTLINE);
        p.Disc(0.59f, 0.4f, 0.035f, OUTLINE);
        p.Rectangle(0.42f, 0.52f, 0.58f, 0.55f, OUTLINE);
        return p.Finish();
    });
}

PictureRef HoopIcon(const std::string& name, engine::Color board, engine::Color ring, int size) {
    return Picture::Later(name, size, size, [=] {
        Painter p(name, size, size);
        p.Rectangle(0.12f, 0.1f, 0.88f, 0.6f, OUTLINE);
        p.Rectangle(0.15f, 0.13f, 0.85f, 0.57f, board);
        p.Rectangle(0.36f, 0.3f, 0.64f, 0.5f, engine::Color::white().WithAlpha(0.6f));
        for (int strand = 0; strand < 4; ++strand) {
            float x = 0.34f + 0.1f * static_cast<float>(strand);
            p.Rectangle(x, 0.6f, x + 0.025f, 0.85f, engine::Color::white());
        }
        // Drawn after the net so that it covers the tops of the strands, which start at 0.6,
        // inside the ring's band of 0.56 to 0.63.
        p.Rectangle(0.28f, 0.56f, 0.72f, 0.63f, ring);
        return p.Finish();
    });
}

PictureRef PetIcon(const std::string& name, engine::Color body, int size) {
    return Picture::Later(name, size, size, [=] {
        Painter p(name, size, size);
        // The two lower corners of each ear lie inside the head's disc, which is drawn next in the
        // same colour, so only the tips stand out and no join shows.
        p.Triangle(0.22f, 0.42f, 0.3f, 0.12f, 0.45f, 0.3f, body);
        p.Triangle(0.78f, 0.42f, 0.7f, 0.12f, 0.55f, 0.3f, body);
        p.Disc(0.5f, 0.55f, 0.34f, body);
        p.Disc(0.4f, 0.5f, 0.05f, OUTLINE);
        p.Disc(0.6f, 0.5f, 0.05f, OUTLINE);
        p.Disc(0.5f, 0.62f, 0.04f, engine::Color::Hex(0xE07080));
        return p.Finish();
    });
}

PictureRef EmptySlotIcon(const std::string& name, int size) {
    return Picture::Later(name, size, size, [=] {
        Painter p(name, size, size);
        p.Disc(0.5f, 0.5f, 0.5f, SLOT_GREY.WithAlpha(0.5f));
        p.Ring(0.5f, 0.42f, 0.13f, 0.2f, engine::Color::white());
        // The stem starts at 0.58, inside the ring's lower edge at 0.62, so the two join. The dot
        // below begins at 0.73 and stays separate.
        p.Rectangle(0.46f, 0.58f, 0.54f, 0.68f, engine::Color::white());
        p.Disc(0.5f, 0.78f, 0.05f, engine::Color::white());
        return p.Finish();
    });
}

PictureRef StripesFlag(const std::string& name, int width, int height) {
    return Picture::Later(name, width, height, [=] {
        Painter p(name, width, height);
        const engine::Color red = engine::Color::Hex(0xC8202F);
        const int stripes = 13;
        for (int i = 0; i < stripes; ++i) {
            float y0 = static_cast<float>(i) / stripes;
            // Even stripes are red, so with 13 of them both the top and the bottom one are red.
            p.Rectangle(0, y0, 1, y0 + 1.0f / stripes, i % 2 == 0 ? red : engine::Color::white());
        }
        const float cantonWidth = 0.4f;
        // Seven stripes tall, so the corner ends exactly where the seventh stripe does. It goes
        // over the stripes and under the stars.
        const float cantonHeight = 7.0f / stripes;
        p.Rectangle(0, 0, cantonWidth, cantonHeight, engine::Color::Hex(0x1F2F6B));
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 5; ++column) {
                // The half step centres each star in its cell of a five by four grid: across the
                // width they fall at 0.04, 0.12, 0.2, 0.28 and 0.36.
                float cx = cantonWidth * (static_cast<float>(column) + 0.5f) / 5.0f;
                float cy = cantonHeight * (static_cast<float>(row) + 0.5f) / 4.0f;
                p.Disc(cx, cy, 0.015f, engine::Color::white());
            }
        }
        return p.Finish();
    });
}

PictureRef ModifierIcon(ModifierType type, int size) {
    // The enum's value is used as an index, so the table of names has to keep the enum's order.
    // The type is captured too, and picks the glyph when the picture is drawn.
    std::string name = std::string("icon/modifier/") + MODIFIER_TYPE_NAMES[static_cast<int>(type)];
    return Picture::Later(name, size, size, [=] {
        const engine::Color white = engine::Color::white();
        Painter p(name, size, size);
        switch (type) {
        case ModifierType::None:
            p.Ring(0.5f, 0.5f, 0.38f, 0.46f, SLOT_GREY);
            break;
        case ModifierType::Glove:
            p.Disc(0.5f, 0.5f, 0.5f, engine::Color::Hex(0xD23C3C));
            p.Disc(0.52f, 0.45f, 0.24f, white);
            p.Disc(0.3f, 0.5f, 0.1f, white);
            p.Rectangle(0.36f, 0.62f, 0.68f, 0.8f, white);
            break;
        case ModifierType::Wind:
            p.Disc(0.5f, 0.5f, 0.5f, engine::Color::Hex(0x3C8CD2));
            for (int line = 0; line < 3; ++line) {
                float y = 0.3f + 0.2f * static_cast<float>(line);
                // The middle line starts further left at the same length, which staggers the
                // three.
                float start = line == 1 ? 0.15f : 0.25f;
                p.Rectangle(start, y, start + 0.55f, y + 0.07f, white);
            }
            break;
        case ModifierType::Basketball:
            p.Disc(0.5f, 0.5f, 0.5f, engine::Color::Hex(0xE8862A));
            p.Rectangle(0.47f, 0.02f, 0.53f, 0.98f, OUTLINE);
            p.Rectangle(0.02f, 0.47f, 0.98f, 0.53f, OUTLINE);
            // The rings are centred near the left and right edges, so their arcs bulge inwards to
            // x 0.4 and 0.6.
            p.Ring(0.05f, 0.5f, 0.3f, 0.35f, OUTLINE);
            p.Ring(0.95f, 0.5f, 0.3f, 0.35f, OUTLINE);
            break;
        case ModifierType::AntiGravity:
            p.Disc(0.5f, 0.5f, 0.5f, engine::Color::Hex(0x8A4CD2));
            // y grows downwards, so the corner at 0.15 makes the arrow point up.
            p.Triangle(0.5f, 0.15f, 0.22f, 0.5f, 0.78f, 0.5f, white);
            p.Rectangle(0.42f, 0.5f, 0.58f, 0.85f, white);
            break;
        case ModifierType::MovingHoop:
            p.Disc(0.5f, 0.5f, 0.5f, engine::Color::Hex(0x3CB464));
            p.Ring(0.5f, 0.5f, 0.22f, 0.3f, white);
            p.Triangle(0.72f, 0.22f, 0.92f, 0.34f, 0.72f, 0.46f, white);
            // The first arrow turned half round the centre: each corner (x, y) becomes (1 - x, 1 -
            // y).
            p.Triangle(0.28f, 0.54f, 0.08f, 0.66f, 0.28f, 0.78f, white);
            break;
        }
        return p.Finish();
    });
}

PictureRef AppIcon(int size) {
    constexpr int OVERSAMPLE = 4;
    const int big = size * OVERSAMPLE;
    Painter p("AppIcon", big, big);
    const engine::Color court = engine::Color::Hex(0x2B4C9B);
    const engine::Color ball = engine::Color::Hex(0xF08A24);
    const engine::Color seam = engine::Color::Hex(0x3A1E0C);
    const engine::Color ring = engine::Color::Hex(0xE23B3B);
    // The rounded square.
    const float r = 0.18f;
    // Two crossing rectangles leave the four corners open, and discs of radius 0.16 centred 0.18
    // from the sides fill them. All of them end at the same 0.02 margin, so the outline has no
    // steps.
    p.Rectangle(r, 0.02f, 1.0f - r, 0.98f, court);
    p.Rectangle(0.02f, r, 0.98f, 1.0f - r, court);
    for (float cx : {r, 1.0f - r}) {
        for (float cy : {r, 1.0f - r}) {
            p.Disc(cx, cy, r - 0.02f, court);
        }
    }
    // The backboard behind the hoop.
    p.Rectangle(0.22f, 0.1f, 0.78f, 0.42f, engine::Color::white());
    p.Rectangle(0.26f, 0.14f, 0.74f, 0.38f, engine::Color::Hex(0xDCE6F5));
    p.Rectangle(0.4f, 0.22f, 0.6f, 0.38f, engine::Color::white());
    // The ball, half through the ring.
    p.Disc(0.5f, 0.5f, 0.2f, seam);
    p.Disc(0.5f, 0.5f, 0.18f, ball);
    p.Rectangle(0.49f, 0.31f, 0.51f, 0.69f, seam);
    p.Rectangle(0.31f, 0.49f, 0.69f, 0.51f, seam);
    // The ring and the net hanging under it, in front of the ball.
    p.Rectangle(0.24f, 0.42f, 0.76f, 0.47f, ring);
    for (int strand = 0; strand < 5; ++strand) {
        float x = 0.3f + 0.1f * static_cast<float>(strand);
        // Strands lean towards the middle in proportion to their distance from it: the one at 0.3
        // ends at 0.37 and the one at 0.7 at 0.63, so the net narrows downwards.
        float lean = (0.5f - x) * 0.35f;
        p.Triangle(x - 0.012f, 0.47f, x + 0.012f, 0.47f, x + lean, 0.8f, engine::Color::white());
    }
    p.Rectangle(0.33f, 0.62f, 0.67f, 0.645f, engine::Color::white().WithAlpha(0.85f));
    PictureRef drawn = p.Finish();

    std::vector<std::uint8_t> icon(static_cast<std::size_t>(size * size * 4), 0);
    // A reference into the large picture, which `drawn` keeps alive throughout the loops below.
    const std::vector<std::uint8_t>& oversampled = drawn->rgba();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Colours are averaged by their coverage, so edges do not darken.
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < OVERSAMPLE; ++sy) {
                for (int sx = 0; sx < OVERSAMPLE; ++sx) {
                    std::size_t at =
                        (static_cast<std::size_t>(y * OVERSAMPLE + sy) * static_cast<std::size_t>(big) +
                         static_cast<std::size_t>(x * OVERSAMPLE + sx)) *
                        4;
                    float alpha = oversampled[at + 3] / 255.0f;
                    for (int c = 0; c < 3; ++c) {
                        // Weighting by alpha keeps clear samples out of the colour. If 4 of a
                        // pixel's 16 samples are opaque blue and the rest are clear, the pixel
                        // stays that full blue with alpha 64, a quarter of 255 rounded.
                        sum[c] += oversampled[at + static_cast<std::size_t>(c)] * alpha;
                    }
                    sum[3] += alpha;
                }
            }
            std::size_t out =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) *
                4;
            for (int c = 0; c < 3; ++c) {
                // A pixel whose samples are all clear has no weight to divide by, so its colour is
                // set to zero.
                icon[out + static_cast<std::size_t>(c)] =
                    sum[3] > 0 ? static_cast<std::uint8_t>(std::lround(sum[c] / sum[3])) : 0;
            }
            icon[out + 3] =
                static_cast<std::uint8_t>(std::lround(sum[3] * 255.0f / (OVERSAMPLE * OVERSAMPLE)));
        }
    }
    return std::make_shared<const Picture>("AppIcon", size, size, std::move(icon));
}

} // namespace Pictures
