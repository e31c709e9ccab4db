/*
 * Checks which UI element the pointer reaches and how a button reacts to presses. Positions are
 * written in canvas units from the canvas centre and turned into screen pixels before they go to
 * the raycast or the simulated pointer. The hit-testing test calls the raycast directly, without
 * running a frame. The button tests build a shared scene, send pointer input and step the world,
 * then read clicks, selection, tint and scale, so the order of input, step and check matters.
 */
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

using engine::Vector2;

namespace {

// Must stay at one address once built: the click handler refers to it and counts into clicks, so a
// copy would never see the count change.
struct ButtonScene {
    uitest::UiScene ui;
    engine::GameObject* back = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

// A panel over the canvas with a 100 x 40 button at its centre; the button carries a label child.
void BuildButtonScene(ButtonScene& scene) {
    scene.ui = uitest::MakeUiScene();
    scene.back = uitest::MakeBox("Back", scene.ui.canvas->transform(), {0, 0}, {300, 300});
    engine::GameObject* object = uitest::MakeBox("Button", scene.back->transform(), {0, 0}, {100, 40});
    scene.button = object->AddComponent<engine::Button>();
    scene.button->onClick.Subscribe([&scene] { ++scene.clicks; });
    engine::GameObject* label = engine::GameObject::CreateUI("Label", object->transform());
    label->rectTransform()->SetSizeDelta({60, 20});
    label->AddComponent<engine::Text>()->text = "PLAY";
}

} // namespace

TEST(EventSystem, HitTestingPicksTheTopmostTargetAndSkipsHiddenOnes) {
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    engine::Transform* root = ui.canvas->transform();
    engine::GameObject* back = uitest::MakeBox("Back", root, {0, 0}, {200, 200});
    engine::GameObject* backChild = uitest::MakeBox("BackChild", back->transform(), {0, 0}, {50, 50});
    engine::GameObject* front = uitest::MakeBox("Front", root, {0, 0}, {100, 100});
    Vector2 centre = uitest::Pixel(*ui.canvas, {0, 0});
    // Back reaches 100 units from the centre on each axis and Front 50, so (90, 90) is over Back
    // alone and (150, 0) over neither.
    Vector2 edge = uitest::Pixel(*ui.canvas, {90, 90});
    Vector2 outside = uitest::Pixel(*ui.canvas, {150, 0});

    // A later sibling draws over an earlier one and over its children.
    EXPECT_EQ(engine::EventSystem::Raycast(centre), front);
    EXPECT_EQ(engine::EventSystem::Raycast(edge), back);
    EXPECT_EQ(engine::EventSystem::Raycast(outside), nullptr);

    // Front stays active but no longer takes the pointer, so the ray falls through to BackChild,
    // which lies over its parent Back.
    front->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(engine::EventSystem::Raycast(centre), backChild);
    front->GetComponent<engine::Image>()->raycastTarget = true;

    front->SetActive(false);
    EXPECT_EQ(engine::EventSystem::Raycast(centre), backChild);
    // BackChild stays disabled for the rest of the test; the later checks that expect Back at the
    // centre rely on it.
    backChild->GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_EQ(engine::EventSystem::Raycast(centre), back);
    front->SetActive(true);

    // A screen popping in from a tiny scale only takes the pointer over what it covers.
    front->transform()->SetLocalScale({0.001f, 0.001f, 0.001f});
    // At scale 0.001 the 100-unit Front covers about 0.1 unit, so a point 30 units away must reach
    // Back.
    EXPECT_EQ(engine::EventSystem::Raycast(uitest::Pixel(*ui.canvas, {30, 0})), back);
    // A scale of zero leaves no area and cannot be inverted, so even the pointer at its very
    // centre must miss Front.
    front->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(engine::EventSystem::Raycast(centre), back);
    front->transform()->SetLocalScale({1, 1, 1});

    // What a mask cuts off is not there for the pointer either.
    engine::GameObject* viewport = uitest::MakeBox("Viewport", root, {0, -250}, {100, 60});
    viewport->AddComponent<engine::RectMask2D>();
    engine::GameObject* wide = uitest::MakeBox("Wide", viewport->transform(), {0, 0}, {300, 60});
    EXPECT_EQ(engine::EventSystem::Raycast(uitest::Pixel(*ui.canvas, {0, -250})), wide);
    // Wide spans x -150 to 150 but the viewport only -50 to 50, so 120 is over Wide and cut off.
    // Back ends at y -100, so nothing else lies there.
    EXPECT_EQ(engine::EventSystem::Raycast(uitest::Pixel(*ui.canvas, {120, -250})), nullptr);

    // A canvas sorted higher is over the other, whatever the creation order.
    engine::GameObject* overlayRoot = engine::GameObject::CreateUI("Overlay");
    engine::Canvas* overlay = overlayRoot->AddComponent<engine::Canvas>();
    engine::GameObject* banner = uitest::MakeBox("Banner", overlayRoot->transform(), {0, 0}, {20, 20});
    EXPECT_EQ(engine::EventSystem::Raycast(centre), banner);
    // At -1 the overlay sorts below the first canvas, so the centre goes back to Front although
    // Banner was created last.
    overlay->sortingOrder = -1;
    EXPECT_EQ(engine::EventSystem::Raycast(centre), front);

    // The canvas's own place in the world (screens may scale it to world units) changes nothing on screen.
    ui.canvas->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    ui.canvas->transform()->SetLocalPosition({5, 3, 0});
    // Both pixels were worked out before the canvas was scaled and moved, so the same pixels must
    // still give the same targets.
    EXPECT_EQ(engine::EventSystem::Raycast(centre), front);
    EXPECT_EQ(engine::EventSystem::Raycast(edge), back);
}

TEST(Button, ClicksOnlyWhenReleasedInsideTheButtonItWasPressedOn) {
    enum class Step { Press, Move, Release, Tap };
    struct Action {
        Step step;
        Vector2 at;
    };
    struct Case {
        const char* name;
        std::vector<Action> actions;
        bool interactable;
        int clicks;
    };
    const Vector2 inside{10, 5};
    const Vector2 label{0, 0};
    // The button reaches only 20 units up, but Back reaches 150, so an outside press lands on
    // another element and not on empty space.
    const Vector2 outside{0, 100};
    const Case cases[] = {
        {"press and release inside", {{Step::Press, inside}, {Step::Release, inside}}, true, 1},
        {"on the label, which passes the press up", {{Step::Press, label}, {Step::Release, label}}, true, 1},
        {"a tap within one frame", {{Step::Tap, inside}}, true, 1},
        {"slid off before the release",
         {{Step::Press, inside}, {Step::Move, outside}, {Step::Release, outside}},
         true,
         0},
        {"released outside without a move event", {{Step::Press, inside}, {Step::Release, outside}}, true, 0},
        {"pressed outside, released inside",
         {{Step::Press, outside}, {Step::Move, inside}, {Step::Release, inside}},
         true,
         0},
        {"slid off and back",
         {{Step::Press, inside}, {Step::Move, outside}, {Step::Move, inside}, {Step::Release, inside}},
         true,
         1},
        {"not interactable", {{Step::Press, inside}, {Step::Release, inside}}, false, 0},
    };
    // Each case gets its own world and scene, so no press or click carries over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        ButtonScene scene;
        BuildButtonScene(scene);
        scene.button->SetInteractable(c.interactable);
        world.Step();
        for (const Action& action : c.actions) {
            Vector2 pixel = uitest::Pixel(*scene.ui.canvas, action.at);
            switch (action.step) {
            case Step::Press:
                uitest::PressAt(pixel);
                break;
            case Step::Move:
                uitest::MoveTo(pixel);
                break;
            case Step::Release:
                uitest::ReleaseAt(pixel);
                break;
            case Step::Tap:
                // Both events go in before the single step below, so the button has to count a
                // click from one frame.
                uitest::PressAt(pixel);
                uitest::ReleaseAt(pixel);
                break;
            }
            world.Step();
            // Checked right after the press frame, because a button that fires too early could
            // still end with the expected total.
            if (action.step == Step::Press) {
                EXPECT_EQ(scene.clicks, 0) << "a press alone is no click";
            }
        }
        EXPECT_EQ(scene.clicks, c.clicks);
    }
}

