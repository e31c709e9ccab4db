// Feeds any text to the rich-text parser and the layout: no crash, no hang, and the runs hold no more
// characters than the text has.
#include "engine/ui/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Fixed metrics, so the layout's own arithmetic is what is exercised.
class MonospaceMeasure : public engine::TextMeasure {
public:
    float Ascent(float size) const override { return size * 0.8f; }
    float Descent(float size) const override { return size * 0.2f; }
    float LineHeight(float size) const override { return size * 1.2f; }
    float Advance(char32_t codePoint, float size) const override {
        return codePoint == ' ' ? size * 0.3f : size * 0.6f;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte picks the settings, the rest is the text.
    std::uint8_t pick = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t characters = 0;
    for (const engine::TextRun& run : engine::ParseRichText(text, engine::Color::white(), 20.0f, pick & 1)) {
        characters += run.text.size();
    }
    if (characters > text.size()) {
        std::abort();
    }
    engine::StripRichText(text);
    engine::TextSettings settings;
    settings.richText = pick & 1;
    settings.wrap = pick & 2;
    settings.truncate = pick & 4;
    settings.bestFit = pick & 8;
    settings.alignment = static_cast<engine::TextAnchor>((pick >> 4) % 9);
    MonospaceMeasure measure;
    engine::Rect rect{-100.0f, -40.0f, 200.0f, 80.0f};
    engine::TextLayoutResult layout = engine::LayoutText(text, settings, rect, measure);
    engine::CaretPosition(layout, static_cast<int>(text.size() / 2), measure, rect, settings.alignment);
    return 0;
}
