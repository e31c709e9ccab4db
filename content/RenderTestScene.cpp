/*
 * Builds a still court scene that exercises many of the renderer's features at once: lit and unlit
 * materials, generated textures, cloth, particles, world text and the interface batch. The texture
 * functions fill pixel arrays in code, small helpers turn meshes and materials into placed
 * objects, and BuildRenderTest arranges them in front of a camera that looks along +z. Two
 * components act after the build: Spinner turns the ball each frame and ScoreBar paints the
 * overlay. The scene only becomes available by name once RegisterRenderTestScene has been called.
 */
#include "content/RenderTestScene.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ClothRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

using Pixels = std::vector<std::uint8_t>;

// Writes one RGBA texel, four bytes each, row after row. Channels are clamped first, because a
// float outside the byte's range has no defined conversion. The position is not checked, so
// callers have to stay within the array they sized.
void Put(Pixels& p, int width, int x, int y, const Color& c) {
    std::uint8_t* texel = &p[(static_cast<std::size_t>(y) * width + x) * 4];
    texel[0] = static_cast<std::uint8_t>(Mathf::Clamp01(c.r) * 255);
    texel[1] = static_cast<std::uint8_t>(Mathf::Clamp01(c.g) * 255);
    texel[2] = static_cast<std::uint8_t>(Mathf::Clamp01(c.b) * 255);
    texel[3] = static_cast<std::uint8_t>(Mathf::Clamp01(c.a) * 255);
}

// A sky from a warm horizon to a clear blue, with rows of soft crowd dots low down.
std::shared_ptr<Texture> SkyTexture() {
    const int w = 64, h = 256;
    Pixels p(w * h * 4);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row reach exactly 1, the full horizon colour.
        float t = static_cast<float>(y) / (h - 1);
        Color top = Color::Hex(0x7CC8F2), horizon = Color::Hex(0xFFE3B8);
        Color sky = Color::Lerp(top, horizon, Mathf::SmoothStep(0.0f, 1.0f, t));
        for (int x = 0; x < w; ++x) {
            Color c = sky;
            if (t > 0.72f) {
                // The stands: bands of pastel seats.
                float row = std::fmod((t - 0.72f) * 60.0f, 1.0f);
                // Seats are 6 texels wide and every second row is shifted by half a seat. `row`
                // and `seat` are both positions from 0 to 1 within one cell, so the dot is tested
                // around the cell's middle. Rows come 60 to the full height, about 4 texels each.
                float seat = std::fmod(x / 6.0f + (static_cast<int>((t - 0.72f) * 60.0f) % 2) * 0.5f, 1.0f);
                Color stand = Color::Lerp(Color::Hex(0x8E7CC3), Color::Hex(0xB4A7D6), row);
                float dot = std::hypot(seat - 0.5f, row - 0.45f);
                c = dot < 0.3f ? Color::Hex(0xFFF2CC) : stand;
            }
            Put(p, w, x, y, c);
        }
    }
    auto texture = Texture::FromPixels(w, h, std::move(p));
    texture->name = "sky";
    return texture;
}

// Light wooden planks with thin seams.
std::shared_ptr<Texture> FloorTexture() {
    const int w = 128, h = 128;
    Pixels p(w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int plank = x / 16;
            // Brightness waves between 0.88 and 1 along a plank, and the plank number shifts the
            // wave so that neighbours differ.
            float shade = 0.94f + 0.06f * std::sin(plank * 2.3f + y * 0.05f);
            Color c = Color::Hex(0xF2C48D) * shade;
            // The first test draws the long seams, the second the joints across them. Adding 37
            // per plank staggers the joints: plank 0 has them at y 0 and 96, plank 1 at 59, plank
            // 2 at 22 and 118.
            if (x % 16 == 0 || (y + plank * 37) % 96 == 0) {
                c = Color::Hex(0xD9A066);
            }
            // Set after the shading so that the floor is opaque whatever the multiplication did to
            // alpha.
            c.a = 1.0f;
            Put(p, w, x, y, c);
        }
    }
    TextureSettings settings;
    // The floor's material repeats this texture four times each way, which needs wrapping.
    settings.wrap = TextureWrap::Repeat;
    settings.mipmaps = true;
    auto texture = Texture::FromPixels(w, h, std::move(p), settings);
    texture->name = "floor";
    return texture;
}