TEST(Button, APressSelectsTheButtonAndAPressElsewhereClearsTheSelection) {
    TestWorld world;
    ButtonScene scene;
    BuildButtonScene(scene);
    world.Step();
    EXPECT_EQ(scene.ui.events->selectedGameObject(), nullptr);

    world.Click(uitest::Pixel(*scene.ui.canvas, {0, 0}));
    world.Step(2);
    EXPECT_EQ(scene.clicks, 1);
    EXPECT_EQ(scene.ui.events->selectedGameObject(), scene.button->gameObject());

    // What reads the selection (the click sound) clears it, and the next press sets it again.
    scene.ui.events->SetSelectedGameObject(nullptr);
    world.Click(uitest::Pixel(*scene.ui.canvas, {0, 0}));
    // The selection comes with the press, so one frame is enough to see it.
    world.Step();
    EXPECT_EQ(scene.ui.events->selectedGameObject(), scene.button->gameObject());
    world.Step();

    // (0, 120) is on Back, above the button's top at 20. A press on something that cannot be
    // selected clears the selection.
    world.Click(uitest::Pixel(*scene.ui.canvas, {0, 120}));
    world.Step(2);
    EXPECT_EQ(scene.ui.events->selectedGameObject(), nullptr);

    // A button that cannot be pressed is not selected either.
    scene.button->SetInteractable(false);
    world.Click(uitest::Pixel(*scene.ui.canvas, {0, 0}));
    world.Step(2);
    EXPECT_EQ(scene.ui.events->selectedGameObject(), nullptr);
    EXPECT_EQ(scene.clicks, 2);
}

