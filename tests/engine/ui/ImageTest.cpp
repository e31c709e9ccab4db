/*
 * Checks the geometry an image produces for its filled and sliced types. Each test puts one image
 * on a canvas, sets its properties, calls PopulateMesh on an empty mesh and measures the result,
 * without stepping the world. Area and Centroid give numbers that do not depend on how a shape is
 * split into triangles, while bounds, uv and vertex counts pin down the details. Positions are
 * relative to the image's centre.
 */
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Image;
using engine::Vector2;

namespace {

// Adds up half the cross product of two edges for each triangle. The absolute value makes winding
// irrelevant, but overlapping triangles count twice, so overlaps show up as too much area.
float Area(const engine::UiMesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position;
        Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// The centre of the covered area.
Vector2 Centroid(const engine::UiMesh& mesh) {
    Vector2 sum;
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position;
        Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
        float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        // A triangle's own centre, (a + b + c) / 3, counts in proportion to its area, so a finer
        // split does not pull the result towards it.
        sum += (a + b + c) * (area / 3.0f);
        total += area;
    }
    // A mesh without area would divide by zero. The zero vector it gives instead fails the
    // comparisons with 10 below.
    return total > 0.0f ? sum / total : Vector2{};
}

Image* MakeImage(uitest::UiScene& ui, Vector2 size) {
    return uitest::MakeBox("Image", ui.canvas->transform(), {0, 0}, size)->GetComponent<Image>();
}

} // namespace

TEST(Image, AFilledBarShowsItsFillAmountFromItsOrigin) {
    // For example, 0.6 of 200 units is 120, so a fill from the left runs from -100 to 20 and one
    // from the right from -20 to 100.
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float minX, maxX, minY, maxY;
    };
    // A 200 x 20 bar centred on the origin.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, 0.6f, -100, 20, -10, 10},
        {Image::FillMethod::Horizontal, Image::ORIGIN_RIGHT, 0.6f, -20, 100, -10, 10},
        {Image::FillMethod::Vertical, Image::ORIGIN_BOTTOM, 0.25f, -100, 100, -10, -5},
        {Image::FillMethod::Vertical, Image::ORIGIN_TOP, 0.25f, -100, 100, 5, 10},
    };
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    Image* bar = MakeImage(ui, {200, 20});
    bar->type = Image::Type::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.origin));
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        engine::UiMesh mesh;
        bar->PopulateMesh(mesh);
        EXPECT_NEAR(Area(mesh), 4000.0f * c.amount, 0.5f);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const engine::UiVertex& v : mesh.vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
            // The picture is cut, not squeezed: each point keeps the uv of its place in the bar.
            EXPECT_NEAR(v.uv.x, (v.position.x + 100.0f) / 200.0f, 1e-4f);
        }
        EXPECT_NEAR(minX, c.minX, 1e-3f);
        EXPECT_NEAR(maxX, c.maxX, 1e-3f);
        EXPECT_NEAR(minY, c.minY, 1e-3f);
        EXPECT_NEAR(maxY, c.maxY, 1e-3f);
    }
    // Zero and negative amounts must add no geometry at all, not a flat or mirrored quad.
    for (float amount : {0.0f, -1.0f}) {
        bar->fillAmount = amount;
        engine::UiMesh mesh;
        bar->PopulateMesh(mesh);
        EXPECT_TRUE(mesh.empty());
    }
}

TEST(Image, ARadialFillSweepsFromItsOriginInItsDirection) {
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    Image* dial = MakeImage(ui, {100, 100});
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = 0;
    // From the middle of the bottom edge, each eighth of a turn covers an eighth of a square.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.75f, 1.0f}) {
        SCOPED_TRACE(amount);
        dial->fillAmount = amount;
        engine::UiMesh mesh;
        dial->PopulateMesh(mesh);
        EXPECT_NEAR(Area(mesh), 10000.0f * amount, 1.0f);
    }
    // A quarter turn clockwise from the bottom covers the lower-left quarter; the other way, the lower right.
    dial->fillAmount = 0.25f;
    engine::UiMesh clockwise;
    dial->PopulateMesh(clockwise);
    // The lower-left quarter has its centre at (-25, -25), so a limit of 10 leaves room and still
    // tells the quarters apart.
    EXPECT_LT(Centroid(clockwise).x, -10.0f);
    EXPECT_LT(Centroid(clockwise).y, -10.0f);
    dial->fillClockwise = false;
    engine::UiMesh counter;
    dial->PopulateMesh(counter);
    EXPECT_GT(Centroid(counter).x, 10.0f);
    EXPECT_LT(Centroid(counter).y, -10.0f);
    // From the top, clockwise: the upper-right quarter.
    dial->fillClockwise = true;
    dial->fillOrigin = 2;
    engine::UiMesh fromTop;
    dial->PopulateMesh(fromTop);
    EXPECT_GT(Centroid(fromTop).x, 10.0f);
    EXPECT_GT(Centroid(fromTop).y, 10.0f);
}

TEST(Image, ASlicedPanelKeepsItsCornersAtAnySize) {
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    auto sprite = engine::Sprite::RoundedRect(12.0f, 3.0f);
    ASSERT_TRUE(sprite);
    // The border is in texture pixels; dividing by pixelsPerUnit gives the corner's width in
    // canvas units.
    float corner = sprite->border().left / sprite->pixelsPerUnit();
    EXPECT_GE(corner, 12.0f);
    // The corners of the picture are see-through; its middle is solid.
    const auto& texture = *sprite->texture();
    EXPECT_EQ(texture.PixelAt(0, 0) & 0xFF, 0u);
    EXPECT_EQ(texture.PixelAt(texture.width() / 2, texture.height() / 2) & 0xFF, 255u);

    struct Case {
        Vector2 size;
        float cornerWidth;
    };
    // A 12 x 12 panel has no room for two corners of at least 12 units side by side, so each is
    // cut down to half the width, 6.
    const Case cases[] = {{{300, 80}, corner}, {{100, 200}, corner}, {{12, 12}, 6.0f}};
    Image* panel = MakeImage(ui, {300, 80});
    panel->sprite = sprite;
    panel->type = Image::Type::Sliced;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.x);
        panel->rectTransform()->SetSizeDelta(c.size);
        engine::UiMesh mesh;
        panel->PopulateMesh(mesh);
        ASSERT_EQ(mesh.vertices.size() % 4, 0u);
        // The first quad is the lower-left corner.
        EXPECT_NEAR(mesh.vertices[1].position.x - mesh.vertices[0].position.x, c.cornerWidth, 1e-3f);
        EXPECT_NEAR(mesh.vertices[0].position.x, -c.size.x * 0.5f, 1e-3f);
        // A full area shows that the pieces meet without gaps or overlaps.
        EXPECT_NEAR(Area(mesh), c.size.x * c.size.y, 0.5f);
    }
    panel->fillCenter = false;
    panel->rectTransform()->SetSizeDelta({300, 80});
    engine::UiMesh frame;
    panel->PopulateMesh(frame);
    // Three by three pieces without the middle one make 8 quads of 4 vertices.
    EXPECT_EQ(frame.vertices.size(), 32u);
}
