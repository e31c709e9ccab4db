/*
 * Fills in the game's economy numbers and the opponents' names, then answers random draws from
 * them. Start publishes the object through the static instance, loads the names and overwrites
 * prices, reward ranges and ad limits, so the getters answer these values only after it has run.
 * The two draw methods change nothing in the object: one picks from allAINames, which loading tops
 * up to at least three entries, the other from the low and high bounds of a trophy.
 */
#include "game/progression/GameTuningValues.h"
#include "game/progression/CSVReader.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

#include <algorithm>

GameTuningValues* GameTuningValues::instance = nullptr;

namespace {

constexpr std::array CHARACTER_PRICES{0,   75,  125,  175,  225,  275,  300,  500,
                                      700, 900, 1100, 1300, 1500, 2500, 3500, 4500};
constexpr std::array HOOP_PRICES{0, 75, 125, 175, 225, 275, 300, 500, 700, 900, 1000, 1675};

// Opponents still need names when the name list is missing or too short.
constexpr std::array STAND_IN_AI_NAMES{"Hoopster", "Bounce Bot", "Flop Rookie"};

} // namespace

void GameTuningValues::Start() {
    instance = this;
    LoadAINames();
    characterPrices.assign(CHARACTER_PRICES.begin(), CHARACTER_PRICES.end());
    hoopPrices.assign(HOOP_PRICES.begin(), HOOP_PRICES.end());
    bronzeLow = 10;
    bronzeHigh = 15;
    silverLow = 20;
    silverHigh = 25;
    goldLow = 35;
    goldHigh = 40;
    diamond5xRate = 5;
    customizationScreenAdReward = 30;
    customizationScreenAdLimit = 3;
    customizationScreenAdCooldown = 1800;
    crossPromoDiamonds = 150;
}

void GameTuningValues::OnDestroy() {
    // The pointer is cleared only while it still names this object; if another one has started
    // since, instance belongs to that one and must survive this destruction.
    if (instance == this) {
        instance = nullptr;
    }
}

void GameTuningValues::LoadAINames() {
    allAINames.clear();
    if (std::optional<std::string> text = engine::Resources::LoadText(AI_NAMES_RESOURCE)) {
        CsvGrid grid = CSVReader::SplitCsvGrid(*text);
        std::size_t lines = grid.height() - 1;
        for (std::size_t y = 0; y < lines; ++y) {
            const std::string* cell = grid.Cell(0, y);
            if (cell && !cell->empty()) {
                allAINames.push_back(*cell);
            }
        }
    }
    if (static_cast<int>(allAINames.size()) < MIN_AI_NAMES) {
        engine::Log::Error("only " + std::to_string(allAINames.size()) + " AI names in " + AI_NAMES_RESOURCE +
                           "; opponents also take stand-in names");
        for (const char* standIn : STAND_IN_AI_NAMES) {
            if (static_cast<int>(allAINames.size()) >= MIN_AI_NAMES) {
                break;
            }
            if (std::find(allAINames.begin(), allAINames.end(), standIn) == allAINames.end()) {
                allAINames.emplace_back(standIn);
            }
        }
    }
}

std::array<std::string, 3> GameTuningValues::GetThreeRandomAINames() const {
    // A copy is drawn from because each drawn entry is removed, so its position can't come up
    // twice; if the names run out, the remaining slots stay empty strings.
    std::vector<std::string> names = allAINames;
    std::array<std::string, 3> chosen;
    for (std::string& name : chosen) {
        if (names.empty()) {
            break;
        }
        auto position = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())));
        name = names[position];
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(position));
    }
    return chosen;
}

int GameTuningValues::GetTrophyDiamonds(int trophyNumber) const {
    switch (trophyNumber) {
    case 1:
        // Range leaves out its upper bound, so the + 1 lets bronzeHigh itself come up: 10 to 15
        // diamonds.
        return engine::Random::Range(bronzeLow, bronzeHigh + 1);
    case 2:
        return engine::Random::Range(silverLow, silverHigh + 1);
    case 3:
        return engine::Random::Range(goldLow, goldHigh + 1);
    default:
        return 0;
    }
}