TEST(Button, HeldButtonTintsAndShrinksWhileItsPlaceStays) {
    TestWorld world;
    ButtonScene scene;
    BuildButtonScene(scene);
    auto* image = scene.button->GetComponent<engine::Image>();
    world.Step();
    uitest::PressAt(uitest::Pixel(*scene.ui.canvas, {0, 0}));
    world.StepSeconds(0.3f);
    EXPECT_TRUE(scene.button->pressed());
    EXPECT_NEAR(image->tint.r, scene.button->pressedColor.r, 0.01f);
    EXPECT_NEAR(scene.button->visualScale(), scene.button->pressedScale, 0.01f);
    // The shrink is kept in visualScale and not in the transform; otherwise the hit area checked
    // below would shrink with it.
    EXPECT_EQ(scene.button->transform()->localScale(), engine::Vector3::one());

    // Drawn smaller about its pivot, so the batch holds a 94 x 37.6 quad for its 100 x 40 image.
    engine::UiBatch batch;
    scene.ui.canvas->Paint(batch);
    float minX = 1e9f, maxX = -1e9f;
    // Back is painted first and takes vertices 0 to 3, so 4 to 7 are the button's own quad.
    for (std::size_t i = 4; i < 8; ++i) {
        minX = std::min(minX, batch.vertices()[i].position.x);
        maxX = std::max(maxX, batch.vertices()[i].position.x);
    }
    EXPECT_NEAR(maxX - minX, 100.0f * scene.button->pressedScale, 0.5f);
    // The hit area is the resting one: the edge of the button still takes the pointer.
    EXPECT_EQ(engine::EventSystem::Raycast(uitest::Pixel(*scene.ui.canvas, {49, 0})),
              scene.button->gameObject());

    uitest::ReleaseAt(uitest::Pixel(*scene.ui.canvas, {0, 0}));
    world.StepSeconds(0.3f);
    EXPECT_NEAR(image->tint.r, 1.0f, 0.01f);
    EXPECT_NEAR(scene.button->visualScale(), 1.0f, 0.01f);

    scene.button->SetInteractable(false);
    world.StepSeconds(0.3f);
    EXPECT_NEAR(image->tint.a, scene.button->disabledColor.a, 0.01f);
}

TEST(Button, ACopiedButtonTintsItsOwnImageAndTakesItsOwnPresses) {
    TestWorld world;
    ButtonScene scene;
    BuildButtonScene(scene);
    engine::GameObject* copy = engine::Instantiate(*scene.button->gameObject(), scene.back->transform());
    // The copy spans y -100 to -60 and the original -20 to 20, so a press on one cannot land on
    // the other.
    copy->rectTransform()->SetAnchoredPosition({0, -80});
    auto* copiedButton = copy->GetComponent<engine::Button>();
    ASSERT_TRUE(copiedButton);
    // A reference still aimed at the source's image would make the copy tint the wrong button.
    EXPECT_EQ(copiedButton->targetGraphic.get(), copy->GetComponent<engine::Image>());
    int copyClicks = 0;
    // Cleared first, so that no handler carried over from the source can raise scene.clicks, which
    // must end at 0.
    copiedButton->onClick.Clear();
    copiedButton->onClick.Subscribe([&copyClicks] { ++copyClicks; });
    world.Step();

    engine::Vector2 onCopy = uitest::Pixel(*scene.ui.canvas, {0, -80});
    uitest::PressAt(onCopy);
    world.StepSeconds(0.3f);
    EXPECT_LT(copy->GetComponent<engine::Image>()->tint.r, 0.9f);
    EXPECT_EQ(scene.button->GetComponent<engine::Image>()->tint.r, 1.0f);
    uitest::ReleaseAt(onCopy);
    world.Step();
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(scene.clicks, 0);
}
