#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

TEST(Material, OwnInstanceLeavesTheSharedOneAndOtherRenderersAlone) {
    TestWorld world;
    auto shared = std::make_shared<Material>("Ball", Color::white());
    auto* first = GameObject::Create("Ball1")->AddComponent<MeshRenderer>(Mesh::Sphere(), shared);
    auto* second = GameObject::Create("Ball2")->AddComponent<MeshRenderer>(Mesh::Sphere(), shared);

    first->material()->SetColor(Color(1, 1, 1, 0.25f));
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(second->sharedMaterial()->color(), Color::white());
    EXPECT_EQ(first->sharedMaterial()->color().a, 0.25f);
    // The instance is made once and kept.
    Material* instance = first->material();
    EXPECT_EQ(first->material(), instance);
    EXPECT_TRUE(first->sharedMaterial()->IsTransparent());
    EXPECT_FALSE(second->sharedMaterial()->IsTransparent());

    // Changing the shared material reaches those that share it, not the one with its own copy.
    auto icon = Texture::FromPixels(1, 1, {10, 20, 30, 255});
    shared->SetTexture(icon);
    EXPECT_EQ(second->sharedMaterial()->texture(), icon);
    EXPECT_EQ(first->sharedMaterial()->texture(), nullptr);

    // A swap to another shared material drops the instance.
    auto board = std::make_shared<Material>("Board", Color::red());
    first->SetSharedMaterial(board);
    EXPECT_FALSE(first->hasOwnMaterial());
    EXPECT_EQ(first->sharedMaterial(), board);
}

TEST(Material, TransparencyFollowsAlphaTextureAndBlendMode) {
    auto seeThrough = Texture::FromPixels(2, 1, {255, 255, 255, 255, 255, 255, 255, 0});
    auto solid = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    Material m;
    EXPECT_FALSE(m.IsTransparent());
    m.SetTexture(seeThrough);
    EXPECT_TRUE(m.IsTransparent());
    m.SetTexture(solid);
    EXPECT_FALSE(m.IsTransparent());
    m.blend = BlendMode::Additive;
    EXPECT_TRUE(m.IsTransparent());
    m.blend = BlendMode::Opaque;
    m.SetColor(Color(1, 1, 1, 0.1f));
    EXPECT_FALSE(m.IsTransparent());
}

TEST(Texture, BadSizesAndFilesGiveNoTexture) {
    TestWorld world;
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(15)), nullptr);
    EXPECT_EQ(Texture::FromPixels(0, 2, {}), nullptr);
    EXPECT_EQ(Texture::LoadPng(world.dataDir() + "/missing.png"), nullptr);
    const std::uint8_t notAPicture[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(Texture::FromPngMemory(notAPicture, sizeof notAPicture), nullptr);
    auto texture = Texture::FromPixels(1, 1, {1, 2, 3, 4});
    EXPECT_FALSE(texture->SetPixels({1, 2, 3}));
    EXPECT_EQ(texture->PixelAt(0, 0), 0x01020304u);
    EXPECT_TRUE(world.log().Contains("SetPixels given 3 bytes"));
}

