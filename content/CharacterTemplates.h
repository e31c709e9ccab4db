#pragma once

#include "game/progression/Picture.h"

#include "engine/core/Prefab.h"

#include <string>

enum class HairStyle { Short, Afro, Spiky, Ponytail, Bald, Mohawk, Buns, Cap, Curly, Long };

/// How a character looks: colours as 0xRRGGBB.
struct CharacterStyle {
    unsigned skin = 0xF1C27D;
    unsigned jersey = 0x1F5FAF;
    /// Jersey trim and number.
    unsigned trim = 0xFFFFFF;
    unsigned shorts = 0x1B2A49;
    unsigned hair = 0x3B2417;
    HairStyle hairStyle = HairStyle::Short;
    unsigned shoes = 0xF04E37;
    unsigned socks = 0xFFFFFF;
    int number = 1;
    bool headband = false;
    unsigned headbandColor = 0xFFFFFF;
    /// T-shirt sleeves in the jersey's colour instead of bare shoulders.
    bool sleeves = false;
    /// A little bigger or smaller head for variety.
    float headScale = 1.0f;
};

/// A character template: a ragdoll of eleven jointed bodies (pelvis, chest, head, upper and lower arms
/// and legs) dressed in the style, in its idle pose with kinematic bodies and trigger colliders, carrying
/// its PlayerInfo and its idle animation on the root.
engine::Prefab MakeCharacterPrefab(const std::string& name, const CharacterStyle& style, PictureRef icon,
                                   PictureRef smallIcon);