// The backboard: white with a red target square.
std::shared_ptr<Texture> BoardTexture() {
    const int w = 128, h = 96;
    Pixels p(w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool outer = x >= 40 && x < 88 && y >= 44 && y < 84;
            // The inner box ends at the same y as the outer one, so the red target has three sides
            // and is open towards the later rows.
            bool inner = x >= 46 && x < 82 && y >= 50 && y < 84;
            bool edge = x < 5 || x >= w - 5 || y < 5 || y >= h - 5;
            Color c = (outer && !inner) || edge ? Color::Hex(0xF0544F) : Color::white();
            Put(p, w, x, y, c);
        }
    }
    auto texture = Texture::FromPixels(w, h, std::move(p));
    texture->name = "backboard";
    return texture;
}

std::shared_ptr<Texture> SoftShadow() {
    const int size = 64;
    Pixels p(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the centre, scaled so that 1 is the circle touching the texture's
            // sides. Alpha falls from full at 0.35 to nothing at 1 and is half at 0.675, so the
            // shadow has no visible rim.
            float d = std::hypot((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
            float a = Mathf::SmoothStep(1.0f, 0.0f, (d - 0.35f) / 0.65f);
            Put(p, size, x, y, Color(0.25f, 0.18f, 0.3f, a));
        }
    }
    return Texture::FromPixels(size, size, std::move(p));
}

// Places a mesh under `parent`, or at the top level when that is null; position and angles are
// local to it. The renderer is returned so that callers can go on to scale the object or add to
// it.
MeshRenderer* AddShape(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, const Vector3& position,
                       const Vector3& euler = Vector3::zero()) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    object->transform()->SetLocalEulerAngles(euler);
    return object->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// Each call makes a new material, so callers keep the result when several parts are to share one.
std::shared_ptr<Material> Paint(const char* name, unsigned rgb) {
    return std::make_shared<Material>(name, Color::Hex(rgb));
}

// A floppy figure of eleven parts: a big head, a body, arms and legs.
void BuildFigure(const char* name, const Vector3& position, float facing, unsigned jersey, unsigned shorts,
                 unsigned skin, unsigned hair) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition(position);
    root->transform()->SetEulerAngles({0, facing, 0});
    Transform* t = root->transform();
    auto skinMaterial = Paint("Skin", skin);
    auto limb = Mesh::Capsule(0.13f, 0.62f, 16, 4);
    AddShape("Head", t, Mesh::Sphere(0.42f, 28, 18), skinMaterial, {0, 2.05f, 0});
    // A slightly larger ball than the head, flattened, raised and moved back, so it caps the top
    // and rear while the face stays clear.
    AddShape("Hair", t, Mesh::Sphere(0.445f, 24, 12), Paint("Hair", hair), {0, 2.19f, 0.07f}, {-25, 0, 0})
        ->transform()
        ->SetLocalScale({1.02f, 0.78f, 1.0f});
    auto eye = Mesh::Sphere(0.055f, 12, 8);
    auto eyeMaterial = Paint("Eye", 0x1B1B1E);
    AddShape("EyeL", t, eye, eyeMaterial, {-0.14f, 2.1f, -0.38f});
    AddShape("EyeR", t, eye, eyeMaterial, {0.14f, 2.1f, -0.38f});
    AddShape("Body", t, Mesh::RoundedBox({0.78f, 0.8f, 0.5f}, 0.2f, 4), Paint("Jersey", jersey),
             {0, 1.25f, 0});
    AddShape("Hips", t, Mesh::RoundedBox({0.74f, 0.34f, 0.48f}, 0.14f, 3), Paint("Shorts", shorts),
             {0, 0.74f, 0});
    // The angles mirror between left and right. Each upper arm slants outwards and its lower arm
    // starts around where it ends, with the rounded ends overlapping at the elbow.
    AddShape("UpperArmL", t, limb, skinMaterial, {-0.52f, 1.36f, 0}, {0, 0, -35});
    AddShape("LowerArmL", t, limb, skinMaterial, {-0.72f, 0.92f, 0}, {0, 0, -10});
    AddShape("UpperArmR", t, limb, skinMaterial, {0.52f, 1.36f, 0}, {0, 0, 35});
    AddShape("LowerArmR", t, limb, skinMaterial, {0.72f, 0.92f, 0}, {0, 0, 10});
    AddShape("UpperLegL", t, limb, skinMaterial, {-0.2f, 0.38f, 0});
    AddShape("UpperLegR", t, limb, skinMaterial, {0.2f, 0.38f, 0});
    auto shoe = Paint("Shoes", 0xFFFFFF);
    AddShape("ShoeL", t, Mesh::RoundedBox({0.24f, 0.14f, 0.36f}, 0.06f, 2), shoe, {-0.2f, 0.07f, -0.06f});
    AddShape("ShoeR", t, Mesh::RoundedBox({0.24f, 0.14f, 0.36f}, 0.06f, 2), shoe, {0.2f, 0.07f, -0.06f});
}

