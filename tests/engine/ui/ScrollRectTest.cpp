/*
 * Checks how a scroll view moves its content: by a set normalized position, by dragging, by
 * inertia after the release and by springing back from beyond the edge. BuildPages lays out the
 * view, and DragLeft presses and moves the pointer frame by frame but leaves the release to the
 * test, which can then look at the state in mid-drag. ContentX is the common measure: 0 shows the
 * first page and -900 the last, as 1200 units of content pass a 300-unit view.
 */
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector2;

namespace {

// A 300 x 200 viewport over four 300-wide pages; the first page's centre holds a button.
struct Pages {
    uitest::UiScene ui;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

void BuildPages(Pages& pages) {
    pages.ui = uitest::MakeUiScene();
    engine::GameObject* view =
        uitest::MakeBox("Scroll View", pages.ui.canvas->transform(), {0, 0}, {300, 200});
    view->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = engine::GameObject::CreateUI("Content", view->transform());
    pages.content = content->rectTransform();
    // With anchor and pivot both at the left middle, the anchored x is the distance from the
    // view's left edge to the content's, so it turns negative as later pages come in.
    pages.content->SetAnchors({0, 0.5f}, {0, 0.5f});
    pages.content->SetPivot({0, 0.5f});
    pages.content->SetSizeDelta({1200, 200});
    pages.content->SetAnchoredPosition({0, 0});
    engine::GameObject* item = uitest::MakeBox("Item", content->transform(), {0, 0}, {80, 80});
    item->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    // Set after the anchors, since it is measured from them. 150 is the middle of the first page,
    // which puts the button at the canvas centre.
    item->rectTransform()->SetAnchoredPosition({150, 0});
    pages.button = item->AddComponent<engine::Button>();
    pages.button->onClick.Subscribe([&pages] { ++pages.clicks; });
    pages.scroll = view->AddComponent<engine::ScrollRect>();
    pages.scroll->content = pages.content;
}

float ContentX(const Pages& pages) {
    return pages.content->anchoredPosition().x;
}

// Presses at a canvas point and drags left by `step` units a frame for `frames` frames, without releasing.
void DragLeft(TestWorld& world, const Pages& pages, Vector2 from, float step, int frames) {
    uitest::PressAt(uitest::Pixel(*pages.ui.canvas, from));
    world.Step();
    for (int i = 1; i <= frames; ++i) {
        // Worked out from the start point, so after n frames the pointer is step x n away. A
        // negative step drags to the right.
        uitest::MoveTo(uitest::Pixel(*pages.ui.canvas, {from.x - step * i, from.y}));
        world.Step();
    }
}

} // namespace

TEST(ScrollRect, NormalizedPositionMapsToEachOfFourPages) {
    TestWorld world;
    Pages pages;
    BuildPages(pages);
    world.Step();
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        // Position p maps to -900 x p, so 1/3 gives -300 and 2/3 gives -600.
        pages.scroll->SetHorizontalNormalizedPosition(page / 3.0f);
        EXPECT_NEAR(ContentX(pages), -300.0f * page, 1e-3f);
        EXPECT_NEAR(pages.scroll->horizontalNormalizedPosition(), page / 3.0f, 1e-5f);
    }
    pages.scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentX(pages), -450.0f, 1e-3f);
    world.Step(5);
    EXPECT_NEAR(pages.scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f) << "a set position stays put";
}

TEST(ScrollRect, ADragMovesTheContentAndTheReleaseRunsOnByInertia) {
    TestWorld world;
    Pages pages;
    BuildPages(pages);
    world.Step();
    // Started on the button: the drag takes the press over, so the button does not click.
    DragLeft(world, pages, {0, 0}, 20.0f, 10);
    // The pointer is now at x -200, beyond the view's left edge at -150, and the drag must go on
    // there.
    EXPECT_TRUE(pages.scroll->dragging());
    // The first step crosses the drag threshold and starts the drag; the nine after it move the content.
    EXPECT_NEAR(ContentX(pages), -180.0f, 1e-3f);
    EXPECT_LT(pages.scroll->velocity().x, -100.0f);

    // The same point as the last move, 0 - 20 x 10, so the release adds no motion of its own.
    uitest::ReleaseAt(uitest::Pixel(*pages.ui.canvas, {-200, 0}));
    world.Step();
    EXPECT_FALSE(pages.scroll->dragging());
    EXPECT_EQ(pages.clicks, 0);

    float previousX = ContentX(pages);
    float previousSpeed = std::fabs(pages.scroll->velocity().x);
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        float speed = std::fabs(pages.scroll->velocity().x);
        EXPECT_LT(ContentX(pages), previousX) << "frame " << frame;
        EXPECT_LT(speed, previousSpeed) << "frame " << frame;
        previousX = ContentX(pages);
        previousSpeed = speed;
    }
    world.StepSeconds(4.0f);
    // Compared exactly: inertia has to end in a full stop and not in an endless creep.
    EXPECT_EQ(pages.scroll->velocity().x, 0.0f);
    EXPECT_GE(pages.scroll->horizontalNormalizedPosition(), 0.0f);
    EXPECT_LE(pages.scroll->horizontalNormalizedPosition(), 1.0f);
}

TEST(ScrollRect, StopMovementHaltsTheContentAndADisabledViewIgnoresDrags) {
    TestWorld world;
    Pages pages;
    BuildPages(pages);
    world.Step();
    // Starts at y 50, above the button's top at 40, so the press lands on the view's free area.
    DragLeft(world, pages, {100, 50}, 20.0f, 6);
    uitest::ReleaseAt(uitest::Pixel(*pages.ui.canvas, {-20, 50}));
    world.Step();
    // Without speed left here, the check after StopMovement would prove nothing, so the test ends
    // at once.
    ASSERT_NE(pages.scroll->velocity().x, 0.0f);
    pages.scroll->StopMovement();
    float stoppedAt = ContentX(pages);
    world.Step(10);
    EXPECT_EQ(ContentX(pages), stoppedAt);

    pages.scroll->SetEnabled(false);
    DragLeft(world, pages, {100, 50}, 20.0f, 6);
    uitest::ReleaseAt(uitest::Pixel(*pages.ui.canvas, {-20, 50}));
    world.Step(10);
    EXPECT_EQ(ContentX(pages), stoppedAt);
}

TEST(ScrollRect, PulledPastTheFirstPageItStretchesAndSpringsBack) {
    TestWorld world;
    Pages pages;
    BuildPages(pages);
    world.Step();
    DragLeft(world, pages, {-100, 50}, -20.0f, 10);
    // The pointer went 180 units right past the edge; the content follows less and less.
    EXPECT_GT(ContentX(pages), 20.0f);
    EXPECT_LT(ContentX(pages), 120.0f);
    uitest::ReleaseAt(uitest::Pixel(*pages.ui.canvas, {100, 50}));
    world.StepSeconds(1.0f);
    EXPECT_NEAR(ContentX(pages), 0.0f, 0.5f);
    EXPECT_EQ(pages.scroll->velocity().x, 0.0f);
}
