#pragma once

#include "engine/core/Vector3.h"

/// Every value the scene sets on the match: forces, masses, the ragdoll's material and joint limits, the
/// hoop's height and zones, the court and the camera. Each has the reason it has its value. World units:
/// the floor is y = 0, the court runs along x, the camera looks along +z.
namespace SceneValues {

using engine::Vector3;

// The jump.

/// A character weighs this much in all; the jump impulses below are sized for it.
/// Heavy enough that a gust of wind (a force of 200) pushes like a strong breeze, not like a cannon.
inline constexpr float RAGDOLL_TOTAL_MASS = 30.0f;
/// Upward impulse of a jump: from standing it lifts the body about 4.5 units per second, so two quick taps
/// are a hop to about 5 and three or four climb to the ring (measured: 6.8 and 8.2 at five taps a second).
/// The first gust of wind throws with 100 as well: as hard as a jump, but further sideways.
inline constexpr float UPWARD_FORCE = 135.0f;
/// Sideways impulse of a jump: half the upward one, as the game's defaults have it, so a jump leans rather
/// than shoots across the court.
inline constexpr float SIDEWARD_FORCE = 50.0f;

// The ragdoll.

/// Shares of the total mass. A heavy trunk, a big head and light limbs: the body swings from its hips,
/// the limbs flail, and a right jump (at the head) throws the whole body rather than whipping the head.
inline constexpr float PELVIS_SHARE = 0.15f;
inline constexpr float CHEST_SHARE = 0.23f;
inline constexpr float HEAD_SHARE = 0.15f;
inline constexpr float UPPER_ARM_SHARE = 0.04f;
inline constexpr float LOWER_ARM_SHARE = 0.03f;
inline constexpr float UPPER_LEG_SHARE = 0.09f;
inline constexpr float LOWER_LEG_SHARE = 0.075f;
/// Linear drag: a little air keeps long tumbles from drifting forever but leaves falls snappy.
inline constexpr float BODY_DRAG = 0.05f;
/// Angular drag of the trunk and the limbs: enough to stop an endless spin between two jumps, little
/// enough that a jump off centre still sends the body tumbling.
inline constexpr float TRUNK_ANGULAR_DRAG = 2.5f;
inline constexpr float LIMB_ANGULAR_DRAG = 1.2f;
/// The trunk's soft muscle towards upright: a single jump lands on the feet or the seat instead of the
/// head, while a run of quick jumps or a knock from the other character still tumbles the body.
inline constexpr float BALANCE_STRENGTH = 90.0f;
inline constexpr float BALANCE_DAMPING = 6.0f;
/// Spin is capped so a hard hit tumbles the body without blurring it.
inline constexpr float MAX_SPIN = 20.0f;

/// The ragdoll's material: rubbery friction so a body lands and rolls instead of sliding like soap, and a
/// small bounce for the cartoon landing.
inline constexpr float RAGDOLL_FRICTION = 0.55f;
inline constexpr float RAGDOLL_BOUNCINESS = 0.25f;
/// The floor's and walls' material: a touch slippery so a body that lands on its back slides a little.
inline constexpr float COURT_FRICTION = 0.45f;
inline constexpr float COURT_BOUNCINESS = 0.2f;

/// Joint limits, degrees. "Swing" is in the court's plane (what the camera sees), "tilt" towards or away
/// from the camera, "twist" about the bone. Loose in the plane for a floppy, noodly look; tight out of it
/// so the body stays readable from the front.
inline constexpr float SPINE_SWING = 35.0f;
inline constexpr float SPINE_TILT = 20.0f;
inline constexpr float SPINE_TWIST = 15.0f;
inline constexpr float NECK_SWING = 45.0f;
inline constexpr float NECK_TILT = 25.0f;
inline constexpr float NECK_TWIST = 20.0f;
inline constexpr float SHOULDER_SWING = 150.0f;
inline constexpr float SHOULDER_TILT = 60.0f;
inline constexpr float SHOULDER_TWIST = 40.0f;
inline constexpr float ELBOW_SWING = 120.0f;
inline constexpr float ELBOW_TILT = 30.0f;
inline constexpr float HIP_SWING = 75.0f;
inline constexpr float HIP_TILT = 45.0f;
inline constexpr float HIP_TWIST = 20.0f;
inline constexpr float KNEE_SWING = 110.0f;
inline constexpr float KNEE_TILT = 30.0f;
inline constexpr float LIMB_TWIST = 10.0f;

/// Body sizes of the cartoon proportions, from the floor up: short legs, a compact trunk and a head as
/// wide as the shoulders. The trunk fits through the ring with room to spare; the head just does.
inline constexpr float SHOE_HEIGHT = 0.04f;
inline constexpr float LOWER_LEG_LENGTH = 0.44f;
inline constexpr float UPPER_LEG_LENGTH = 0.44f;
inline constexpr float LEG_RADIUS = 0.12f;
inline constexpr float HIP_X = 0.19f;
/// The hip joints sit this far below the pelvis's centre.
inline constexpr float HIP_DROP = 0.08f;
inline constexpr float PELVIS_RADIUS = 0.21f;
inline constexpr float PELVIS_WIDTH = 0.62f;
inline constexpr float CHEST_RADIUS = 0.31f;
inline constexpr float CHEST_LENGTH = 0.84f;
/// The chest's centre sits this far above the pelvis's.
inline constexpr float CHEST_RISE = 0.45f;
inline constexpr float SHOULDER_X = 0.40f;
/// The shoulders sit this far above the chest's centre.
inline constexpr float SHOULDER_RISE = 0.27f;
inline constexpr float UPPER_ARM_LENGTH = 0.44f;
inline constexpr float LOWER_ARM_LENGTH = 0.40f;
inline constexpr float ARM_RADIUS = 0.10f;
inline constexpr float HAND_RADIUS = 0.12f;
inline constexpr float HEAD_RADIUS = 0.42f;
/// The head's centre sits this far above the chest's.
inline constexpr float HEAD_RISE = 0.79f;
/// Arms hang out a little from the body, so the idle pose does not look like a soldier at attention.
inline constexpr float ARM_SPREAD_DEGREES = 12.0f;

/// The idle pose: a slow breath and a small sway, so a character waiting for its first jump is alive.
inline constexpr float IDLE_CYCLES_PER_SECOND = 0.5f;
inline constexpr float IDLE_BREATH_LIFT = 0.025f;
inline constexpr float IDLE_SWAY_DEGREES = 3.0f;
inline constexpr float IDLE_ARM_SWING_DEGREES = 6.0f;
inline constexpr float IDLE_HEAD_NOD_DEGREES = 4.0f;

// Physics layers.

/// The chest of each character: the one body the hoop's zones count, so that a pass through the hoop is a
/// single run through the zones from top to bottom.
inline constexpr int BASKET_BODY_LAYER = 8;
/// Every other part of a character.
inline constexpr int CHARACTER_PART_LAYER = 12;
/// The pets.
inline constexpr int PET_LAYER = 18;
/// The court's sides, which meet the characters only.
inline constexpr int COURT_SIDE_LAYER = 13;

// The court.

/// Where the two characters stand during play: either side of the hoop, far enough apart that they land
/// beside each other, close enough that they bump once they start jumping.
inline const Vector3 PLAYER_POSITION{-2.3f, 0.0f, 0.0f};
inline const Vector3 AI_POSITION{2.3f, 0.0f, 0.0f};
/// The play area ("Bounds"): 8 wide on a usual phone (the AI's rule reads x from -4 to 4), 24 tall so the
/// box's top (12) is the ceiling, and thin in depth so the ragdolls stay in the court's plane.
inline const Vector3 BOUNDS_SCALE{8.0f, 24.0f, 0.65f};
/// The box that keeps the big balls in: as wide as the court and deep enough for a ball.
inline const Vector3 BALL_BOUNDS_SCALE{8.0f, 24.0f, 1.8f};
/// The ceiling that is the floor under reversed gravity, at the top of the play area.
inline constexpr float CEILING_HEIGHT = 12.0f;
/// Seconds of a match and the score that ends it at once: the game's own defaults.
inline constexpr float MATCH_SECONDS = 60.0f;
inline constexpr int MAX_SCORE = 3;
/// The slide-in lasts two seconds and starts eight units off-screen (the game's defaults), which the
/// camera below does not see.
inline constexpr float SLIDE_IN_SPEED = 0.5f;
inline constexpr float OFF_SCREEN_DISTANCE = 8.0f;
/// The AI picks its preferred side this often: beatable, but it wins when the user dawdles.
inline constexpr float AI_DIFFICULTY = 0.8f;

// The hoop.

/// Height of the ring's centre: six units above a standing pelvis (at 1.0), so the climb takes three or
/// four quick jumps, and the top of the hoop stays well under the ceiling.
inline constexpr float HOOP_HEIGHT = 7.0f;
/// The ring: wide enough for the trunk (0.62 across) to drop through without touching, narrow enough that
/// only a lined-up body gets in.
inline constexpr float RING_RADIUS = 1.0f;
inline constexpr float RING_TUBE_RADIUS = 0.07f;
/// The ring's solid collider is this many capsules round the circle.
inline constexpr int RING_SEGMENTS = 16;
/// The three zones (box sizes and centre heights from the ring's centre), inside the ring so only a
/// body that passes through it reaches the middle one. They touch, top to bottom, so a falling chest
/// enters them in order even at full speed (0.2 units per step).
inline const Vector3 ZONE_TOP_SIZE{1.4f, 0.5f, 1.4f};
inline constexpr float ZONE_TOP_Y = 0.45f;
inline const Vector3 ZONE_MIDDLE_SIZE{1.4f, 0.4f, 1.4f};
inline constexpr float ZONE_MIDDLE_Y = 0.0f;
inline const Vector3 ZONE_BOTTOM_SIZE{1.2f, 0.6f, 1.2f};
inline constexpr float ZONE_BOTTOM_Y = -0.5f;
/// The camera sees the ring almost edge-on; the drawn ring and its net lean this many degrees towards it
/// to show the hoop's opening. The solid ring and the zones stay level.
inline constexpr float RING_VISUAL_TILT = 16.0f;
/// The net: a tapering sleeve under the ring.
inline constexpr float NET_LENGTH = 1.35f;
inline constexpr float NET_BOTTOM_RADIUS = 0.62f;
inline constexpr int NET_RINGS = 6;
inline constexpr int NET_SEGMENTS = 16;
/// Soft and light so the bodies push it about, stiff enough lengthwise not to sag to the floor.
inline constexpr float NET_MASS = 0.15f;
inline constexpr float NET_STRETCH = 0.85f;
/// None: a net folds at every knot. With any stiffness the hoop's fast slide-in can flip the net inside
/// out, and a stiff net stays that way, standing up from the ring like an umbrella in the wind.
inline constexpr float NET_BENDING = 0.0f;
inline constexpr float NET_DAMPING = 0.05f;

// The view.

/// The camera is placed by the court's framing: far enough back that everything between the walls, the
/// floor and the ceiling shows below the top bar on any screen shape. The field of view is a portrait
/// lens: narrow enough that the court does not bend at the sides.
inline constexpr float CAMERA_FIELD_OF_VIEW = 42.0f;
/// Looking a little down, so the floor shows in front of the characters and the ring reads as an ellipse.
inline constexpr float CAMERA_PITCH = 6.0f;
/// The box the camera keeps in view: the walls that hold the bodies (at the sides of the play area, x 4
/// on a usual phone; the camera follows the area's width), the floor (0) and the ceiling, and the depth
/// between the front and back walls, with a hair of room for the bodies' skins.
inline const Vector3 VIEW_MIN{-4.15f, -0.15f, -0.9f};
inline const Vector3 VIEW_MAX{4.15f, CEILING_HEIGHT + 0.25f, 0.9f};
/// The share of the screen's height the match's top bar (scores and timer) covers.
inline constexpr float TOP_BAR_SHARE = 0.13f;
/// Each side's colour, as on its score panel in the top bar: its edge marker.
inline constexpr unsigned PLAYER_SIDE_COLOR = 0x3FA9F5;
inline constexpr unsigned AI_SIDE_COLOR = 0xFF4D5E;

// The match extras: modifiers, balls, diamonds, pets and effects.

/// How long each modifier stays on once enabled, seconds, by ModifierType (None, Glove, Wind, Basketball,
/// AntiGravity, MovingHoop). Each is shorter than the 20 s between deployments, so a modifier ends before
/// the next one is announced and a round shows each of its modifiers on its own. The glove and the moving
/// hoop are the mildest and stay longest; the balls need two seconds to come in and one to fade; reversed
/// gravity is the wildest and is kept short so a match does not turn into a ceiling game.
inline constexpr float MODIFIER_RUNNING_TIME[6] = {0.0f, 12.0f, 12.0f, 14.0f, 8.0f, 14.0f};
/// The wind turns every four seconds: long enough to carry a body across the court, short enough that a
/// wind of twelve seconds blows both ways.
inline constexpr float WIND_DIRECTION_CHANGE_TIME = 4.0f;
/// The pause between two leaves, seconds: a steady stream of two to five leaves a second in view.
inline constexpr float LEAF_DELAY_MIN = 0.2f;
inline constexpr float LEAF_DELAY_MAX = 0.5f;
/// A leaf crosses the 16 units of the court and the margins in about two seconds, tumbling as it goes.
inline constexpr float LEAF_SPEED = 8.0f;
inline constexpr float LEAF_ROTATION_SPEED = 220.0f;

/// The big balls: a bit bigger than a head, heavy enough that a character who meets one is shoved aside
/// rather than stopping it, light enough that the floor's kick (a force of 10000 for one step) sends it up
/// about eight units per second.
inline constexpr float BALL_RADIUS = 0.55f;
inline constexpr float BALL_MASS = 20.0f;
/// Bouncy rubber with a grip, so a ball rolls on the floor and springs off the bodies.
inline constexpr float BALL_BOUNCINESS = 0.6f;
inline constexpr float BALL_FRICTION = 0.4f;
/// Air drag keeps the wind's push (2500) from sending the balls through the court like bullets.
inline constexpr float BALL_DRAG = 0.8f;
/// The holders stand just outside the court (which ends at x = 4) and off the camera's view, inside the
/// widened box; the narrowing walls sweep the balls in.
inline constexpr float BALL_HOLDER_X = 5.4f;

/// Diamonds: gems most of a unit across, big enough to see and aim for, small enough to miss.
inline constexpr float DIAMOND_SIZE = 0.8f;
/// Reach of a diamond's trigger, in the gem's units: a little larger than the gem so a near miss counts.
inline constexpr float DIAMOND_TRIGGER_RADIUS = 0.6f;

/// The pets keep the game's own pace: they glide after their owner (a smoothing rate of 2 a second), run
/// to a diamond at 3 units a second, and the AI's pet waits 3 s before running (the user's pet 1 s, set
/// when it starts), so the user's pet usually gets there first.
inline constexpr float PET_FOLLOWING_SPEED = 2.0f;
inline constexpr float PET_ROAMING_SPEED = 3.0f;
inline constexpr float AI_PET_DELAY = 3.0f;
/// The pets' models are built about half a unit long; this makes them a third of a character's height,
/// big enough to read beside their owner on a phone.
inline constexpr float PET_MODEL_SCALE = 1.8f;
/// Reach of a pet's trigger: the pet's body, so it takes a diamond it runs into.
inline constexpr float PET_TRIGGER_RADIUS = 0.5f;

/// Confetti: enough pieces that a blast reads at the hoop on a phone, few enough that the particles cost
/// little; the shower rains for three seconds over the whole court.
inline constexpr int CONFETTI_BLAST_COUNT = 140;
inline constexpr float CONFETTI_SHOWER_RATE = 90.0f;
inline constexpr float CONFETTI_SHOWER_SECONDS = 3.0f;
/// A taken diamond bursts into this many sparkles.
inline constexpr int DIAMOND_BURST_COUNT = 28;

/// The photographers in the crowd: flash sprites spread along the stands behind the back wall, just in
/// front of the nearest row of the crowd and at the height of its heads.
inline constexpr int CAMERA_FLASH_COUNT = 10;
inline constexpr float CAMERA_FLASH_DEPTH = 4.8f;
inline constexpr float CAMERA_FLASH_MIN_Y = 6.9f;
inline constexpr float CAMERA_FLASH_MAX_Y = 8.6f;
inline constexpr float CAMERA_FLASH_HALF_WIDTH = 7.0f;
/// The leader's highlight turns through four frames, two a second.
inline constexpr int HIGHLIGHT_FRAME_COUNT = 4;

} // namespace SceneValues
