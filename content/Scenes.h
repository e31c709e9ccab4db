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

/// The fonts the screens after the main menu draw with in the default 540x960 window (a match's texts, the
/// end, diamond and ad screens' titles, the popups'), loaded on a background thread once a first start's
/// first frames are drawn (see engine::Font::LoadLaterAheadFrom); none for other sizes or headless.
std::vector<std::pair<engine::FontStyle, int>> LaterScreenFonts(bool headless, int width, int height,
                                                                bool fullscreen);
