#pragma once

#include <cstdint>

/// What a tutorial hand points at; only CustomizationScreenButton changes how the hand behaves.
enum class HandType : std::int32_t {
    CustomizationScreenButton = 0,
    TrophiesButton = 1,
    RewardsButton = 2,
    TournamentInfoBackButton = 3,
};