TEST(Texture, OneMadeLaterIsMadeOnceWhenFirstAskedAndKeepsItsPromiseOfOpacityUntilThen) {
    TestWorld world;
    int made = 0;
    TextureSettings repeat;
    repeat.wrap = TextureWrap::Repeat;
    auto later = Texture::Later(
        [&made, repeat] {
            ++made;
            auto t = Texture::FromPixels(2, 1, {10, 20, 30, 255, 40, 50, 60, 128}, repeat);
            t->name = "half clear";
            return t;
        },
        true);
    Material material;
    material.SetTexture(later);
    EXPECT_FALSE(material.IsTransparent());
    EXPECT_TRUE(later->pending());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(later->width(), 2);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(later->PixelAt(1, 0), 0x28323C80u);
    EXPECT_EQ(later->settings().wrap, TextureWrap::Repeat);
    EXPECT_EQ(later->name, "half clear");
    // Made, the pixels speak for themselves.
    EXPECT_TRUE(material.IsTransparent());
    EXPECT_EQ(later->pixels().size(), 8u);
    EXPECT_EQ(made, 1);

    auto failed = Texture::Later([] { return std::shared_ptr<Texture>(); }, false);
    EXPECT_TRUE(failed->HasTransparency());
    EXPECT_EQ(failed->PixelAt(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(world.log().Contains("could not be made; it shows white"));
}

// Laid out by its promised size, a texture is not made until its pixels are wanted; one made at another size
// takes the size it was made at, and says so.
TEST(Texture, OneMadeLaterWithItsSizeGivenAnswersTheSizeWithoutBeingMade) {
    TestWorld world;
    int made = 0;
    auto make = [&made](int width) {
        return [&made, width] {
            ++made;
            return Texture::FromPixels(width, 2,
                                       std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 8, 9));
        };
    };
    auto sized = Texture::Later(3, 2, make(3), false);
    EXPECT_EQ(sized->width(), 3);
    EXPECT_EQ(sized->height(), 2);
    EXPECT_TRUE(sized->pending());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(sized->pixels().size(), 24u);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(world.log().Contains("was to be"));

    auto wrong = Texture::Later(3, 2, make(5), false);
    EXPECT_EQ(wrong->width(), 3);
    EXPECT_EQ(wrong->PixelAt(4, 1), 0x09090909u);
    EXPECT_EQ(wrong->width(), 5);
    EXPECT_TRUE(world.log().Contains("was to be 3x2 and was made 5x2"));

    auto none = Texture::Later(
        4, 4, [] { return std::shared_ptr<Texture>(); }, false);
    EXPECT_EQ(none->PixelAt(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(none->width(), 1) << "a texture that could not be made is its one white pixel";
}

TEST(Texture, OneMadeAheadIsMadeOnceOnAnotherThreadAndGivesTheSamePixels) {
    TestWorld world;
    std::atomic<int> made = 0;
    auto make = [&made] {
        ++made;
        std::vector<std::uint8_t> pixels(64 * 64 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<std::uint8_t>(i * 7);
        }
        return Texture::FromPixels(64, 64, std::move(pixels));
    };
    std::shared_ptr<Texture> direct = make();
    Texture::SetMakeAhead(true);
    std::vector<std::shared_ptr<Texture>> ahead;
    for (int i = 0; i < 8; ++i) {
        ahead.push_back(Texture::Later(make, false));
    }
    Texture::SetMakeAhead(false);
    auto later = Texture::Later(make, false);
    for (const auto& texture : ahead) {
        // Asked for at once, each is waited for, taken from its thread or made here: the same either way.
        EXPECT_EQ(texture->pixels(), direct->pixels());
        EXPECT_FALSE(texture->pending());
    }
    EXPECT_EQ(made, 1 + 8);
    // Made Later with making ahead off, it waits to be asked.
    EXPECT_TRUE(later->pending());
    EXPECT_EQ(made, 9);
    EXPECT_EQ(later->pixels(), direct->pixels());
    EXPECT_EQ(made, 10);
}

// Pictures made ahead are begun in the order they were asked for, except that those marked First go before
// every one still waiting: the arena behind the first frame is not held up by pictures of later screens.
TEST(Texture, APictureMadeAheadFirstIsBegunBeforeThoseWaitingInTurn) {
    TestWorld world;
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> begun = 0;
    auto picture = [] { return Texture::FromPixels(1, 1, {1, 2, 3, 255}); };
    // Held until the gate opens: more of them than there are background threads, so some wait in turn.
    auto held = [&] {
        ++begun;
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return open; });
        return picture();
    };
    std::atomic<int> order = 0;
    int inTurnBegan = 0, firstBegan = 0;
    Texture::SetMakeAhead(true);
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 8; ++i) {
        textures.push_back(Texture::Later(held, true));
    }
    while (begun == 0) {
        std::this_thread::yield();
    }
    auto inTurn = Texture::Later(
        [&] {
            inTurnBegan = ++order;
            return picture();
        },
        true);
    auto first = Texture::Later(
        [&] {
            firstBegan = ++order;
            return picture();
        },
        true, Texture::AheadOrder::First);
    Texture::SetMakeAhead(false);
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    for (const auto& texture : textures) {
        EXPECT_EQ(texture->width(), 1);
    }
    // Both are taken from their threads (asked for here, a waiting one would be made here instead).
    while (order < 2) {
        std::this_thread::yield();
    }
    EXPECT_EQ(first->width(), 1);
    EXPECT_EQ(inTurn->width(), 1);
    EXPECT_EQ(firstBegan, 1);
    EXPECT_EQ(inTurnBegan, 2);
}

