/*
 * Checks how the canvas scales to the screen, how anchors, pivot, size and scale place a
 * rectangle, and how the canvas keeps its element list and layout current. Tests build a small
 * scene, change it, and compare positions in canvas units, whose origin is the centre of the frame
 * with y pointing up. A new screen size is followed by a world step before positions are read. The
 * tables in the last two tests are sequences: each step starts from the state the one before it
 * left, so their order matters.
 */
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using engine::Vector2;

namespace {

// The element's rectangle in canvas units: its lower-left and upper-right corners.
std::pair<Vector2, Vector2> CanvasCorners(const engine::Canvas& canvas, engine::GameObject* element) {
    engine::Rect r = element->rectTransform()->rect();
    engine::Matrix4x4 m = canvas.CanvasMatrix(*element->transform());
    Vector2 a = engine::Canvas::ToCanvas(m, {r.xMin(), r.yMin()});
    Vector2 b = engine::Canvas::ToCanvas(m, {r.xMax(), r.yMax()});
    // Sorting the coordinates keeps the lower-left corner first even if the matrix mirrors the
    // element. Only two opposite corners are transformed, so for a rotated element this would not
    // be its bounding box.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

} // namespace

TEST(Canvas, FitsTheReferenceFrameToThePortraitFrame) {
    struct Case {
        int width, height;
        float scale;
        Vector2 size;
    };
    // The scale is the smaller of width / 360 and height / 640, and the canvas size is the frame
    // divided by it. For 1080 x 2340 the ratios are 3 and about 3.66, so the scale is 3 and the
    // canvas 360 x 780.
    const Case cases[] = {
        {540, 960, 1.5f, {360, 640}}, // the default window: exactly the reference frame
        {1080, 2340, 3.0f, {360, 780}}, // a tall phone: the canvas grows taller
        {720, 960, 1.5f, {480, 640}}, // a wide frame: the canvas grows wider
        {360, 640, 1.0f, {360, 640}},
    };
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::Set(c.width, c.height, 0.0f);
        world.Step();
        EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), c.scale);
        EXPECT_NEAR(ui.canvas->size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(ui.canvas->size().y, c.size.y, 1e-3f);
        EXPECT_EQ(ui.canvas->gameObject()->rectTransform()->rect().size(), ui.canvas->size());
        // The centre of the frame is the canvas origin, and its corners are the canvas's corners.
        Vector2 centre = ui.canvas->ScreenToCanvas({c.width * 0.5f, c.height * 0.5f});
        EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
        // Screen coordinates start at the lower-left corner, so screen (0, 0) is minus half the
        // canvas size.
        Vector2 corner = ui.canvas->ScreenToCanvas({0.0f, 0.0f});
        EXPECT_NEAR(corner.x, -c.size.x * 0.5f, 1e-3f);
        EXPECT_NEAR(corner.y, -c.size.y * 0.5f, 1e-3f);
    }
}

TEST(RectTransform, PlacesElementsByAnchorsPivotAndSize) {
    // The size is the anchors' span of the parent plus sizeDelta. The pivot lands at the anchor
    // point plus anchoredPosition, and the rectangle extends around it. In "centred" the pivot is
    // at (10, 5) and the size 50 x 20, which gives (-15, -5) to (35, 15).
    struct Case {
        const char* name;
        // With anchors apart, sizeDelta is a difference from the stretched size: in "stretched
        // with margins", 200 - 20 = 180 by 100 - 20 = 80.
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        // Scaling keeps the pivot in place: doubling 50 x 20 around (10, 5) gives (-40, -15) to
        // (60, 25).
        Vector2 scale;
        Vector2 expectedMin, expectedMax;
    };
    // In a 200 x 100 panel centred on the canvas.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {10, 5}, {1, 1}, {-15, -5}, {35, 15}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 20}, {0, 0}, {1, 1}, {-100, -50}, {-50, -30}},
        {"top-right, inset", {1, 1}, {1, 1}, {1, 1}, {30, 30}, {-10, -10}, {1, 1}, {60, 10}, {90, 40}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {1, 1},
         {-90, -40},
         {90, 40}},
        {"stretched across, hung from its top",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 1},
         {0, 10},
         {0, -5},
         {1, 1},
         {-100, -15},
         {100, -5}},
        {"middle half, pivot bottom-left",
         {0.25f, 0},
         {0.75f, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {1, 1},
         {-50, -50},
         {50, 50}},
        {"scaled about its pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {50, 20},
         {10, 5},
         {2, 2},
         {-40, -15},
         {60, 25}},
        {"scaled about a corner pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {50, 20},
         {0, 0},
         {0.5f, 0.5f},
         {0, 0},
         {25, 10}},
    };
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    engine::GameObject* panel = uitest::MakeBox("Panel", ui.canvas->transform(), {0, 0}, {200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* element = engine::GameObject::CreateUI(c.name, panel->transform());
        engine::RectTransform* rt = element->rectTransform();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetLocalScale({c.scale.x, c.scale.y, 1});
        // There is no world step between the setters and this read, so the setters alone must
        // place the element.
        auto [min, max] = CanvasCorners(*ui.canvas, element);
        EXPECT_NEAR(min.x, c.expectedMin.x, 1e-3f);
        EXPECT_NEAR(min.y, c.expectedMin.y, 1e-3f);
        EXPECT_NEAR(max.x, c.expectedMax.x, 1e-3f);
        EXPECT_NEAR(max.y, c.expectedMax.y, 1e-3f);
        // The anchored position reads back what was set, as the local position is derived from it.
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-4f);
        EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-4f);
    }
}

