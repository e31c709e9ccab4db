// A match-like frame drawn by the renderer, against the same triangles, textures and blending drawn by a
// plain loop of GL calls. Run under a display: xvfb-run -s "-screen 0 540x960x24" build/bench/RenderBench
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Owns what both benchmarks share. Members are destroyed in reverse order, so the renderer goes
// before the window it was created from, and the world goes last.
struct Bench {
    std::unique_ptr<TestWorld> world;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Builds an opaque RGBA texture of 8-pixel squares, rows stored one after another. The parity of x
// / 8 + y / 8 picks the colour: pixel (0, 0) gives 0 and takes b, pixel (8, 0) gives 1 and takes
// a, and pixel (8, 8) gives 2 and takes b again.
std::shared_ptr<Texture> Checker(int size, unsigned a, unsigned b) {
    std::vector<std::uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color c = Color::Hex(((x / 8 + y / 8) % 2) ? a : b);
            std::uint8_t* p = &pixels[(y * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = 255;
        }
    }
    return Texture::FromPixels(size, size, std::move(pixels));
}

// Position and euler are local to the parent, so for the pieces given a null parent they are world
// values. Mesh and material are shared pointers, which lets many shapes use one mesh or one
// material.
void Shape(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
           std::shared_ptr<Material> material, const Vector3& position, const Vector3& euler = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// Two characters of 11 parts, a hoop, a court, a backdrop: 40 renderers; 300 confetti; 60 glyphs.
void BuildMatchLikeScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    // The camera sits at negative z and looks towards z = 0, so larger z is farther away: the
    // characters stand near z = -0.4, the hoop at 1.6 and the backdrop at 6.
    cam->AddComponent<Camera>()->fieldOfView = 52;
    cam->transform()->SetPosition({0, 3.6f, -10.5f});
    cam->transform()->LookAt({0, 3.3f, 0});
    GameObject::Create("Light")->AddComponent<Light>()->transform()->SetEulerAngles({48, 35, 0});

    auto sky = std::make_shared<Material>("Sky", Color::white(), MaterialKind::Unlit);
    sky->SetTexture(Checker(256, 0x9FD8F5, 0xBFE8FF));
    Shape("Backdrop", nullptr, Mesh::Quad(16, 14), sky, {0, 5.2f, 6});
    auto floor = std::make_shared<Material>("Floor");
    floor->SetTexture(Checker(128, 0xF2C48D, 0xE8B57A));
    Shape("Ground", nullptr, Mesh::Plane(16, 12, 4), floor, {0, 0, 1});
    Shape("GroundTop", nullptr, Mesh::Box({16, 0.2f, 0.3f}),
          std::make_shared<Material>("Edge", Color::Hex(0xD9A066)), {0, 0.1f, 7});
    Shape("Line", nullptr, Mesh::Torus(1.6f, 0.05f, 48, 4),
          std::make_shared<Material>("Paint", Color::white(), MaterialKind::Unlit), {0, 0.01f, 1.2f});

    // The four hoop pieces are placed relative to this group. The board's local (0, 0.7, 0.45)
    // lands at world (0, 5.7, 2.05), with the pole behind it at z = 2.35.
    GameObject* hoop = GameObject::Create("HoopGroup");
    hoop->transform()->SetPosition({0, 5, 1.6f});
    auto board = std::make_shared<Material>("Board");
    board->SetTexture(Checker(64, 0xFFFFFF, 0xF0544F));
    Shape("Board", hoop->transform(), Mesh::RoundedBox({2.4f, 1.6f, 0.12f}, 0.05f, 2), board,
          {0, 0.7f, 0.45f});
    Shape("Pole", hoop->transform(), Mesh::Cylinder(0.1f, 5.5f, 20),
          std::make_shared<Material>("Pole", Color::Hex(0x5B6C8F)), {0, -2.1f, 0.75f});
    Shape("Ring", hoop->transform(), Mesh::Torus(0.48f, 0.05f, 40, 12),
          std::make_shared<Material>("Ring", Color::Hex(0xFF7B29)), {0, 0.15f, -0.1f});
    auto net = std::make_shared<Material>("Net", Color(1, 1, 1, 0.6f), MaterialKind::Unlit);
    // The net is a translucent cone turned upside down by the 180 degrees about x. Drawing both
    // sides keeps its far inner wall visible through the near one.
    net->doubleSided = true;
    Shape("Net", hoop->transform(), Mesh::Cone(0.46f, 0.8f, 16), net, {0, -0.3f, -0.1f}, {180, 0, 0});

    // Side 0 is the left character at x = -1.45 and side 1 the right one at x = 1.45. Each adds 13
    // shapes: head, hair, nose, body, hips and eight limbs. Each character has its own materials,
    // while its limbs share one capsule mesh.
    for (int side = 0; side < 2; ++side) {
        GameObject* root = GameObject::Create(side ? "AI" : "Player");
        root->transform()->SetPosition({side ? 1.45f : -1.45f, 0, -0.4f});
        Transform* t = root->transform();
        auto skin = std::make_shared<Material>("Skin", Color::Hex(side ? 0x8D5B3E : 0xF6C7A1));
        auto shirt = std::make_shared<Material>("Shirt", Color::Hex(side ? 0x3BCEAC : 0xF0544F));
        auto limb = Mesh::Capsule(0.13f, 0.62f, 16, 4);
        Shape("Head", t, Mesh::Sphere(0.42f, 28, 18), skin, {0, 2.05f, 0});
        Shape("Hair", t, Mesh::Sphere(0.445f, 24, 12),
              std::make_shared<Material>("Hair", Color::Hex(0x4A2C2A)), {0, 2.16f, 0.04f});
        Shape("Nose", t, Mesh::Sphere(0.08f, 12, 8), skin, {0, 2.0f, -0.42f});
        Shape("Body", t, Mesh::RoundedBox({0.78f, 0.8f, 0.5f}, 0.2f, 4), shirt, {0, 1.25f, 0});
        Shape("Hips", t, Mesh::RoundedBox({0.74f, 0.34f, 0.48f}, 0.14f, 3), shirt, {0, 0.74f, 0});
        const Vector3 limbs[8] = {{-0.52f, 1.36f, 0}, {-0.72f, 0.92f, 0}, {0.52f, 1.36f, 0},
                                  {0.72f, 0.92f, 0},  {-0.2f, 0.38f, 0},  {0.2f, 0.38f, 0},
                                  {-0.2f, 0.0f, 0},   {0.2f, 0.0f, 0}};
        for (const Vector3& p : limbs) {
            Shape("Limb", t, limb, skin, p);
        }
    }
    Shape("Ball", nullptr, Mesh::Sphere(0.32f, 28, 18),
          std::make_shared<Material>("Ball", Color::Hex(0xFF8A3D)), {0.2f, 3, -0.6f});
    // The three shadows share one translucent unlit material. Their quads are tipped 90 degrees to
    // lie flat, and y = 0.02 lifts them just off the ground plane at y = 0, since surfaces at
    // equal depth would flicker against each other.
    auto shadow = std::make_shared<Material>("Shadow", Color(0, 0, 0, 0.3f), MaterialKind::Unlit);
    Shape("Shadow", nullptr, Mesh::Quad(1.7f, 1.1f), shadow, {-1.45f, 0.02f, -0.5f}, {90, 0, 0});
    Shape("Shadow", nullptr, Mesh::Quad(1.7f, 1.1f), shadow, {1.45f, 0.02f, -0.5f}, {90, 0, 0});
    Shape("BallShadow", nullptr, Mesh::Quad(0.7f, 0.5f), shadow, {0.2f, 0.02f, -0.6f}, {90, 0, 0});

    GameObject* title = GameObject::Create("Text");
    title->transform()->SetPosition({0, 7, 1});
    auto* text = title->AddComponent<TextMesh>();
    // 60 inked glyphs.
    text->SetText("TOURNAMENT FINAL\nPLAYER 3 - 2 OPPONENT\nTIME LEFT 0:42 GO");
    text->SetCharacterSize(0.45f);

    ParticleSettings confetti;
    confetti.look = ParticleLook::Confetti;
    confetti.looping = true;
    confetti.duration = 100.0f;
    // One burst fills the system to maxParticles at once. The lifetime of 1000 is ten times the
    // duration, so the first 300 pieces outlast many loops and the load stays level from frame to
    // frame.
    confetti.bursts = {{0.0f, 300}};
    confetti.maxParticles = 300;
    confetti.lifetime = {1000, 1000};
    confetti.shape = ParticleShape::Box;
    confetti.boxSize = {7, 6, 2};
    confetti.speed = {0.1f, 0.3f};
    confetti.spin = {180, 540};
    confetti.size = {0.16f, 0.24f};
    confetti.endColor = Color::white();
    confetti.palette = {Color::Hex(0xFF5A5F), Color::Hex(0xFFD23F), Color::Hex(0x3BCEAC)};
    GameObject* shower = GameObject::Create("Confetti");
    shower->transform()->SetPosition({0, 5, -1});
    shower->AddComponent<ParticleSystem>(confetti);
}

// Builds the window, renderer and scene on the first call and returns the same instance
// afterwards, so both benchmarks measure one scene. If no window can be opened, it prints the
// reason and exits with status 1.
Bench& Get() {
    static Bench bench = [] {
        Bench b;
        b.world = std::make_unique<TestWorld>();
        WindowSettings settings;
        // With vsync on, presenting could wait for the display, and the timings would show the
        // refresh rate instead of the drawing cost.
        settings.vsync = false;
        // Lets the sample count be changed without rebuilding. When the variable is unset, the
        // default in WindowSettings stays; text that is not a number becomes 0 through atoi.
        if (const char* samples = std::getenv("FLOPPY_BENCH_SAMPLES")) {
            settings.samples = std::atoi(samples);
        }
        std::string why;
        b.window = Window::Create(settings, why);
        if (!b.window) {
            std::fprintf(stderr, "RenderBench: %s; run under xvfb-run\n", why.c_str());
            std::exit(1);
        }
        b.renderer = GlRenderer::Create(*b.window);
        // App receives raw pointers while Bench keeps ownership. Moving the Bench out of the
        // lambda moves only the unique_ptrs, so these addresses stay valid.
        App::AddSubsystem(b.window.get());
        App::AddSubsystem(b.renderer.get());
        BuildMatchLikeScene();
        // Steps the world before anything is timed, so the renderer has drawn passes to offer. The
        // raw benchmark reads lastPasses() and may be the only one selected by a filter.
        b.world->Step(2);
        return b;
    }();
    return bench;
}

// Times a whole world step, which includes updating the scene as well as drawing it. The counters
// are read after the loop and so describe the last frame drawn.
void BM_RenderMatchLikeFrame(benchmark::State& state) {
    Bench& b = Get();
    for (auto _ : state) {
        b.world->Step();
        // GL calls may return before the work is done. Waiting here charges each frame's drawing
        // to its own iteration instead of letting it queue up.
        glFinish();
    }
    state.counters["draw_calls"] = b.renderer->stats().drawCalls;
    state.counters["triangles"] = b.renderer->stats().triangles;
}
// Wall time is used because CPU time would leave out periods spent waiting for the GPU or for
// driver threads. Five repetitions show how much the result varies.
BENCHMARK(BM_RenderMatchLikeFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Repetitions(5);

// The same draws, captured once from the renderer's passes and replayed with plain GL.
constexpr const char* RAW_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal; out vec3 vWorld; out vec2 vUv; out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz; vNormal = uNormalMatrix * aNormal; vUv = aUv; vColor = aColor;
    gl_Position = uViewProjection * world;
})";
// Lit materials get a soft two-tone ramp: a normal whose dot with the light is -0.15 or less gets
// half brightness, 0.45 or more gets full, and 0.15 falls midway at 0.75. Highlight and rim are
// added on top, so they do not take the base colour. At a grazing view the rim reaches 0.45 on the
// lit side and about 0.16 on the dark side. Back faces flip their normal so that double-sided
// surfaces are lit from the side seen.
constexpr const char* RAW_FRAGMENT = R"(#version 330 core
in vec3 vNormal; in vec3 vWorld; in vec2 vUv; in vec4 vColor;
uniform sampler2D uTexture; uniform vec4 uColor; uniform float uLit; uniform vec3 uToLight; uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor * uColor;
    vec3 colour = base.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 toEye = normalize(uEye - vWorld);
        float band = smoothstep(-0.15, 0.45, dot(n, uToLight));
        vec3 lighting = mix(vec3(0.5), vec3(1.0), band);
        float highlight = smoothstep(0.90, 0.97, max(dot(n, normalize(uToLight + toEye)), 0.0)) * 0.18;
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 2.5) * 0.45 * (0.35 + 0.65 * band);
        colour = base.rgb * lighting + vec3(highlight + rim);
    }
    fragColor = vec4(colour, base.a);
})";