// A net: a tapering tube under the ring with a see-through diamond lattice.
std::shared_ptr<Texture> NetTexture() {
    const int size = 64;
    Pixels p(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The two diagonals repeat every 16 texels, and 64 is a multiple of 16, so the lattice
            // continues across the texture's edges. Adding `size` keeps the second value positive,
            // since fmod would otherwise return negative results where y exceeds x; being a whole
            // number of periods, it shifts nothing.
            float u = std::fmod((x + y) / 16.0f, 1.0f), v = std::fmod((x - y + size) / 16.0f, 1.0f);
            // Distance to the nearest strand, in periods: 0 on a strand and 0.5 at the middle of a
            // diamond.
            float line = std::min({u, 1 - u, v, 1 - v});
            // Opaque on the strands, fading out between 0.08 and 0.16 from their middle.
            Put(p, size, x, y,
                Color(1, 1, 1, Mathf::SmoothStep(1.0f, 0.0f, Mathf::InverseLerp(0.08f, 0.16f, line))));
        }
    }
    TextureSettings settings;
    settings.wrap = TextureWrap::Repeat;
    return Texture::FromPixels(size, size, std::move(p), settings);
}

// Makes five rings of points, each 0.2 below the last, narrowing to 60 percent of `radius` at the
// bottom. `centre` is the middle of the top ring in the parent's space.
void BuildNet(Transform* parent, const Vector3& centre, float radius) {
    const int around = 16, down = 4;
    std::vector<Vector3> points;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> triangles;
    for (int row = 0; row <= down; ++row) {
        float r = radius * (1.0f - 0.4f * row / down);
        // Runs one step past the full circle. The last point of a ring repeats the first one's
        // place but has u 2 instead of 0, so the texture does not run backwards across the closing
        // strip.
        for (int i = 0; i <= around; ++i) {
            float a = 2 * Mathf::PI * i / around;
            points.push_back(centre + Vector3(std::cos(a) * r, -0.2f * row, std::sin(a) * r));
            uvs.push_back({2.0f * i / around, 0.5f * row / down});
        }
    }
    for (int row = 0; row < down; ++row) {
        for (int i = 0; i < around; ++i) {
            // Each ring holds around + 1 = 17 points, so adding 17 gives the point below. For row
            // 1 and i 2 the corners are a 19, b 20, c 36 and d 37, split into two triangles along
            // a to d.
            auto a = static_cast<std::uint32_t>(row * (around + 1) + i);
            auto b = a + 1;
            auto c = a + around + 1;
            auto d = c + 1;
            triangles.insert(triangles.end(), {a, b, d, a, d, c});
        }
    }
    auto netMaterial = std::make_shared<Material>("Net", Color::white(), MaterialKind::Unlit);
    netMaterial->SetTexture(NetTexture());
    netMaterial->textureScale = {2.0f, 1.0f};
    GameObject* net = GameObject::Create("Net", parent);
    auto* cloth = net->AddComponent<ClothRenderer>(netMaterial);
    // The points were worked out relative to the parent, so they must be read as local; as world
    // positions they would leave the net near the ground instead of at the hoop.
    cloth->SetPositionsInWorldSpace(false);
    cloth->SetGeometry(points, triangles, uvs);
}

// Turns the object about y, so the screenshot shows the shading move.
class Spinner : public Component {
public:
    float degreesPerSecond = 40.0f;
    // Scaling by the frame time keeps the speed the same at any frame rate: one turn in nine
    // seconds.
    void Update() override { transform()->Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }
};

