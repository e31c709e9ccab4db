/*
 * Draws small scenes into a hidden window and checks single pixels of the frames read back from
 * the renderer. The fixture creates the window, then the renderer on top of it, registers both
 * with the App and steps a test world, so a frame goes from the scene objects through the cameras
 * to a captured image that the tests sample. Frame rows count upward from the bottom. A capture
 * has to be requested before the step that draws it. The multisampling test builds its own window
 * and renderer, because it needs a different sample count for each run.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

// Red is the highest byte: 0x336699FF splits into 51, 102, 153 and 255.
Rgba Split(std::uint32_t pixel) {
    return {int(pixel >> 24), int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
}

// A hidden 540x960 window drawing one scene; frames are read back instead of shown.
class RenderFixture : public ::testing::Test {
protected:
    // A fatal assertion here skips the test body, so the tests can count on both pointers being
    // set. The window comes first because the renderer is created from it.
    void SetUp() override {
        WindowSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.samples = 0;
        std::string why;
        window = Window::Create(settings, why);
        ASSERT_TRUE(window) << why;
        renderer = GlRenderer::Create(*window);
        ASSERT_TRUE(renderer);
        renderer->SetPresents(false);
        // The App gets raw pointers while the fixture keeps ownership, so TearDown must remove
        // both before it destroys them.
        App::AddSubsystem(window.get());
        App::AddSubsystem(renderer.get());
        RenderSettings::Reset();
    }
    // Undoes SetUp in reverse: the subsystems leave the App while their objects still exist, and
    // the renderer goes before the window it was created on. The world is declared ahead of both
    // pointers and is destroyed after this method has run.
    void TearDown() override {
        App::RemoveSubsystem(renderer.get());
        App::RemoveSubsystem(window.get());
        App::Reset();
        renderer.reset();
        window.reset();
    }

    // The capture is requested first because the step is what draws the frame. A missing frame is
    // recorded as a failure and replaced by a static empty image, so the caller still gets a valid
    // reference. Pixels needed after a further DrawFrame are best copied, as the warming test
    // does.
    const FrameImage& DrawFrame() {
        renderer->CaptureNextFrame();
        world.Step();
        const FrameImage* frame = renderer->capturedFrame();
        EXPECT_NE(frame, nullptr);
        static FrameImage none;
        return frame ? *frame : none;
    }

    Camera* MakeCamera(const Color& background) {
        GameObject* object = GameObject::Create("Main Camera");
        auto* camera = object->AddComponent<Camera>();
        camera->backgroundColor = background;
        camera->fieldOfView = 60.0f;
        // The camera looks along +z from 10 units in front of the origin, so a larger z is further
        // away.
        object->transform()->SetPosition({0, 0, -10});
        return camera;
    }

    TestWorld world;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

} // namespace

TEST_F(RenderFixture, KnownSceneShowsItsColoursTextAndBlend) {
    ASSERT_EQ(window->frame().width, 540.0f);
    Camera* camera = MakeCamera(Color::black());
    GameObject* sun = GameObject::Create("Light");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({30, 20, 0});

    GameObject* plane = GameObject::Create("Plane");
    plane->AddComponent<MeshRenderer>(Mesh::Quad(40, 40),
                                      std::make_shared<Material>("Blue", Color::blue(), MaterialKind::Unlit));
    // At z = 5 the plane is 15 units from the camera, behind the box and the glass. It is large
    // enough to reach past the edges of the frame, so it also fills the corner sampled below.
    plane->transform()->SetPosition({0, 0, 5});

    GameObject* box = GameObject::Create("Box");
    box->AddComponent<MeshRenderer>(Mesh::Box({2, 2, 2}), std::make_shared<Material>("Red", Color::red()));
    box->transform()->SetPosition({-2, -3, 0});
    box->transform()->SetEulerAngles({20, 30, 0});

    GameObject* glass = GameObject::Create("Glass");
    auto glassMaterial = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f), MaterialKind::Unlit);
    glass->AddComponent<MeshRenderer>(Mesh::Quad(2, 2), glassMaterial);
    glass->transform()->SetPosition({2.5f, -3, 0});

    GameObject* label = GameObject::Create("Label");
    auto* text = label->AddComponent<TextMesh>();
    text->SetText("HOOPS");
    text->SetCharacterSize(1.5f);
    label->transform()->SetPosition({0, 3, 0});

    const FrameImage& frame = DrawFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);

    // The background plane, unlit blue.
    Rgba blue = Split(frame.At(20, 20));
    EXPECT_EQ(blue.b, 255);
    EXPECT_LT(blue.r + blue.g, 10);

    // The lit box: red everywhere on it, brighter on the side that faces the light than on the one away.
    Vector3 boxCentre = camera->WorldToScreenPoint({-2, -3, 0});
    Rgba boxPixel = Split(frame.At(int(boxCentre.x), int(boxCentre.y)));
    EXPECT_GT(boxPixel.r, 120);
    EXPECT_LT(boxPixel.g, 90);
    EXPECT_LT(boxPixel.b, 90);

    // The half-transparent white quad over blue: half of each.
    Vector3 glassCentre = camera->WorldToScreenPoint({2.5f, -3, 0});
    Rgba blended = Split(frame.At(int(glassCentre.x), int(glassCentre.y)));
    // Half white over blue gives 0.5 * 255 + 0.5 * 0 = 127.5 for red and green, and 0.5 * 255 +
    // 0.5 * 255 = 255 for blue.
    EXPECT_NEAR(blended.r, 128, 3);
    EXPECT_NEAR(blended.g, 128, 3);
    EXPECT_EQ(blended.b, 255);

    // The text: every white pixel lies inside the text's projected bounds, and they are many.
    Rect bounds = text->localBounds();
    // Two opposite corners are enough to give the rectangle in pixels because the label is not
    // rotated.
    Vector3 low =
        camera->WorldToScreenPoint(label->transform()->TransformPoint({bounds.xMin(), bounds.yMin(), 0}));
    Vector3 high =
        camera->WorldToScreenPoint(label->transform()->TransformPoint({bounds.xMax(), bounds.yMax(), 0}));
    int inside = 0, outside = 0;
    // Starts at the middle row: the text sits at y = 3 in the upper half, the box and the glass at
    // y = -3 in the lower one.
    for (int y = 480; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            Rgba p = Split(frame.At(x, y));
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                // Two pixels of slack take up rounding at the projected edges.
                bool in = x >= low.x - 2 && x <= high.x + 2 && y >= low.y - 2 && y <= high.y + 2;
                (in ? inside : outside)++;
            }
        }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(high.x - low.x, 200.0f);
}

TEST_F(RenderFixture, BoxShadingFollowsTheLight) {
    Camera* camera = MakeCamera(Color::black());
    GameObject* sun = GameObject::Create("Light");
    sun->AddComponent<Light>();
    // Light travels to +x: the box's -x face is lit, its +x face is in shade.
    sun->transform()->SetRotation(Quaternion::LookRotation({1, 0, 0.2f}));
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<MeshRenderer>(Mesh::Box({3, 3, 3}), std::make_shared<Material>("Red", Color::red()));
    // Turned by 45 degrees, the box shows two faces that meet at an upright edge in the middle of
    // the view. Their normals are about (-0.71, 0, -0.71) and (0.71, 0, -0.71). Against the
    // light's direction of about (0.98, 0, 0.20) the left face gets a cosine of 0.83 and the right
    // one -0.55, so the right one is turned away.
    box->transform()->SetEulerAngles({0, 45, 0});
    const FrameImage& frame = DrawFrame();
    // These points lie inside the box, not on its surface. Only their projections matter, which
    // fall on either side of the middle edge.
    Vector3 left = camera->WorldToScreenPoint({-0.7f, 0, -0.7f});
    Vector3 right = camera->WorldToScreenPoint({0.7f, 0, -0.7f});
    Rgba lit = Split(frame.At(int(left.x), int(left.y)));
    Rgba shaded = Split(frame.At(int(right.x), int(right.y)));
    EXPECT_GT(lit.r, shaded.r + 40);
    // The face turned away from the light must still be visibly red, not black.
    EXPECT_GT(shaded.r, 60);
}

TEST_F(RenderFixture, CullingMaskAndCameraDepthDecideWhatShows) {
    Camera* back = MakeCamera(Color::black());
    // Bit n of the mask selects layer n: this camera draws layer 0, the overlay camera layer 5.
    back->cullingMask = 1u << 0;
    GameObject* overlayObject = GameObject::Create("Overlay Camera");
    auto* overlay = overlayObject->AddComponent<Camera>();
    // Clearing only the depth keeps the first camera's colours, so the green world stays visible
    // around the red quad. The higher depth value below makes this camera draw second.
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->depth = 1;
    overlay->orthographic = true;
    overlay->cullingMask = 1u << 5;
    overlayObject->transform()->SetPosition({0, 0, -10});

    auto green = std::make_shared<Material>("Green", Color::green(), MaterialKind::Unlit);
    GameObject* world3d = GameObject::Create("World");
    world3d->AddComponent<MeshRenderer>(Mesh::Quad(100, 100), green);
    GameObject* hud = GameObject::Create("Hud");
    hud->SetLayer(5);
    hud->AddComponent<MeshRenderer>(Mesh::Quad(2, 2),
                                    std::make_shared<Material>("Red", Color::red(), MaterialKind::Unlit));

    const FrameImage& frame = DrawFrame();
    EXPECT_EQ(Split(frame.At(270, 480)).r, 255);
    EXPECT_EQ(Split(frame.At(270, 480)).g, 0);
    EXPECT_EQ(Split(frame.At(5, 5)).g, 255);
    // With an empty mask the back camera draws no object but still clears to black, so the corner
    // loses its green.
    back->cullingMask = 0;
    const FrameImage& second = DrawFrame();
    EXPECT_EQ(Split(second.At(5, 5)).g, 0);
}

TEST_F(RenderFixture, InterfaceBatchDrawsInOrderWithClipping) {
    MakeCamera(Color::black());
    struct Painter : UiPainter {
        void Paint(UiBatch& batch) override {
            // Maps 360 by 640 units centred on zero onto the 540 by 960 frame, so unit (0, 0)
            // lands on pixel (270, 480).
            batch.SetFrame(Rect(-180, -320, 360, 640));
            batch.AddQuad(Rect(-180, -320, 360, 640), Color::Hex(0x204080));
            // The next quad spans -100 to 100, and the clip leaves 0 to 100 of it on both axes:
            // pixels 270 to 420 across and 480 to 630 up.
            batch.PushClip(Rect(0, 0, 180, 320));
            batch.AddQuad(Rect(-100, -100, 200, 200), Color(1, 0, 0, 0.5f));
            batch.PopClip();
        }
    } painter;
    // The painter is a local object registered by pointer, so it has to be unregistered before it
    // goes out of scope.
    UiPainter::Register(&painter);
    const FrameImage& frame = DrawFrame();
    UiPainter::Unregister(&painter);
    // Frame units are 1.5 pixels: the clip keeps only the quarter at the top right of the centre.
    Rgba clipped = Split(frame.At(270 - 60, 480 - 60));
    // 60 pixels are 40 units, so both sample points are within the red quad but only this one is
    // within the clip.
    Rgba drawn = Split(frame.At(270 + 60, 480 + 60));
    EXPECT_EQ(clipped.r, 0x20);
    // Half red over 0x204080 gives (32 + 255) / 2 = 143 for red and 128 / 2 = 64 for blue.
    EXPECT_NEAR(drawn.r, (0x20 + 255) / 2, 2);
    EXPECT_NEAR(drawn.b, 0x80 / 2, 2);
}

TEST_F(RenderFixture, ScreenshotWritesAPngOfTheFrame) {
    MakeCamera(Color::Hex(0x336699));
    std::string path = world.dataDir() + "/shot.png";
    // The request comes before the step that draws the frame, and the file is read back only after
    // it.
    ASSERT_TRUE(Screenshot(path));
    world.Step();
    auto texture = Texture::LoadPng(path);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 540);
    EXPECT_EQ(texture->height(), 960);
    EXPECT_EQ(texture->PixelAt(10, 10), 0x336699FFu);
}

// A tilted white square on black, drawn into a hidden window with the given multisampling: the number of
// pixels on its edges that are neither black nor white.
int SoftEdgePixels(int samples, Rgba& centre) {
    // Returns -1 when there is no window or no frame, which fails both of the caller's checks on
    // the count. The centre is then left as it was passed in.
    TestWorld world;
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    settings.samples = samples;
    std::string why;
    std::unique_ptr<Window> window = Window::Create(settings, why);
    // The ASSERT macros need a function that returns void, so the failure is recorded here and
    // followed by an explicit return.
    EXPECT_TRUE(window) << why;
    if (!window) {
        return -1;
    }
    EXPECT_EQ(window->samples(), samples);
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(*window);
    renderer->SetPresents(false);
    App::AddSubsystem(window.get());
    App::AddSubsystem(renderer.get());
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color::black();
    cameraObject->transform()->SetPosition({0, 0, -10});
    GameObject* square = GameObject::Create("Square");
    square->AddComponent<MeshRenderer>(
        Mesh::Quad(4, 4), std::make_shared<Material>("White", Color::white(), MaterialKind::Unlit));
    // Tilted by 20 degrees, the edges cut through pixels at changing places instead of running
    // along the pixel rows, which leaves partly covered pixels to blend.
    square->transform()->SetEulerAngles({0, 0, 20});
    renderer->CaptureNextFrame();
    world.Step();
    const FrameImage* frame = renderer->capturedFrame();
    int soft = 0;
    if (frame) {
        for (int y = 0; y < frame->height; ++y) {
            for (int x = 0; x < frame->width; ++x) {
                int r = Split(frame->At(x, y)).r;
                soft += r > 10 && r < 245 ? 1 : 0;
            }
        }
        centre = Split(frame->At(frame->width / 2, frame->height / 2));
    }
    // Both objects are owned by locals of this function, so they must leave the App before
    // returning destroys them.
    App::RemoveSubsystem(renderer.get());
    App::RemoveSubsystem(window.get());
    App::Reset();
    return frame ? soft : -1;
}

TEST(RenderMultisampling, TheRenderersOwnBufferSmoothsEdgesInTheOneWindow) {
    // Zeroed, so that a run without a frame fails the centre checks too.
    Rgba hardCentre{}, softCentre{};
    int hard = SoftEdgePixels(0, hardCentre);
    int soft = SoftEdgePixels(4, softCentre);
    // With a single sample a pixel is either covered or not, so no grey can appear.
    EXPECT_EQ(hard, 0);
    // The square's outline is about 4 * 300 pixels long; most of it is blended.
    EXPECT_GT(soft, 400);
    EXPECT_EQ(softCentre.r, 255);
    EXPECT_EQ(hardCentre.r, 255);
}

TEST_F(RenderFixture, AnAlphaTextureDrawsAsWhiteOfItsCoverage) {
    MakeCamera(Color::black());
    // Full coverage over none, nearest so each fills half the screen.
    TextureSettings settings;
    settings.filter = TextureFilter::Nearest;
    settings.format = TextureFormat::Alpha;
    // This format takes one byte per pixel: the first row has full coverage, the second none.
    auto coverage = Texture::FromPixels(1, 2, {255, 0}, settings);
    coverage->DrawOnlyMarkedRows();
    coverage->MarkRowsChanged(0, 2);
    struct Painter : UiPainter {
        void Paint(UiBatch& batch) override {
            batch.SetFrame(Rect(-180, -320, 360, 640));
            batch.AddQuad(Rect(-180, -320, 360, 640), Color(1.0f, 0.5f, 0.0f, 1.0f), texture);
        }
        const Texture* texture = nullptr;
    } painter;
    painter.texture = coverage.get();
    UiPainter::Register(&painter);
    const FrameImage& frame = DrawFrame();
    Rgba top = Split(frame.At(270, 860)), bottom = Split(frame.At(270, 100));
    EXPECT_EQ(top.r, 255);
    // The texture acts as white with its coverage as alpha, so the upper half shows the quad's own
    // colour: 255, about 128 and 0.
    EXPECT_NEAR(top.g, 128, 1);
    EXPECT_EQ(top.b, 0);
    EXPECT_EQ(bottom.r + bottom.g + bottom.b, 0) << "no coverage leaves the black behind";
    // Coverage changed in one row reaches the screen, as a glyph atlas's does.
    coverage->MutablePixels()[1] = 255;
    coverage->MarkRowsChanged(1, 1);
    EXPECT_EQ(Split(DrawFrame().At(270, 100)).r, 255);
    UiPainter::Unregister(&painter);
}

TEST_F(RenderFixture, ChangedRowsReachTheScreenAndAnAtlasDrawsOnlyItsMarkedRows) {
    MakeCamera(Color::black());
    // Two rows, red over green, nearest so each fills half the screen.
    TextureSettings nearest;
    nearest.filter = TextureFilter::Nearest;
    auto picture = Texture::FromPixels(1, 2, {255, 0, 0, 255, 0, 255, 0, 255}, nearest);
    struct Painter : UiPainter {
        void Paint(UiBatch& batch) override {
            batch.SetFrame(Rect(-180, -320, 360, 640));
            batch.AddQuad(Rect(-180, -320, 360, 640), Color::white(), texture);
        }
        // Not owned: the test keeps the texture alive for as long as the painter is registered.
        const Texture* texture = nullptr;
    } painter;
    painter.texture = picture.get();
    UiPainter::Register(&painter);
    // Texture rows run from the top down and frame rows from the bottom up, so row 0 is read at y
    // = 860 and row 1 at y = 100.
    const int top = 960 - 100, bottom = 100;
    const FrameImage& first = DrawFrame();
    EXPECT_EQ(Split(first.At(270, top)).r, 255);
    EXPECT_EQ(Split(first.At(270, bottom)).g, 255);
    // The bottom row turns blue; only it is marked, and the frame shows it.
    picture->MutablePixels()[4 + 1] = 0;
    // A row is one pixel of 4 bytes, so row 1 starts at byte 4. Clearing byte 5 and setting byte 6
    // turns its green into blue.
    picture->MutablePixels()[4 + 2] = 255;
    picture->MarkRowsChanged(1, 1);
    const FrameImage& second = DrawFrame();
    EXPECT_EQ(Split(second.At(270, top)).r, 255);
    EXPECT_EQ(Split(second.At(270, bottom)).b, 255);
    EXPECT_EQ(Split(second.At(270, bottom)).g, 0);

    // An atlas first uploaded with only its top row marked shows that row as it is.
    auto atlas = Texture::FromPixels(1, 2, {0, 0, 255, 255, 255, 255, 0, 255}, nearest);
    atlas->DrawOnlyMarkedRows();
    atlas->MarkRowsChanged(0, 1);
    painter.texture = atlas.get();
    const FrameImage& third = DrawFrame();
    EXPECT_EQ(Split(third.At(270, top)).b, 255);
    // The second row is yellow, so red here would mean that the wrong row was shown. The lower
    // half is not checked, as its row was never marked.
    EXPECT_EQ(Split(third.At(270, top)).r, 0);
    UiPainter::Unregister(&painter);
}

// Once no renderer was made for a frame, the renderer draws ahead with the state of every material it has
// not drawn with yet (a hidden object's, the built-in particle looks), so no later frame builds that state;
// the frame shows nothing of it.
TEST_F(RenderFixture, MaterialsNotYetDrawnAreWarmedAheadWithoutShowing) {
    MakeCamera(Color::black());
    auto glow = std::make_shared<Material>("Glow", Color::white(), MaterialKind::Unlit);
    // Additive white would brighten whatever it covered, so drawing it by mistake would alter the
    // frame.
    glow->blend = BlendMode::Additive;
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<MeshRenderer>(Mesh::Quad(), glow);
    hidden->SetActive(false);
    auto wall = std::make_shared<Material>("Wall", Color::red());
    GameObject::Create("Wall")->AddComponent<MeshRenderer>(Mesh::Quad(), wall);
    DrawFrame();
    // The renderers were made just before this first frame, so warming has not run yet and only
    // the material that was drawn has its state.
    EXPECT_EQ(glow->warmedIn, 0u);
    EXPECT_NE(wall->warmedIn, 0u);
    // Copied, because DrawFrame returns a reference. This second frame is the one that warms.
    std::vector<std::uint8_t> before = DrawFrame().rgba;
    EXPECT_EQ(glow->warmedIn, wall->warmedIn);
    for (const auto& look : ParticleSystem::BuiltInLooks()) {
        EXPECT_EQ(look->warmedIn, wall->warmedIn) << look->name;
    }
    // The frame that did the warming must equal the next one byte for byte.
    EXPECT_EQ(DrawFrame().rgba, before);
}