// Everything needed to repeat one draw without touching the scene. The GL names are plain integers
// with no destructor, so the benchmark must delete them itself, once per draw. The normal array
// has no default and must be filled before use.
struct RawDraw {
    GLuint vao = 0, vbo = 0, ibo = 0, texture = 0;
    GLsizei count = 0;
    Matrix4x4 model;
    float normal[9];
    Color color;
    bool lit = false, blend = false, cull = true, dynamic = false;
    std::vector<MeshVertex> vertices;
};

// Copies the geometry, textures and state of the renderer's last first pass into its own GL
// objects, then times only the replay. Setup lies before the state loop and cleanup after it, so
// neither is timed. The scene is not stepped here, so the camera, particles and text stay frozen
// at the captured frame.
void BM_RawGlSameGeometry(benchmark::State& state) {
    Bench& b = Get();
    auto compile = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, RAW_VERTEX));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, RAW_FRAGMENT));
    glLinkProgram(program);
    GLint uModel = glGetUniformLocation(program, "uModel"),
          uVp = glGetUniformLocation(program, "uViewProjection"),
          uNormal = glGetUniformLocation(program, "uNormalMatrix"),
          uColor = glGetUniformLocation(program, "uColor"), uLit = glGetUniformLocation(program, "uLit");

    // This refers to data held by the renderer, so the world must not be stepped while it is in
    // use. at() throws if no pass has been drawn.
    const CameraPass& pass = b.renderer->lastPasses().at(0);
    std::vector<RawDraw> draws;
    // Opaque draws come first and each list keeps its order. Blending mixes with what is already
    // on screen, so transparent draws need the opaque ones beneath them.
    for (const auto* list : {&pass.opaque, &pass.transparent}) {
        for (MeshRenderer* r : *list) {
            RawDraw d;
            const Mesh& mesh = *r->mesh();
            const Material& m = *r->sharedMaterial();
            d.dynamic = mesh.dynamic;
            d.vertices = mesh.vertices;
            glGenVertexArrays(1, &d.vao);
            // The vertex array must be bound before the index buffer and attributes are set,
            // because it records both. Binding it alone is then enough for the draw call.
            glBindVertexArray(d.vao);
            glGenBuffers(1, &d.vbo);
            glGenBuffers(1, &d.ibo);
            glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
            glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
                         mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * 4, mesh.indices.data(),
                         GL_STATIC_DRAW);
            for (int a = 0; a < 4; ++a) {
                glEnableVertexAttribArray(a);
            }
            // Locations 0 to 3 must match the layout lines in the vertex shader, and each offset
            // is taken from MeshVertex, which is also the stride.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  (void*)offsetof(MeshVertex, position));
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  (void*)offsetof(MeshVertex, normal));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  (void*)offsetof(MeshVertex, uv));
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  (void*)offsetof(MeshVertex, color));
            const Texture& t = m.texture() ? *m.texture() : *Texture::white();
            glGenTextures(1, &d.texture);
            glBindTexture(GL_TEXTURE_2D, d.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.pixels().data());
            // Only level 0 is uploaded, while the default minifying filter expects mipmaps.
            // Without this the texture would be incomplete and would not sample properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            d.count = static_cast<GLsizei>(mesh.indices.size());
            d.model = r->drawMatrix();
            // Normals need the transposed inverse of the model matrix to stay perpendicular under
            // uneven scale. GL reads the array column by column, so writing inv(c, row) at c * 3 +
            // row does the transpose: inv(0, 1) goes to index 1, which is column 0, row 1.
            Matrix4x4 inv = d.model.Inverse();
            for (int c = 0; c < 3; ++c) {
                for (int row = 0; row < 3; ++row) {
                    d.normal[c * 3 + row] = inv(c, row);
                }
            }
            d.color = m.color();
            d.lit = m.kind == MaterialKind::Lit;
            d.blend = m.IsTransparent();
            d.cull = !m.doubleSided;
            draws.push_back(std::move(d));
        }
    }
    const Camera& camera = *pass.camera;
    // The view matrix stands on the right, so it is applied to a world position first and the
    // projection second.
    Matrix4x4 vp = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Vector3 eye = camera.transform()->position();
    Rect frame = b.window->frame();
    for (auto _ : state) {
        glViewport(0, 0, static_cast<GLsizei>(frame.width), static_cast<GLsizei>(frame.height));
        // glClear obeys the depth mask, and a blended draw at the end of the previous frame leaves
        // it off. Without this the old depth values would survive the clear.
        glDepthMask(GL_TRUE);
        glClearColor(0.6f, 0.85f, 0.96f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // GL treats counter-clockwise triangles as front faces by default. These meshes are drawn
        // with clockwise fronts, which affects both culling and gl_FrontFacing in the shader.
        glFrontFace(GL_CW);
        // Must precede the uniform calls, which act on the program in use. The sampler uTexture is
        // not set and keeps its initial value 0, so the textures are read from unit 0.
        glUseProgram(program);
        glUniformMatrix4fv(uVp, 1, GL_FALSE, vp.m);
        glUniform3f(glGetUniformLocation(program, "uToLight"), -0.3f, 0.8f, -0.5f);
        glUniform3f(glGetUniformLocation(program, "uEye"), eye.x, eye.y, eye.z);
        for (const RawDraw& d : draws) {
            glBindVertexArray(d.vao);
            if (d.dynamic) {
                // Particles and text are sent again every frame, as the renderer does.
                glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
                // The array buffer binding is not part of the vertex array, hence the bind just
                // before. The data has the size allocated at capture, so it overwrites the buffer
                // in place.
                glBufferSubData(GL_ARRAY_BUFFER, 0, d.vertices.size() * sizeof(MeshVertex),
                                d.vertices.data());
            }
            glUniformMatrix4fv(uModel, 1, GL_FALSE, d.model.m);
            glUniformMatrix3fv(uNormal, 1, GL_FALSE, d.normal);
            glUniform4f(uColor, d.color.r, d.color.g, d.color.b, d.color.a);
            glUniform1f(uLit, d.lit ? 1.0f : 0.0f);
            glBindTexture(GL_TEXTURE_2D, d.texture);
            if (d.blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Blended surfaces are still tested against depth but do not write it, so they
                // cannot hide a transparent surface drawn after them.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            d.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
        }
        b.window->Present();
        // Ends the iteration at the same point as the renderer's benchmark, with all GL work
        // complete, so the two times can be compared.
        glFinish();
    }
    // The library may call this function several times, for its trial runs and for each
    // repetition, and every call creates a fresh set of objects.
    for (RawDraw& d : draws) {
        glDeleteVertexArrays(1, &d.vao);
        glDeleteBuffers(1, &d.vbo);
        glDeleteBuffers(1, &d.ibo);
        glDeleteTextures(1, &d.texture);
    }
    glDeleteProgram(program);
    // Puts back the blend and depth mask settings that the last draw may have changed, since the
    // context is shared with the renderer.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    state.counters["draw_calls"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_RawGlSameGeometry)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    // Builds the scene before any benchmark starts, so its cost is not measured. The query below
    // also needs the GL context that comes with the window.
    Get();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    benchmark::AddCustomContext("gl_renderer", renderer ? renderer : "unknown");
    benchmark::AddCustomContext("frame", std::to_string(int(Get().window->frame().width)) + "x" +
                                             std::to_string(int(Get().window->frame().height)));
    // The custom context is added before this call because it is reported ahead of the results.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // App was given raw pointers to the window and renderer. The reset runs while the static Bench
    // still owns them, as it is destroyed only after main returns.
    App::Reset();
    return 0;
}