TEST(Texture, RowsMarkedChangedAddUpUntilTheWholePictureChanges) {
    TestWorld world;
    auto texture = Texture::FromPixels(2, 8, std::vector<std::uint8_t>(2 * 8 * 4, 0));
    std::uint64_t whole = texture->wholeChangeVersion();
    EXPECT_EQ(texture->changedRowsBegin(), texture->changedRowsEnd());
    texture->MarkRowsChanged(5, 2);
    texture->MarkRowsChanged(1, 1);
    texture->MarkRowsChanged(6, 10);
    EXPECT_EQ(texture->changedRowsBegin(), 1);
    EXPECT_EQ(texture->changedRowsEnd(), 8);
    EXPECT_EQ(texture->wholeChangeVersion(), whole);
    EXPECT_GT(texture->version(), whole);
    std::uint64_t before = texture->version();
    texture->MarkRowsChanged(9, 3);
    EXPECT_EQ(texture->version(), before) << "rows outside the picture change nothing";
    ASSERT_TRUE(texture->SetPixels(std::vector<std::uint8_t>(2 * 8 * 4, 1)));
    EXPECT_EQ(texture->wholeChangeVersion(), texture->version());
    EXPECT_EQ(texture->changedRowsBegin(), texture->changedRowsEnd());
}

TEST(Texture, SmallerLevelsHalveToOneTexelAveragingFourAndMadeAheadTheyAreTheSame) {
    TestWorld world;
    // One row of four: red channel 0, 10, 20, 255; the lone row stands in for the row below it.
    TextureSettings mipmaps;
    mipmaps.mipmaps = true;
    auto make = [mipmaps] {
        return Texture::FromPixels(4, 1, {0, 0, 0, 255, 10, 0, 0, 255, 20, 0, 0, 255, 255, 0, 0, 255},
                                   mipmaps);
    };
    std::shared_ptr<Texture> direct = make();
    const std::vector<Texture::Level>& levels = direct->SmallerLevels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(levels[0].rgba[0], 5);
    EXPECT_EQ(levels[0].rgba[4], 138) << "(20 + 255 + 20 + 255 + 2) / 4";
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].rgba[0], 72) << "(5 + 138 + 5 + 138 + 2) / 4";
    EXPECT_EQ(levels[1].rgba[3], 255);
    Texture::SetMakeAhead(true);
    auto ahead = Texture::Later(make, true);
    Texture::SetMakeAhead(false);
    const std::vector<Texture::Level>& made = ahead->SmallerLevels();
    ASSERT_EQ(made.size(), levels.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].rgba, levels[i].rgba);
    }
    // New pixels make new smaller copies.
    ASSERT_TRUE(direct->SetPixels(std::vector<std::uint8_t>(16, 255)));
    EXPECT_EQ(direct->SmallerLevels()[1].rgba[0], 255);
}

// An alpha texture keeps one byte a texel: read as white of that coverage, halved, grown and checked by it.
TEST(Texture, AnAlphaTextureKeepsOneByteATexelEverywhere) {
    TestWorld world;
    TextureSettings alpha;
    alpha.format = TextureFormat::Alpha;
    alpha.mipmaps = true;
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(16), alpha), nullptr)
        << "four bytes a texel is the wrong size for an alpha texture";
    auto texture = Texture::FromPixels(2, 2, {255, 255, 255, 255}, alpha);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->channels(), 1);
    EXPECT_EQ(texture->PixelAt(1, 1), 0xFFFFFFFFu);
    EXPECT_FALSE(texture->HasTransparency());
    ASSERT_TRUE(texture->SetPixels({0, 40, 80, 255}));
    EXPECT_EQ(texture->PixelAt(1, 0), 0xFFFFFF28u);
    EXPECT_TRUE(texture->HasTransparency());
    const std::vector<Texture::Level>& levels = texture->SmallerLevels();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].rgba, std::vector<std::uint8_t>{94}) << "(0 + 40 + 80 + 255 + 2) / 4";
    texture->Resize(3, 1);
    EXPECT_EQ(texture->pixels(), (std::vector<std::uint8_t>{0, 40, 0}));
    EXPECT_FALSE(texture->SetPixels({1, 2, 3, 4}));
}

