/*
 * Turns a city's gold-trophy count and requirement into a label, a fill amount and the position of
 * the marker on the bar.
 */
#include "game/screens/TrophyBar.h"

#include "game/progression/City.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace {
// The marker's x when the bar is empty and when it is full, in the fill's units.
constexpr float MARKER_EMPTY_X = -41.0f;
constexpr float MARKER_FULL_X = 48.5f;
} // namespace

void ShowTrophyBar(const City& city, engine::Text* value, engine::Image* fill) {
    int count = city.GetCurentGoldTrophiesCount();
    int required = city.GetNumGoldTrophiesRequired();
    if (value) {
        value->text = std::to_string(count) + "/" + std::to_string(required);
    }
    if (!fill) {
        return;
    }
    // A requirement of zero shows an empty bar instead of dividing by zero.
    float amount = required > 0 ? static_cast<float>(count) / static_cast<float>(required) : 0.0f;
    fill->fillAmount = amount;
    if (engine::Transform* marker = fill->transform()->Find("Mask/Triangle")) {
        float s = amount < 0.02f ? 0.001f : 1.0f;
        marker->SetLocalScale({s, s, s});
        if (auto* rect = marker->gameObject()->rectTransform()) {
            // The marker moves linearly over a span of 89.5 units: with 1 of 4 trophies, amount is
            // 0.25 and x is -41 + 89.5 * 0.25 = -18.625.
            rect->SetAnchoredPosition({MARKER_EMPTY_X + (MARKER_FULL_X - MARKER_EMPTY_X) * amount, 0.0f});
        }
    }
}