TEST(RectTransform, ElementsAnchoredToAnEdgeFollowItWhenTheFrameGrows) {
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    engine::GameObject* topBar = engine::GameObject::CreateUI("TopBar", ui.canvas->transform());
    engine::RectTransform* rt = topBar->rectTransform();
    // Anchored along the whole top edge with its pivot on that edge, the bar is as wide as the
    // canvas and hangs 60 units down. In the 360 x 640 canvas its top is at 640 / 2 = 320.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 60});
    rt->SetAnchoredPosition({0, 0});
    EXPECT_NEAR(CanvasCorners(*ui.canvas, topBar).second.y, 320.0f, 1e-3f);

    engine::Screen::Set(1080, 2340, 0.0f);
    world.Step();
    auto [min, max] = CanvasCorners(*ui.canvas, topBar);
    // The canvas is now 360 x 780, so the top edge is at 390 and the bar's lower edge at 390 - 60
    // = 330.
    EXPECT_NEAR(max.y, 390.0f, 1e-3f);
    EXPECT_NEAR(min.y, 330.0f, 1e-3f);
    EXPECT_NEAR(max.x - min.x, 360.0f, 1e-3f);
}

TEST(Canvas, TheKeptElementListFollowsEveryChangeOfTheHierarchy) {
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    engine::GameObject* a = uitest::MakeBox("A", ui.canvas->transform(), {0, 0}, {10, 10});
    engine::GameObject* b = uitest::MakeBox("B", ui.canvas->transform(), {0, 0}, {10, 10});
    engine::GameObject* c = uitest::MakeBox("C", a->transform(), {0, 0}, {10, 10});
    world.Step();
    // Joins the names in list order, which is depth first: a parent, then its children, then its
    // next sibling. An element without a graphic would show up as "?" and fail the comparison.
    auto names = [&] {
        std::string list;
        for (const engine::Canvas::Element& e : ui.canvas->CollectElements(false)) {
            list += e.graphic ? e.graphic->gameObject()->name() : "?";
        }
        return list;
    };
    EXPECT_EQ(names(), "ACB");
    // Asked again with nothing changed, the same list; the places still follow the elements.
    EXPECT_EQ(names(), "ACB");
    a->rectTransform()->SetAnchoredPosition({40, 0});
    // Element 1 is C, a child of A. Its x translation must follow its parent although the list
    // itself has not changed.
    EXPECT_FLOAT_EQ(ui.canvas->CollectElements(false)[1].matrix(0, 3), 40.0f);

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    // Set by one step and destroyed by a later one, so the lambdas capture it by reference.
    engine::GameObject* d = nullptr;
    const Step steps[] = {
        {"a child hidden", [&] { c->SetActive(false); }, "AB"},
        {"shown again", [&] { c->SetActive(true); }, "ACB"},
        {"a graphic switched off", [&] { b->GetComponent<engine::Image>()->SetEnabled(false); }, "AC"},
        {"switched on", [&] { b->GetComponent<engine::Image>()->SetEnabled(true); }, "ACB"},
        {"moved to the end", [&] { a->transform()->SetAsLastSibling(); }, "BAC"},
        {"moved under another", [&] { c->transform()->SetParent(b->transform(), false); }, "BCA"},
        {"a new one",
         [&] {
             d = uitest::MakeBox("D", ui.canvas->transform(), {0, 0}, {10, 10});
         },
         "BCAD"},
        {"destroyed", [&] { engine::Destroy(d); }, "BCA"},
        {"a parent hidden", [&] { b->SetActive(false); }, "A"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Checked both before and after a world step: the list has to be right as soon as the
        // change is made, and stay so.
        EXPECT_EQ(names(), step.expected);
        world.Step();
        EXPECT_EQ(names(), step.expected);
    }
}

// The canvas lays out again only after something that moves a rectangle; each change below must still
// reach the elements it moves, however deep, and leave alone what an animation put in place.
TEST(Canvas, LaysOutAgainAfterEveryChangeThatMovesARectangle) {
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    engine::GameObject* panel = engine::GameObject::CreateUI("Panel", ui.canvas->transform());
    panel->rectTransform()->SetAnchors({0, 0}, {1, 1});
    panel->rectTransform()->SetSizeDelta({-40, -40});
    engine::GameObject* other = engine::GameObject::CreateUI("Other", ui.canvas->transform());
    other->rectTransform()->SetSizeDelta({100, 100});
    // Its rectangle grows up and to the right from the canvas's centre.
    engine::GameObject* base = engine::GameObject::CreateUI("Base", ui.canvas->transform());
    base->rectTransform()->SetPivot({0, 0});
    engine::GameObject* corner = engine::GameObject::CreateUI("Corner", panel->transform());
    engine::RectTransform* rt = corner->rectTransform();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({20, 20});
    rt->SetAnchoredPosition({-5, -5});
    engine::GameObject* late = nullptr;
    world.Step();
    // The pivot is the origin of an element's local space, so transforming (0, 0) gives its place
    // on the canvas.
    auto pivotOf = [&](engine::GameObject* element) {
        return engine::Canvas::ToCanvas(ui.canvas->CanvasMatrix(*element->transform()), {0, 0});
    };
    // The panel is 360 - 40 = 320 wide, so its right edge is at 160, and the corner sits 5 inside
    // it.
    ASSERT_NEAR(pivotOf(corner).x, 155.0f, 1e-3f);

    struct Step {
        const char* what;
        std::function<engine::GameObject*()> change;
        Vector2 expectedPivot;
    };
    const Step steps[] = {
        {"the frame grows",
         [&] {
             // The canvas becomes 780 high and the panel 740, so the panel's top is at 370 and the
             // corner at 365.
             engine::Screen::Set(1080, 2340, 0.0f);
             return corner;
         },
         {155, 365}},
        {"the panel narrows",
         [&] {
             // The panel shrinks from 320 to 280, moving its right edge from 160 to 140 and the
             // corner from 155 to 135.
             panel->rectTransform()->SetSizeDelta({-80, -40});
             return corner;
         },
         {135, 365}},
        {"an animation moves the element",
         [&] {
             // Moves the element without touching its anchored position directly. The next step
             // lays out again for another element and must not undo this shift.
             rt->SetLocalPosition(rt->localPosition() + engine::Vector3{-30, 0, 0});
             return corner;
         },
         {105, 365}},
        {"an unrelated element changes size",
         [&] {
             other->rectTransform()->SetSizeDelta({100, 120});
             return corner;
         },
         {105, 365}},
        {"moved under the other element, which then widens",
         [&] {
             // Passing false keeps the local position, so the corner stays at (105, 365) under its
             // new parent, which is centred too. Widening that parent from 100 to 200 moves its
             // right edge by 50, and the corner anchored to it goes to 155.
             corner->transform()->SetParent(other->transform(), false);
             world.Step();
             other->rectTransform()->SetSizeDelta({200, 120});
             return corner;
         },
         {155, 365}},
        {"a new element placed by its local position only, its parent then grown",
         [&] {
             late = engine::GameObject::CreateUI("Late", base->transform());
             late->transform()->SetLocalPosition({50, 50, 0});
             world.Step();
             // The base grows from its lower-left pivot to 200 x 100, and the child must end up at
             // its new centre, (100, 50).
             base->rectTransform()->SetSizeDelta({200, 100});
             return late;
         },
         {100, 50}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        engine::GameObject* element = step.change();
        // The second step has no new change to apply and must leave the positions as they are.
        world.Step(2);
        EXPECT_NEAR(pivotOf(element).x, step.expectedPivot.x, 1e-3f);
        EXPECT_NEAR(pivotOf(element).y, step.expectedPivot.y, 1e-3f);
    }
}
