/*
 * Checks that a Text component hands out the same quads while nothing changes, different ones
 * after a visible change, and that it appends to a mesh already in use. Quads collects the output
 * into an empty mesh, and SameMesh compares two such results exactly.
 */
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

engine::UiMesh Quads(const engine::Text& text) {
    engine::UiMesh mesh;
    text.PopulateMesh(mesh);
    return mesh;
}

bool SameMesh(const engine::UiMesh& a, const engine::UiMesh& b) {
    // The vertex counts must match before the loop, which indexes both meshes by the first one's
    // size.
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) {
        return false;
    }
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        const engine::UiVertex &p = a.vertices[i], &q = b.vertices[i];
        if (p.position != q.position || p.uv != q.uv || !(p.color == q.color)) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(Text, KeptQuadsAreMadeAgainForEveryChangeThatShowsAndAddToWhatTheMeshHolds) {
    TestWorld world;
    uitest::UiScene ui = uitest::MakeUiScene();
    engine::GameObject* label = engine::GameObject::CreateUI("Label", ui.canvas->transform());
    label->rectTransform()->SetSizeDelta({200, 40});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "AB";
    text->fontSize = 20;
    world.Step();
    engine::UiMesh first = Quads(*text);
    ASSERT_EQ(first.vertices.size(), 8u);
    EXPECT_TRUE(SameMesh(Quads(*text), first));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The fields are written directly and no frame is stepped afterwards, so PopulateMesh itself
    // has to notice the change on its next call.
    const Change changes[] = {
        {"the text", [&] { text->text = "ABC"; }},
        {"the colour", [&] { text->color = engine::Color(1, 0, 0, 1); }},
        {"the tint", [&] { text->tint = engine::Color(0.5f, 0.5f, 0.5f, 1); }},
        {"the size", [&] { text->fontSize = 28; }},
        {"the rectangle",
         [&] {
             label->rectTransform()->SetSizeDelta({300, 40});
         }},
    };
    // Changes pile up, and each result is compared with the one just before it. "ABC" stays from
    // the first change on, hence three quads, 12 vertices, at the end.
    engine::UiMesh before = first;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        engine::UiMesh after = Quads(*text);
        EXPECT_FALSE(SameMesh(after, before));
        // Asked again with nothing changed, the same quads.
        EXPECT_TRUE(SameMesh(Quads(*text), after));
        before = after;
    }
    EXPECT_EQ(before.vertices.size(), 12u);

    // Quads go after what the mesh already holds, their indices moved along.
    engine::UiMesh shared;
    // This quad takes four vertices and six indices. The text's 12 vertices bring the total to 16,
    // and its first index lands in slot 6, raised by 4.
    shared.AddQuad({0, 0}, {1, 1}, {0, 0}, {1, 1}, engine::Color::white());
    text->PopulateMesh(shared);
    ASSERT_EQ(shared.vertices.size(), 16u);
    EXPECT_EQ(shared.indices[6], 4 + before.indices[0]);
}
