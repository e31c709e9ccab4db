#pragma once

#include "game/progression/Picture.h"

#include "engine/core/Prefab.h"

#include <string>

enum class BoardShape { Rectangle, Rounded, Disc, Arch, Hexagon };
enum class HoopDecoration { None, Stars, Sun, Crown, Propeller, Coin, Snowflake, Flames, Cage };

/// How a hoop looks: colours as 0xRRGGBB.
struct HoopStyle {
    unsigned board = 0xFFFFFF;
    /// The frame round the board and the target square on it.
    unsigned frame = 0xE53935;
    unsigned ring = 0xFF6D00;
    unsigned pole = 0x546E7A;
    unsigned net = 0xFFFFFF;
    BoardShape shape = BoardShape::Rectangle;
    HoopDecoration decoration = HoopDecoration::None;
    unsigned decorationColor = 0xFFD600;
    /// Most hoops have a net ("Visual/Net", a cloth); a street hoop may have a bare ring.
    bool hasNet = true;
    /// Board and ring glow as if lit from inside.
    bool glow = false;
};

/// A hoop template: the board, its frame and target, the ring and its bracket, the pole that holds it
/// from above, decorations that may spin, and (for most) a cloth net under "Visual/Net". The template's
/// origin is the ring's centre; its root carries the HoopInfo.
engine::Prefab MakeHoopPrefab(const std::string& name, const HoopStyle& style, PictureRef icon,
                              PictureRef smallIcon);