TEST(Mesh, ShapesFaceOutwardsAndFitTheirSize) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
    };
    const Case cases[] = {
        {"box", Mesh::Box({1, 2, 3}), {1, 2, 3}},
        {"rounded box", Mesh::RoundedBox({1, 2, 3}, 0.3f, 3), {1, 2, 3}},
        {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}},
        {"capsule", Mesh::Capsule(0.25f, 2.0f), {0.5f, 2, 0.5f}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f), {1, 2, 1}},
        {"cone", Mesh::Cone(0.5f, 1.0f), {1, 1, 1}},
        {"torus", Mesh::Torus(1.0f, 0.25f), {2.5f, 0.5f, 2.5f}},
        {"plane", Mesh::Plane(4, 2), {4, 0, 2}},
        {"quad", Mesh::Quad(2, 1), {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& mesh = *c.mesh;
        Vector3 size = mesh.bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        ASSERT_GT(mesh.triangleCount(), 0u);
        // Every triangle that is not degenerate has its face normal along its vertices' normals.
        int against = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
            Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
            if (face.magnitude() > 1e-7f && Vector3::Dot(face, a.normal + b.normal + d.normal) < 0) {
                ++against;
            }
        }
        EXPECT_EQ(against, 0);
    }
    // The quad faces a camera that looks along +z.
    EXPECT_EQ(Mesh::Quad()->vertices[0].normal, Vector3::back());
}

TEST(Mesh, MergeMovesAndTintsItsParts) {
    auto box = Mesh::Box();
    Mesh::Part parts[] = {{box.get(), Matrix4x4::identity(), Color::white()},
                          {box.get(), Matrix4x4::TRS({3, 0, 0}, {}, Vector3(1, 1, -1)), Color::red()}};
    auto merged = Mesh::Merge(parts);
    EXPECT_EQ(merged->vertices.size(), box->vertices.size() * 2);
    EXPECT_NEAR(merged->bounds().max.x, 3.5f, 1e-4f);
    EXPECT_EQ(merged->vertices.back().color, Color::red());
    // The mirrored part keeps its faces outwards.
    for (std::size_t i = box->indices.size(); i < merged->indices.size(); i += 3) {
        const MeshVertex& a = merged->vertices[merged->indices[i]];
        const MeshVertex& b = merged->vertices[merged->indices[i + 1]];
        const MeshVertex& c = merged->vertices[merged->indices[i + 2]];
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b.position - a.position, c.position - a.position), a.normal),
                  0.0f);
    }
}

TEST(ParticleSystem, BurstsRateAndLifetimesUnderFixedSteps) {
    TestWorld world;
    ParticleSettings settings;
    settings.duration = 1.0f;
    settings.bursts = {{0.0f, 30}, {0.5f, 20}};
    settings.rateOverTime = 60.0f;
    settings.lifetime = {0.7f, 0.7f};
    auto* system = GameObject::Create("Burst")->AddComponent<ParticleSystem>(settings);
    // The first burst comes out as the system starts.
    EXPECT_EQ(system->particleCount(), 30);
    world.Step(31); // Past 0.5 s: one particle per frame, and the second burst.
    EXPECT_EQ(system->particleCount(), 30 + 31 + 20);
    world.Step(14); // 0.75 s: the first burst and the first four streamed particles have lived 0.7 s.
    EXPECT_EQ(system->particleCount(), 45 - 4 + 20);
    world.Step(16); // Past 1 s: emission stops with the cycle.
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->isAlive());
    world.Step(60);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isAlive());
}