// A small score bar over the court, drawn through the interface batch.
class ScoreBar : public Component, public UiPainter {
public:
    // Registration follows the enabled state, so the painter list does not keep a pointer to a
    // disabled bar.
    void OnEnable() override { UiPainter::Register(this); }
    void OnDisable() override { UiPainter::Unregister(this); }
    void Paint(UiBatch& batch) override {
        // A frame of 360 by 640 units with its origin in the middle. The bar and both plates are
        // centred on y 284, and the plates' centres at x -71 and 71 are the same numbers the
        // labels use below, so they have to change together.
        batch.SetFrame(Rect(-180, -320, 360, 640));
        batch.AddQuad(Rect(-110, 262, 220, 44), Color::Hex(0x2D3047, 0.85f));
        batch.AddQuad(Rect(-106, 266, 70, 36), Color::Hex(0xF0544F));
        batch.AddQuad(Rect(36, 266, 70, 36), Color::Hex(0x3BCEAC));
        std::shared_ptr<Font> font = Font::Get(FontStyle::Title, 48);
        // Without the font the plates already added stay, and only the text is left out.
        if (!font) {
            return;
        }
        struct Label {
            const char* text;
            float centreX;
        };
        for (const Label& label : {Label{"2", -71.0f}, Label{"0:42", 0.0f}, Label{"1", 71.0f}}) {
            TextLayoutSettings settings;
            settings.scale = 0.5f;
            TextLayout layout = font->Layout(label.text, settings);
            float left = label.centreX - layout.width * 0.5f;
            // The block's top, so the inked part is centred on the bar.
            float top = 284.0f - layout.inkBounds.y - layout.inkBounds.height * 0.5f;
            std::vector<UiVertex> vertices;
            std::vector<std::uint16_t> indices;
            for (const PlacedGlyph& g : layout.glyphs) {
                // Indices count from this glyph's first corner: the second glyph starts at 4 and
                // uses 4, 5, 6, 4, 6, 7. The vectors are new for each label, so counting restarts
                // with each AddTriangles call.
                auto base = static_cast<std::uint16_t>(vertices.size());
                Rect box(g.box.x + left, g.box.y + top, g.box.width, g.box.height);
                // The box's upper edge takes the smaller v, because the glyph's texture rows run
                // downwards.
                vertices.push_back({{box.xMin(), box.yMax()}, {g.uv.xMin(), g.uv.yMin()}, Color::white()});
                vertices.push_back({{box.xMax(), box.yMax()}, {g.uv.xMax(), g.uv.yMin()}, Color::white()});
                vertices.push_back({{box.xMax(), box.yMin()}, {g.uv.xMax(), g.uv.yMax()}, Color::white()});
                vertices.push_back({{box.xMin(), box.yMin()}, {g.uv.xMin(), g.uv.yMax()}, Color::white()});
                for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) {
                    indices.push_back(static_cast<std::uint16_t>(base + i));
                }
            }
            batch.AddTriangles(font->atlas().get(), vertices, indices);
        }
    }
};

