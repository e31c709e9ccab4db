#pragma once

/// When each manager starts, lowest first (components without one start at 0, after all of these). The
/// order is the game's start-up sequence: tuning values, then the catalogue, then the stored state that reads
/// both, then the match controller that fits the play area, then what subscribes to it or reads it.
namespace StartOrder {
/// The services object's guard decides before anything else starts whether its object is the one to keep.
constexpr int SERVICES_GUARD = -1000;
constexpr int TUNING_VALUES = -300;
constexpr int CATALOGUE = -200;
constexpr int GAME_STATE = -100;
constexpr int GAMEPLAY_MANAGER = -50;
constexpr int MODIFIERS = -40;
constexpr int MENU_CONTROLLER = -30;
} // namespace StartOrder
