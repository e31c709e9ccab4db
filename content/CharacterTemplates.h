#pragma once

#include "game/progression/Picture.h"

#include "engine/core/Prefab.h"

#include <string>

enum class HairStyle { Short, Afro, Spiky, Ponytail, Bald, Mohawk, Buns, Cap, Curly, Long };
/// The body: proportions, and the colliders that follow them.
enum class BodyBuild { Regular, Tall, Round, Broad };
enum class Eyes { Round, Sleepy, Dots, Wide };
enum class Brows { Flat, Angry, Raised, Thick };
enum class Mouth { Open, Smile, Grin, Flat };
enum class Nose { Button, Long, Big };
enum class FacialHair { None, Moustache, Beard, Goatee };
enum class Glasses { None, Round, Shades };
/// What marks out a legendary or tour character.
enum class Flourish { None, Crown, Cape, Glow, CrownAndGlow, Medal };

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
    BodyBuild build = BodyBuild::Regular;
    Eyes eyes = Eyes::Round;
    Brows brows = Brows::Flat;
    Mouth mouth = Mouth::Open;
    Nose nose = Nose::Button;
    FacialHair facialHair = FacialHair::None;
    Glasses glasses = Glasses::None;
    Flourish flourish = Flourish::None;
    /// The flourish's colour (the crown's gold, the cape's cloth, the glow).
    unsigned flourishColor = 0xFFD23F;
};

/// The proportions of a build as factors of the regular body's sizes.
struct BuildShape {
    float legLength = 1.0f;
    float trunkWidth = 1.0f;
    float trunkLength = 1.0f;
    float armLength = 1.0f;
    float limbThickness = 1.0f;
    float head = 1.0f;
};
BuildShape ShapeOf(BodyBuild build);

/// A character template: a ragdoll of eleven jointed bodies (pelvis, chest, head, upper and lower arms
/// and legs) dressed in the style, in its idle pose with kinematic bodies and trigger colliders, carrying
/// its PlayerInfo and its idle animation on the root.
engine::Prefab MakeCharacterPrefab(const std::string& name, const CharacterStyle& style, PictureRef icon,
                                   PictureRef smallIcon);
