#pragma once

#include "engine/render/Font.h"

#include <utility>
#include <vector>

/// Registers the game's scenes: "Boot", which holds what survives scene loads and loads "Main", and "Main".
void RegisterScenes();

/// The fonts the splash and the main menu coming in draw with in a window of this size, as far as they are
/// known beforehand: the default 540x960 window's, headless runs' world texts'; none for other sizes. Loaded
/// ahead at a first start, before any start has remembered its own (see engine::Font::LoadAheadFrom).
std::vector<std::pair<engine::FontStyle, int>> FirstFrameFonts(bool headless, int width, int height,
                                                               bool fullscreen);