TEST(ParticleSystem, CapsLoopsAndDestroysItselfWhenDone) {
    TestWorld world;
    ParticleSettings capped;
    capped.bursts = {{0.0f, 500}};
    capped.maxParticles = 100;
    capped.looping = true;
    capped.duration = 0.5f;
    capped.lifetime = {10, 10};
    auto* loop = GameObject::Create("Loop")->AddComponent<ParticleSystem>(capped);
    EXPECT_EQ(loop->particleCount(), 100);
    world.Step(120);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->particleCount(), 100);

    ParticleSettings once;
    once.bursts = {{0.0f, 5}};
    once.lifetime = {0.2f, 0.2f};
    once.duration = 0.1f;
    once.destroyWhenDone = true;
    Ref<GameObject> blast = GameObject::Create("Blast");
    blast->AddComponent<ParticleSystem>(once);
    world.Step(20);
    EXPECT_FALSE(blast);
}

TEST(ParticleSystem, GravityPullsAndTheSameSeedReplays) {
    TestWorld world;
    ParticleSettings settings;
    settings.bursts = {{0.0f, 10}};
    settings.gravity = 1.0f;
    settings.speed = {0, 0};
    settings.lifetime = {5, 5};
    settings.seed = 7;
    auto* a = GameObject::Create("A")->AddComponent<ParticleSystem>(settings);
    auto* b = GameObject::Create("B")->AddComponent<ParticleSystem>(settings);
    world.Step(60);
    ASSERT_EQ(a->particleCount(), 10);
    // One second of fall from rest: v = g t, close to g t^2 / 2 of drop with the steps' rounding.
    EXPECT_NEAR(a->particles()[0].velocity.y, -9.8f, 0.01f);
    EXPECT_NEAR(a->particles()[0].position.y, -4.9f, 0.1f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].color, b->particles()[i].color);
    }
}

TEST(TextMesh, LayoutInGlyphBoxesFollowsAnchorAlignmentAndBreaks) {
    TestWorld world;
    auto* text = GameObject::Create("Label")->AddComponent<TextMesh>();
    text->SetText("GO\nTEAM");
    text->SetCharacterSize(2.0f);
    text->SetAnchor(TextAnchor::UpperLeft);
    text->SetAlignment(TextAlignment::Left);
    const TextLayout& layout = text->layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_NEAR(layout.lineHeight, 2.0f, 1e-4f);
    EXPECT_NEAR(layout.height, 4.0f, 1e-4f);
    EXPECT_EQ(layout.glyphs.size(), 6u);
    // Upper left: the block hangs below and to the right of the object.
    Rect upperLeft = text->localBounds();
    EXPECT_GE(upperLeft.xMin(), -0.01f);
    EXPECT_LE(upperLeft.yMax(), 0.01f);
    EXPECT_GT(upperLeft.width, 1.0f);

    for (TextAnchor anchor : {TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        text->SetAnchor(anchor);
        Rect bounds = text->localBounds();
        Vector2 origin = text->blockOrigin();
        if (anchor == TextAnchor::MiddleCenter) {
            EXPECT_NEAR(origin.x, -layout.width * 0.5f, 1e-4f);
            EXPECT_NEAR(origin.y, 2.0f, 1e-4f);
        } else {
            EXPECT_NEAR(bounds.xMax(), origin.x + text->layout().width, 0.3f);
            EXPECT_GE(bounds.yMin(), -0.01f);
        }
    }

    // Centred lines: the short first line's glyphs sit in the middle of the wider second one.
    text->SetAlignment(TextAlignment::Center);
    const TextLayout& centred = text->layout();
    EXPECT_NEAR(centred.lines[0].x, (centred.lines[1].width - centred.lines[0].width) * 0.5f, 1e-4f);

    // The null renderer builds the mesh: one quad per inked glyph, in the text's colour.
    NullRenderer renderer;
    App::AddSubsystem(&renderer);
    text->SetColor(Color(1, 1, 1, 0.3f));
    world.Step();
    App::RemoveSubsystem(&renderer);
    EXPECT_EQ(text->mesh()->vertices.size(), 6u * 4u);
    EXPECT_EQ(text->mesh()->vertices[0].color.a, 0.3f);
    ASSERT_TRUE(text->sharedMaterial());
    EXPECT_TRUE(text->sharedMaterial()->IsTransparent());
}

TEST(NullRenderer, GathersWhatEachCameraWouldDrawInOrder) {
    TestWorld world;
    NullRenderer renderer;
    App::AddSubsystem(&renderer);
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0, 0, -10});
    camera->cullingMask = ~(1u << 5);
    auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f));
    auto solid = std::make_shared<Material>("Solid");
    auto make = [](const char* name, std::shared_ptr<Material> m, float z) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition({0, 0, z});
        return o->AddComponent<MeshRenderer>(Mesh::Quad(), std::move(m));
    };
    make("NearGlass", glass, -2);
    make("FarGlass", glass, 5);
    make("Wall", solid, 8);
    make("Hidden", solid, 0)->gameObject()->SetLayer(5);
    make("Off", solid, 0)->gameObject()->SetActive(false);
    make("InPlace", solid, 0)->SetDrawnInPlace(true);
    world.Step();
    App::RemoveSubsystem(&renderer);
    ASSERT_EQ(renderer.lastPasses().size(), 1u);
    const CameraPass& pass = renderer.lastPasses()[0];
    ASSERT_EQ(pass.opaque.size(), 1u);
    EXPECT_EQ(pass.opaque[0]->gameObject()->name(), "Wall");
    ASSERT_EQ(pass.transparent.size(), 2u);
    EXPECT_EQ(pass.transparent[0]->gameObject()->name(), "FarGlass");
    EXPECT_EQ(pass.transparent[1]->gameObject()->name(), "NearGlass");
    EXPECT_FALSE(Screenshot(world.dataDir() + "/none.png"));
}