void BuildRenderTest() {
    // These settings are shared statics, so they are reset before the ambient light is set; the
    // other way round would discard it.
    RenderSettings::Reset();
    RenderSettings::ambientLight = Color(0.66f, 0.66f, 0.78f);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 52.0f;
    camera->backgroundColor = Color::Hex(0x9FD8F5);
    cameraObject->transform()->SetPosition({0, 3.6f, -10.5f});
    cameraObject->transform()->LookAt({0, 3.3f, 0});

    GameObject* sun = GameObject::Create("Light");
    sun->AddComponent<Light>()->color = Color(1.0f, 0.97f, 0.9f);
    sun->transform()->SetEulerAngles({48, 35, 0});

    auto skyMaterial = std::make_shared<Material>("Sky", Color::white(), MaterialKind::Unlit);
    skyMaterial->SetTexture(SkyTexture());
    AddShape("Backdrop", nullptr, Mesh::Quad(16, 14), skyMaterial, {0, 5.2f, 6.0f})
        ->transform()
        ->SetLocalEulerAngles({0, 0, 0});

    auto floorMaterial = std::make_shared<Material>("Floor", Color::white());
    floorMaterial->SetTexture(FloorTexture());
    floorMaterial->textureScale = {4, 4};
    floorMaterial->rim = 0.0f;
    AddShape("Ground", nullptr, Mesh::Plane(16, 12, 1), floorMaterial, {0, 0, 1});
    // A flattened ring painted on the floor. It lies at 0.01 and is squashed to a tenth of its
    // thickness, so it clears the ground at 0 without standing up, and the z scale makes it an
    // oval.
    AddShape("Line", nullptr, Mesh::Torus(1.6f, 0.05f, 48, 4),
             std::make_shared<Material>("Paint", Color::white(), MaterialKind::Unlit), {0, 0.01f, 1.2f})
        ->transform()
        ->SetLocalScale({1, 0.1f, 0.6f});

    // Everything of the hoop is placed relative to this group, so moving the group moves the
    // board, pole, ring and net together.
    GameObject* hoop = GameObject::Create("HoopGroup");
    hoop->transform()->SetPosition({0, 5.0f, 1.6f});
    Transform* h = hoop->transform();
    auto boardMaterial = std::make_shared<Material>("Board", Color::white());
    boardMaterial->SetTexture(BoardTexture());
    AddShape("Board", h, Mesh::RoundedBox({2.4f, 1.6f, 0.12f}, 0.05f, 2), boardMaterial, {0, 0.7f, 0.45f});
    AddShape("Pole", h, Mesh::Cylinder(0.1f, 5.5f, 20), Paint("Pole", 0x5B6C8F), {0, -2.1f, 0.75f});
    AddShape("Ring", h, Mesh::Torus(0.48f, 0.05f, 40, 12), Paint("Ring", 0xFF7B29), {0, 0.15f, -0.1f});
    // Shares the ring's x and z and starts 0.03 below its middle. The radius of 0.46 lies within
    // the ring's tube, which hides the net's top edge.
    BuildNet(h, {0, 0.12f, -0.1f}, 0.46f);

    BuildFigure("Player", {-1.45f, 0, -0.4f}, 20, 0xF0544F, 0x2D3047, 0xF6C7A1, 0x4A2C2A);
    BuildFigure("AI", {1.45f, 0, -0.4f}, -20, 0x3BCEAC, 0xFFD23F, 0x8D5B3E, 0x1B1B1E);

    auto ball =
        AddShape("Ball", nullptr, Mesh::Sphere(0.32f, 28, 18), Paint("Ball", 0xFF8A3D), {0.2f, 3.0f, -0.6f});
    ball->gameObject()->AddComponent<Spinner>();
    // A child of the ball, so it turns with it. It is tipped upright because a ring lying flat
    // would look the same at every angle of a spin about y. Its radius equals the ball's, so half
    // of the tube stands out.
    auto seam = AddShape("Seam", ball->transform(), Mesh::Torus(0.32f, 0.018f, 40, 6),
                         Paint("Seam", 0x5A2E12), {0, 0, 0}, {90, 0, 0});
    (void)seam;

    auto shadowMaterial = std::make_shared<Material>("Shadow", Color(1, 1, 1, 0.8f), MaterialKind::Unlit);
    shadowMaterial->SetTexture(SoftShadow());
    // Visible whichever side the quarter turn below leaves facing up.
    shadowMaterial->doubleSided = true;
    for (float x : {-1.45f, 1.45f}) {
        // Uses the figures' x positions, so the two have to move together. The height of 0.02
        // keeps the shadow above the painted line, whose top is at 0.015.
        AddShape("Shadow", nullptr, Mesh::Quad(1.7f, 1.1f), shadowMaterial, {x, 0.02f, -0.5f}, {90, 0, 0});
    }

    GameObject* title = GameObject::Create("Title");
    title->transform()->SetPosition({0, 6.95f, 1.0f});
    auto* text = title->AddComponent<TextMesh>();
    text->SetText("FLOPPY\nHOOPS");
    text->SetCharacterSize(0.8f);
    text->SetColor(Color::white());

    ParticleSettings confetti;
    confetti.look = ParticleLook::Confetti;
    confetti.looping = true;
    confetti.duration = 2.0f;
    confetti.rateOverTime = 60.0f;
    // Eighty pieces at time 0 fill the air at once, before the steady 60 a second have built up.
    confetti.bursts = {{0.0f, 80}};
    confetti.shape = ParticleShape::Box;
    confetti.boxSize = {7, 0.5f, 2};
    confetti.speed = {0.3f, 1.0f};
    confetti.lifetime = {3.0f, 4.0f};
    confetti.size = {0.16f, 0.24f};
    confetti.spin = {180, 540};
    confetti.gravity = 0.08f;
    confetti.drag = 0.6f;
    confetti.endColor = Color(1, 1, 1, 1);
    confetti.palette = {Color::Hex(0xFF5A5F), Color::Hex(0xFFD23F), Color::Hex(0x3BCEAC),
                        Color::Hex(0x7B6CF6), Color::Hex(0xFF9ECD)};
    GameObject* shower = GameObject::Create("Confetti");
    // Above the title and nearer the camera than the ball and figures, so the pieces fall in front
    // of them.
    shower->transform()->SetPosition({0, 8.5f, -1.0f});
    shower->AddComponent<ParticleSystem>(confetti);

    GameObject::Create("ScoreBar")->AddComponent<ScoreBar>();
}

} // namespace

// Hands over the builder function without running it, so no object is created here.
void RegisterRenderTestScene() {
    SceneManager::RegisterScene(RENDER_TEST_SCENE, BuildRenderTest);
}
