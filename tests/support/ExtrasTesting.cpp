#include "tests/support/ExtrasTesting.h"
#include "tests/support/TestWorld.h"

#include "app/Program.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoredKeys.h"

#include "engine/core/StoredSettings.h"

namespace ExtrasTesting {

GameplayManager* PrepareMatch(TestWorld& world, int city, int round, Pets pets) {
    GameStateManager* state = GameStateManager::instance;
    if (state) {
        state->SetCurrentPet(pets.playerPet);
        // The AI's pet comes in the round the tournament drew for it; any other round keeps it away.
        int aiRound = pets.aiPet ? round : (round % 3) + 1;
        engine::StoredSettings::SetInt(StoredKeys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND, aiRound);
        engine::StoredSettings::SetInt(StoredKeys::CURRENT_TOURNAMENT_AI_PET_INDEX, 2);
        engine::StoredSettings::Save();
    }
    PlayInCityAndRound(city, round);
    GameplayManager* match = GameplayManager::instance;
    if (match) {
        match->Init();
    }
    world.Step();
    return match;
}

} // namespace ExtrasTesting
