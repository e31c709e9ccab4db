// How long the interface takes per frame for a screen the size of the customisation page: 24 item slots,
// each a rounded panel with an icon, a label and a button, over a backdrop.

#include "engine/core/App.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

#include <benchmark/benchmark.h>

namespace {

// Slots fill 3 columns and 8 rows, 100 units apart across and 60 down: slot 0 is at (-100, 240),
// slot 4 at (0, 180) and slot 23 at (100, -180). The canvas comes back as a bare pointer, so both
// callers make their TestWorld first and keep it for as long as they use the canvas.
engine::Canvas* BuildSlots() {
    uitest::UiScene ui = uitest::MakeUiScene();
    auto rounded = engine::Sprite::RoundedRect(14.0f);
    for (int slot = 0; slot < 24; ++slot) {
        float x = -100.0f + 100.0f * static_cast<float>(slot % 3);
        float y = 240.0f - 60.0f * static_cast<float>(slot / 3);
        engine::GameObject* group =
            uitest::MakeBox("ItemGroup" + std::to_string(slot + 1), ui.canvas->transform(), {x, y}, {90, 54});
        auto* background = group->GetComponent<engine::Image>();
        background->sprite = rounded;
        background->type = engine::Image::Type::Sliced;
        group->AddComponent<engine::Button>();
        uitest::MakeBox("Icon", group->transform(), {0, 6}, {36, 36});
        engine::GameObject* label = engine::GameObject::CreateUI("TextReplace", group->transform());
        label->rectTransform()->SetSizeDelta({86, 20});
        label->rectTransform()->SetAnchoredPosition({0, -16});
        auto* text = label->AddComponent<engine::Text>();
        text->text = "Item " + std::to_string(slot + 1);
        text->fontSize = 14;
        text->alignment = engine::TextAnchor::MiddleCenter;
    }
    return ui.canvas;
}

void PaintSlots(benchmark::State& state) {
    TestWorld world;
    engine::Canvas* canvas = BuildSlots();
    // One step is run before the loop, so the work of the scene's first frame stays out of the
    // timing.
    world.Step();
    engine::UiBatch batch;
    for (auto _ : state) {
        // Without this the batch would grow with each pass; cleared, it holds a single Paint,
        // which is also what the triangles counter reports after the loop.
        batch.Clear();
        canvas->Paint(batch);
        benchmark::DoNotOptimize(batch.triangleCount());
    }
    state.counters["triangles"] = static_cast<double>(batch.triangleCount());
}
BENCHMARK(PaintSlots)->Unit(benchmark::kMicrosecond);

void RaycastSlots(benchmark::State& state) {
    TestWorld world;
    engine::Canvas* canvas = BuildSlots();
    world.Step();
    // This is the position given to slot 23, the last one, so the ray is aimed at a button. The
    // conversion is done once, outside the timed loop.
    engine::Vector2 pixel = canvas->CanvasToScreen({100, -180});
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::EventSystem::Raycast(pixel));
    }
}
BENCHMARK(RaycastSlots)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
