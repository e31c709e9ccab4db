#pragma once

namespace engine {
class Image;
class Text;
} // namespace engine
class City;

/// Shows a city's gold-trophy progress: "count/requirement", the bar's fill, and its marker "Mask/Triangle"
/// riding on the fill's end (hidden while the bar is all but empty).
void ShowTrophyBar(const City& city, engine::Text* value, engine::Image* fill);