// A mesh wholly outside a camera's view is left out of its pass; one any part of which may show is kept,
// even when its centre is off screen or the camera stands inside it.
TEST(NullRenderer, LeavesOutOfAPassOnlyWhatLiesWhollyOutsideTheView) {
    TestWorld world;
    NullRenderer renderer;
    App::AddSubsystem(&renderer);
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto solid = std::make_shared<Material>("Solid");
    auto make = [&](const char* name, std::shared_ptr<Mesh> mesh, const Vector3& at) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<MeshRenderer>(std::move(mesh), solid);
    };
    make("Ahead", Mesh::Quad(), {0, 0, 0});
    make("Behind", Mesh::Quad(), {0, 0, -20});
    make("FarLeft", Mesh::Quad(), {-100, 0, 0});
    make("Above", Mesh::Quad(), {0, 60, 0});
    make("PastTheFarPlane", Mesh::Quad(), {0, 0, 2000});
    // Wider than the view is high: from x -17 to 3, so its right end reaches into the middle of the view.
    make("EdgeIn", Mesh::Quad(20, 1), {-7, 0, 0});
    make("Around", Mesh::Box(Vector3(50, 50, 50)), {0, 0, -10});
    world.Step();
    App::RemoveSubsystem(&renderer);
    ASSERT_EQ(renderer.lastPasses().size(), 1u);
    std::vector<std::string> drawn;
    for (const MeshRenderer* r : renderer.lastPasses()[0].opaque) {
        drawn.push_back(r->gameObject()->name());
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Ahead", "Around", "EdgeIn"}));
}

