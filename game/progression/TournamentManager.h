#pragma once

#include "engine/core/Component.h"

/// Marks the tournament's place in the scene; the tournament itself lives in the stored game state.
class TournamentManager : public engine::Component {};