// A null renderer that keeps no passes still lets every renderer prepare its frame.
TEST(NullRenderer, WithoutPassesStillPreparesEveryRenderer) {
    struct Counting : MeshRenderer {
        using MeshRenderer::MeshRenderer;
        void PrepareDraw() override { ++prepared; }
        int prepared = 0;
    };
    TestWorld world;
    NullRenderer renderer(false);
    App::AddSubsystem(&renderer);
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* object = GameObject::Create("Wall");
    object->transform()->SetPosition({0, 0, 5});
    auto* counting = object->AddComponent<Counting>(Mesh::Quad(), std::make_shared<Material>("Solid"));
    world.Step(3);
    App::RemoveSubsystem(&renderer);
    EXPECT_EQ(counting->prepared, 3);
    EXPECT_TRUE(renderer.lastPasses().empty());
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

// The camera keeps its view until its transform moves: a point projected after any move (its own, a
// turn, its parent's) lands where a fresh camera at the new pose puts it, and so does a copy's.
TEST(Camera, ProjectsWithItsNewPoseAfterEveryKindOfMove) {
    TestWorld world;
    GameObject* rig = GameObject::Create("Rig");
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetParent(rig->transform());
    auto* camera = cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0, 1, -10});
    const Vector3 point{0.5f, 1.5f, 2.0f};
    // Each check places a new camera at the pose, so it has no view of its own to keep yet.
    auto expectFreshView = [&](const char* after, const Camera& seen) {
        GameObject* fresh = GameObject::Create("Fresh");
        fresh->transform()->SetPosition(seen.transform()->position());
        fresh->transform()->SetRotation(seen.transform()->rotation());
        auto* lens = fresh->AddComponent<Camera>();
        lens->orthographic = seen.orthographic;
        lens->fieldOfView = seen.fieldOfView;
        lens->orthographicSize = seen.orthographicSize;
        lens->nearClipPlane = seen.nearClipPlane;
        lens->rect = seen.rect;
        Vector3 want = lens->WorldToViewportPoint(point);
        fresh->SetActive(false);
        Vector3 got = seen.WorldToViewportPoint(point);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << after;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << after;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << after;
    };
    expectFreshView("first", *camera);
    cameraObject->transform()->SetPosition({1, 2, -8});
    expectFreshView("a move", *camera);
    cameraObject->transform()->SetRotation(Quaternion::Euler(0, 20, 5));
    expectFreshView("a turn", *camera);
    rig->transform()->SetPosition({-3, 0, 1});
    expectFreshView("the parent's move", *camera);
    GameObject* copy = Instantiate(*cameraObject);
    copy->transform()->SetPosition({2, -1, -6});
    expectFreshView("a copy's move", *copy->GetComponent<Camera>());
    // The projection is kept too, until the lens or the shape of the view changes.
    camera->fieldOfView = 35.0f;
    expectFreshView("a narrower lens", *camera);
    camera->rect = Rect(0.0f, 0.0f, 0.5f, 1.0f);
    expectFreshView("half the width", *camera);
    camera->orthographic = true;
    expectFreshView("a flat view", *camera);
    camera->orthographicSize = 2.0f;
    expectFreshView("a closer flat view", *camera);
}

TEST(UiBatch, RecordsRunsClipsAndMeshesInOrder) {
    TestWorld world;
    auto* preview = GameObject::Create("Preview")->AddComponent<MeshRenderer>(Mesh::Box(), nullptr);
    auto atlas = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    UiBatch batch;
    batch.SetFrame(Rect(-180, -320, 360, 640));
    batch.AddQuad(Rect(0, 0, 10, 10), Color::red());
    batch.AddQuad(Rect(10, 0, 10, 10), Color::blue());
    batch.PushClip(Rect(0, 0, 100, 100));
    batch.PushClip(Rect(50, 50, 100, 100));
    batch.AddQuad(Rect(0, 0, 10, 10), Color::white(), atlas.get());
    batch.PopClip();
    batch.AddMesh(*preview);
    batch.PopClip();
    batch.AddQuad(Rect(0, 0, 10, 10), Color::white());
    const UiVertex bad[] = {{{0, 0}, {0, 0}, Color::white()}};
    const std::uint16_t outOfRange[] = {0, 5, 9};
    batch.AddTriangles(nullptr, bad, outOfRange);

    ASSERT_EQ(batch.commands().size(), 4u);
    EXPECT_FALSE(batch.commands()[0].isMesh);
    EXPECT_EQ(batch.runs()[0].indexCount, 12u);
    EXPECT_EQ(batch.runs()[1].texture, atlas.get());
    EXPECT_EQ(batch.runs()[1].clip, Rect(50, 50, 50, 50));
    EXPECT_TRUE(batch.commands()[2].isMesh);
    EXPECT_EQ(batch.meshes()[0].clip, Rect(0, 0, 100, 100));
    // After the mesh, a new run starts; the bad triangle's indices stay inside its own vertices.
    EXPECT_EQ(batch.runs()[2].indexCount, 9u);
    for (std::uint32_t index : batch.indices()) {
        EXPECT_LT(index, batch.vertices().size());
    }
    EXPECT_EQ(batch.indices().back(), batch.vertices().size() - 1);
}
