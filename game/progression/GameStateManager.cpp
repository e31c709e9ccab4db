#include "game/progression/GameStateManager.h"
#include "game/extras/Pet.h"
#include "game/progression/GameData.h"
#include "game/progression/GameTuningValues.h"
#include "game/progression/StoredKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StoredSettings.h"

#include <algorithm>

using engine::Log;
using engine::StoredSettings;
namespace Keys = StoredKeys;

GameStateManager* GameStateManager::instance = nullptr;

namespace {

constexpr const char* DEFAULT_PLAYER_NAME = "Me";
// The five-times counter's cycle when the tuning values are not there to say.
constexpr int FALLBACK_DIAMOND_5X_RATE = 5;

bool ReadBool(std::string_view key) {
    return StoredSettings::GetInt(key) == 1;
}

void WriteBool(std::string_view key, bool value) {
    StoredSettings::SetInt(key, value ? 1 : 0);
}

struct DefaultCity {
    const char* listedName;
    int numGoldTrophiesRequired;
    City::ModifierTypes modifierTypes;
    int envType;
    CityUnlockType cityUnlockType;
    int unlockIndex;
};

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

void GameStateManager::Awake() {
    instance = this;
}

void GameStateManager::Start() {
    instance = this;
    CheckCountsAgainstCatalogue();
    FetchAllStoredValues();
    if (adsEnabled && AdsManager::instance) {
        AdsManager::instance->LoadBanner();
    }
}

void GameStateManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

Tour GameStateManager::MakeDefaultTour() {
    using M = ModifierType;
    static const DefaultCity DEFAULT_CITIES[] = {
        {"New York City", 2, {M::MovingHoop, M::None, M::None}, 1, CityUnlockType::None, -1},
        {"Washington DC", 2, {M::MovingHoop, M::AntiGravity, M::None}, 2, CityUnlockType::None, -1},
        {"Atlanta", 3, {M::AntiGravity, M::Basketball, M::None}, 3, CityUnlockType::None, -1},
        {"Chicago", 3, {M::Basketball, M::Glove, M::None}, 4, CityUnlockType::Hoop, 0},
        {"New Orleans", 4, {M::Glove, M::Basketball, M::Wind}, 5, CityUnlockType::None, -1},
        {"Austin", 5, {M::AntiGravity, M::Glove, M::MovingHoop}, 1, CityUnlockType::None, -1},
        {"Las Vegas", 6, {M::Wind, M::Basketball, M::AntiGravity}, 2, CityUnlockType::Hoop, 1},
        {"Miami", 7, {M::AntiGravity, M::Basketball, M::MovingHoop}, 3, CityUnlockType::None, -1},
        {"Boston", 8, {M::MovingHoop, M::Glove, M::Basketball}, 4, CityUnlockType::Character, 0},
        {"Los Angeles", 10, {M::AntiGravity, M::Basketball, M::Glove}, 5, CityUnlockType::Character, 1},
    };
    std::vector<City> cities;
    for (const DefaultCity& c : DEFAULT_CITIES) {
        cities.emplace_back(
            UpperCase(c.listedName), std::string("Collect gold trophies to unlock ") + c.listedName + "!",
            c.numGoldTrophiesRequired, c.modifierTypes, c.envType, c.cityUnlockType, c.unlockIndex, 0);
    }
    return Tour("USA", 0, std::move(cities), 0);
}

void GameStateManager::FetchAllStoredValues() {
    FetchPlayerInfo();
    FetchSettingsValues();
    FetchCurrentTour();
    FetchCurrentTournament();
    FetchCharacterUnlockStatuses();
    FetchHoopUnlockedStatuses();
    FetchPetUnlockedStatuses();
    FetchOtherValues();
    StoredSettings::Save();
}

void GameStateManager::FetchPlayerInfo() {
    if (StoredSettings::HasKey(Keys::PLAYER_NAME)) {
        playerName = StoredSettings::GetString(Keys::PLAYER_NAME);
    } else {
        SetPlayerName(DEFAULT_PLAYER_NAME);
    }
    if (StoredSettings::HasKey(Keys::TROPHIES_WON_BRONZE)) {
        trophiesWonBronze = StoredSettings::GetInt(Keys::TROPHIES_WON_BRONZE);
    } else {
        SetTrophiesWonBronze(0);
    }
    if (StoredSettings::HasKey(Keys::TROPHIES_WON_SILVER)) {
        trophiesWonSilver = StoredSettings::GetInt(Keys::TROPHIES_WON_SILVER);
    } else {
        SetTrophiesWonSilver(0);
    }
    if (StoredSettings::HasKey(Keys::TROPHIES_WON_GOLD)) {
        trophiesWonGold = StoredSettings::GetInt(Keys::TROPHIES_WON_GOLD);
    } else {
        // No tour is loaded yet, so this only stores the count.
        SetTrophiesWonGold(0, 0);
    }
    if (StoredSettings::HasKey(Keys::CURRENT_DIAMONDS)) {
        currentDiamonds = StoredSettings::GetInt(Keys::CURRENT_DIAMONDS);
    } else {
        SetCurrentDiamonds(0);
    }
    if (StoredSettings::HasKey(Keys::NUM_TOURNAMENTS_PLAYED)) {
        numTournamentsPlayed = StoredSettings::GetInt(Keys::NUM_TOURNAMENTS_PLAYED);
    } else {
        SetNumTournamentsPlayed(0);
    }
}

void GameStateManager::FetchSettingsValues() {
    if (StoredSettings::HasKey(Keys::SOUNDS_ENABLED)) {
        soundsEnabled = ReadBool(Keys::SOUNDS_ENABLED);
    } else {
        SetSoundsEnabled(true);
    }
    if (StoredSettings::HasKey(Keys::MUSIC_ENABLED)) {
        musicEnabled = ReadBool(Keys::MUSIC_ENABLED);
    } else {
        SetMusicEnabled(true);
    }
    if (StoredSettings::HasKey(Keys::VIBRATIONS_ENABLED)) {
        vibrationsEnabled = ReadBool(Keys::VIBRATIONS_ENABLED);
    } else {
        SetVibrationsEnabled(true);
    }
    if (StoredSettings::HasKey(Keys::ADS_ENABLED)) {
        adsEnabled = ReadBool(Keys::ADS_ENABLED);
    } else {
        SetAdsEnabled(true);
    }
}

void GameStateManager::FetchCurrentTour() {
    FillTourValuesWithDefault();
    if (StoredSettings::HasKey(Keys::CURRENT_TOUR)) {
        std::string stored = StoredSettings::GetString(Keys::CURRENT_TOUR);
        std::string problem;
        if (!currentTour.SetValuesFromStoredString(stored, &problem)) {
            // The damaged text stays in the store until the tour is next stored, and in this line.
            Log::Error("the stored tour cannot be read (" + problem +
                       "); playing the default tour. Stored text: " + Quoted(stored));
        }
    } else {
        StoredSettings::SetString(Keys::CURRENT_TOUR, currentTour.GetStoredTourString());
    }
    if (StoredSettings::HasKey(Keys::FIRST_TIME_TOUR_FINISHED)) {
        firstTimeTourFinished = ReadBool(Keys::FIRST_TIME_TOUR_FINISHED);
    } else {
        SetFirstTimeTourFinished(false);
    }
}

void GameStateManager::FetchCurrentTournament() {
    FillTournamentValuesWithDefault();
    const Tournament defaults = currentTournament;

    if (StoredSettings::HasKey(Keys::CURRENT_TOURNAMENT_NAME)) {
        std::string name = StoredSettings::GetString(Keys::CURRENT_TOURNAMENT_NAME);
        if (name.empty()) {
            Log::Warning("the stored tournament has no name; using " + defaults.GetName());
        } else {
            currentTournament.SetName(std::move(name));
        }
    } else {
        StoredSettings::SetString(Keys::CURRENT_TOURNAMENT_NAME, defaults.GetName());
    }

    if (StoredSettings::HasKey(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND)) {
        int round = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
        int pet = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
        if (IsAIPetRound(round) && IsAIPetIndex(pet)) {
            PetInRound = round;
            IndexForAIPet = pet;
        } else {
            RedrawAIPetInfo("round " + std::to_string(round) + ", pet " + std::to_string(pet));
        }
    } else {
        SetAIPetInfo();
    }

    Tournament::Names names = defaults.GetNamesOfAI();
    Tournament::Numbers skins = defaults.GetAISkinIndices();
    Tournament::Numbers results = defaults.GetWinStatuses();
    for (int i = 0; i < 3; ++i) {
        auto slot = static_cast<std::size_t>(i);
        std::string nameKey = Keys::Indexed(Keys::CURRENT_TOURNAMENT_AI_NAMES, i);
        if (StoredSettings::HasKey(nameKey)) {
            std::string name = StoredSettings::GetString(nameKey);
            if (name.empty()) {
                Log::Warning("stored " + nameKey + " is empty; the opponent is called " + names[slot]);
            } else {
                names[slot] = std::move(name);
            }
        } else {
            StoredSettings::SetString(nameKey, names[slot]);
        }

        std::string skinKey = Keys::Indexed(Keys::CURRENT_TOURNAMENT_AI_SKIN_INDICES, i);
        if (StoredSettings::HasKey(skinKey)) {
            int skin = StoredSettings::GetInt(skinKey);
            if (IsKnownCharacter(skin)) {
                skins[slot] = skin;
            } else {
                Log::Warning("stored " + skinKey + " " + std::to_string(skin) +
                             " names no character; using " + std::to_string(skins[slot]));
            }
        } else {
            StoredSettings::SetInt(skinKey, skins[slot]);
        }

        std::string resultKey = Keys::Indexed(Keys::CURRENT_TOURNAMENT_WIN_STATUSES, i);
        if (StoredSettings::HasKey(resultKey)) {
            int result = StoredSettings::GetInt(resultKey);
            if (result >= -1 && result <= 1) {
                results[slot] = result;
            } else {
                Log::Warning("stored " + resultKey + " " + std::to_string(result) +
                             " is no round result; the round counts as not played");
            }
        } else {
            StoredSettings::SetInt(resultKey, results[slot]);
        }
    }
    currentTournament.SetNamesOfAI(names);
    currentTournament.SetAISkinIndices(skins);
    currentTournament.SetWinStatuses(results);

    if (StoredSettings::HasKey(Keys::CURRENT_TOURNAMENT_NUM_WINS)) {
        int wins = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_NUM_WINS);
        if (wins >= 0 && wins <= 3) {
            currentTournament.SetNumberOfWins(wins);
        } else {
            Log::Warning("stored " + std::string(Keys::CURRENT_TOURNAMENT_NUM_WINS) + " " +
                         std::to_string(wins) + " lies outside 0 to 3; using 0");
        }
    } else {
        StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_NUM_WINS, defaults.GetNumberOfWins());
    }

    if (StoredSettings::HasKey(Keys::CURRENT_TOURNAMENT_STATUS)) {
        int status = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_STATUS);
        if (IsTournamentStatus(status)) {
            currentTournament.SetStatus(static_cast<TournamentStatus>(status));
        } else {
            Log::Warning("stored " + std::string(Keys::CURRENT_TOURNAMENT_STATUS) + " " +
                         std::to_string(status) + " is no tournament status; using NotStarted");
        }
    } else {
        StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_STATUS, static_cast<int>(defaults.GetStatus()));
    }
}

void GameStateManager::FetchCharacterUnlockStatuses() {
    currentPlayerSkin = 0;
    if (StoredSettings::HasKey(Keys::CURRENT_PLAYER_SKIN)) {
        int skin = StoredSettings::GetInt(Keys::CURRENT_PLAYER_SKIN);
        if (IsKnownCharacter(skin)) {
            currentPlayerSkin = skin;
        } else {
            Log::Warning("stored " + std::string(Keys::CURRENT_PLAYER_SKIN) + " " + std::to_string(skin) +
                         " names no character; playing character 0");
        }
    }
    FetchFlags(characterUnlockedStatuses, numCharacters, Keys::CHARACTER_UNLOCKED_STATUSES, false, true);
    FetchFlags(characterTourUnlockedStatuses, numTourCharacters, Keys::CHARACTER_TOUR_UNLOCKED_STATUSES,
               false, false);
}

void GameStateManager::FetchHoopUnlockedStatuses() {
    currentHoop = 0;
    if (StoredSettings::HasKey(Keys::CURRENT_HOOP)) {
        int hoop = StoredSettings::GetInt(Keys::CURRENT_HOOP);
        if (IsKnownHoop(hoop)) {
            currentHoop = hoop;
        } else {
            Log::Warning("stored " + std::string(Keys::CURRENT_HOOP) + " " + std::to_string(hoop) +
                         " names no hoop; playing hoop 0");
        }
    }
    FetchFlags(hoopUnlockedStatuses, numHoops, Keys::HOOP_UNLOCKED_STATUSES, false, true);
    FetchFlags(hoopTourUnlockedStatuses, numTourHoops, Keys::HOOP_TOUR_UNLOCKED_STATUSES, false, false);
}

void GameStateManager::FetchPetUnlockedStatuses() {
    currentPet = 0;
    if (StoredSettings::HasKey(Keys::CURRENT_PET)) {
        int pet = StoredSettings::GetInt(Keys::CURRENT_PET);
        if (pet >= 0 && pet < numPets) {
            currentPet = pet;
        } else {
            Log::Warning("stored " + std::string(Keys::CURRENT_PET) + " " + std::to_string(pet) +
                         " names no pet; playing without a pet");
        }
    }
    // Every pet is available to the user.
    FetchFlags(petUnlockedStatuses, numPets, Keys::PET_UNLOCKED_STATUSES, true, true);
}

void GameStateManager::FetchOtherValues() {
    if (StoredSettings::HasKey(Keys::DIAMOND_5X_RATE_CURRENT_VALUE)) {
        int value = StoredSettings::GetInt(Keys::DIAMOND_5X_RATE_CURRENT_VALUE);
        if (value >= 1 && value <= Diamond5xRate()) {
            diamond5xRateCurrentValue = value;
        } else {
            // Left alone, a counter above the rate would never come round to the five-times reward.
            Log::Warning("stored " + std::string(Keys::DIAMOND_5X_RATE_CURRENT_VALUE) + " " +
                         std::to_string(value) + " lies outside 1 to " + std::to_string(Diamond5xRate()) +
                         "; using 1");
            diamond5xRateCurrentValue = 1;
        }
    } else {
        SetDiamond5xRateCurrentValue(1);
    }
}

void GameStateManager::FetchFlags(std::vector<bool>& flags, int count, std::string_view prefix,
                                  bool unlockedByDefault, bool firstUnlocked) {
    flags.assign(static_cast<std::size_t>(std::max(count, 0)), unlockedByDefault);
    if (!flags.empty() && firstUnlocked) {
        flags[0] = true;
    }
    for (int i = 0; i < count; ++i) {
        std::string key = Keys::Indexed(prefix, i);
        if (StoredSettings::HasKey(key)) {
            // A stored 0 never locks what is unlocked by default.
            if (StoredSettings::GetInt(key) == 1) {
                flags[static_cast<std::size_t>(i)] = true;
            }
        } else {
            WriteBool(key, flags[static_cast<std::size_t>(i)]);
        }
    }
}

void GameStateManager::FillTourValuesWithDefault() {
    currentTour = MakeDefaultTour();
    hasTour = true;
}

void GameStateManager::FillTournamentValuesWithDefault() {
    Tournament::Numbers skins{engine::Random::Range(0, 6), engine::Random::Range(6, 12),
                              engine::Random::Range(12, 16)};
    // Nearly every tournament has one opponent playing as a tour character.
    if (engine::Random::value() > 0.0f) {
        int slot = engine::Random::Range(0, 3);
        skins[static_cast<std::size_t>(slot)] = GameData::TOUR_INDEX_BASE + engine::Random::Range(0, 2);
    }
    Tournament::Names names;
    if (GameTuningValues::instance) {
        names = GameTuningValues::instance->GetThreeRandomAINames();
    } else {
        Log::Error("GameStateManager: the tuning values have not started; the opponents have no names");
    }
    currentTournament = Tournament(currentTour.GetCurrentCity().GetName(), names, skins, {0, 0, 0}, 0,
                                   TournamentStatus::NotStarted);
}

bool GameStateManager::GetCharacterUnlockedStatus(int index) const {
    return index >= 0 && index < static_cast<int>(characterUnlockedStatuses.size()) &&
           characterUnlockedStatuses[static_cast<std::size_t>(index)];
}

bool GameStateManager::GetHoopUnlockedStatus(int index) const {
    return index >= 0 && index < static_cast<int>(hoopUnlockedStatuses.size()) &&
           hoopUnlockedStatuses[static_cast<std::size_t>(index)];
}

bool GameStateManager::GetCharacterTourUnlockedStatus(int index) const {
    return index >= 0 && index < static_cast<int>(characterTourUnlockedStatuses.size()) &&
           characterTourUnlockedStatuses[static_cast<std::size_t>(index)];
}

bool GameStateManager::GetHoopTourUnlockedStatus(int index) const {
    return index >= 0 && index < static_cast<int>(hoopTourUnlockedStatuses.size()) &&
           hoopTourUnlockedStatuses[static_cast<std::size_t>(index)];
}

bool GameStateManager::GetPetUnlockedStatus(int index) const {
    return index >= 0 && index < static_cast<int>(petUnlockedStatuses.size()) &&
           petUnlockedStatuses[static_cast<std::size_t>(index)];
}

void GameStateManager::SetPlayerName(std::string value) {
    playerName = std::move(value);
    StoredSettings::SetString(Keys::PLAYER_NAME, playerName);
    StoredSettings::Save();
}

void GameStateManager::SetTrophiesWonBronze(int value) {
    trophiesWonBronze = value;
    StoredSettings::SetInt(Keys::TROPHIES_WON_BRONZE, value);
    StoredSettings::Save();
}

void GameStateManager::SetTrophiesWonSilver(int value) {
    trophiesWonSilver = value;
    StoredSettings::SetInt(Keys::TROPHIES_WON_SILVER, value);
    StoredSettings::Save();
}

bool GameStateManager::SetTrophiesWonGold(int value, int increment) {
    trophiesWonGold = value;
    StoredSettings::SetInt(Keys::TROPHIES_WON_GOLD, value);
    if (!hasTour) {
        StoredSettings::Save();
        return false;
    }
    bool completed = currentTour.AddGoldTrophy(increment);
    SetCurrentTour(currentTour);
    StoredSettings::Save();
    return completed;
}

void GameStateManager::SetCurrentDiamonds(int value) {
    currentDiamonds = value;
    StoredSettings::SetInt(Keys::CURRENT_DIAMONDS, value);
    StoredSettings::Save();
}

void GameStateManager::AddDiamonds(int value) {
    currentDiamonds += value;
    AnalyticsManager::LogCustomEvent("DiamondsChanged", {{"CurrentTotalDiamonds", currentDiamonds}});
    SetCurrentDiamonds(currentDiamonds);
}

void GameStateManager::SetNumTournamentsPlayed(int value) {
    numTournamentsPlayed = value;
    StoredSettings::SetInt(Keys::NUM_TOURNAMENTS_PLAYED, value);
    StoredSettings::Save();
}

void GameStateManager::SetSoundsEnabled(bool value) {
    soundsEnabled = value;
    WriteBool(Keys::SOUNDS_ENABLED, value);
    StoredSettings::Save();
}

void GameStateManager::SetMusicEnabled(bool value) {
    musicEnabled = value;
    WriteBool(Keys::MUSIC_ENABLED, value);
    StoredSettings::Save();
}

void GameStateManager::SetVibrationsEnabled(bool value) {
    vibrationsEnabled = value;
    WriteBool(Keys::VIBRATIONS_ENABLED, value);
    StoredSettings::Save();
}

void GameStateManager::SetAdsEnabled(bool value) {
    adsEnabled = value;
    WriteBool(Keys::ADS_ENABLED, value);
    StoredSettings::Save();
}

void GameStateManager::SetCurrentPlayerSkin(int value) {
    currentPlayerSkin = value;
    StoredSettings::SetInt(Keys::CURRENT_PLAYER_SKIN, value);
    StoredSettings::Save();
}

void GameStateManager::SetCurrentHoop(int value) {
    currentHoop = value;
    StoredSettings::SetInt(Keys::CURRENT_HOOP, value);
    StoredSettings::Save();
}

void GameStateManager::SetCurrentPet(int value) {
    currentPet = value;
    StoredSettings::SetInt(Keys::CURRENT_PET, value);
    StoredSettings::Save();
    if (Pet* pet = playerPet.get()) {
        pet->SetPetIndex(value);
        pet->gameObject()->SetActive(value != 0);
    }
}

void GameStateManager::SetDiamond5xRateCurrentValue(int value) {
    diamond5xRateCurrentValue = value;
    StoredSettings::SetInt(Keys::DIAMOND_5X_RATE_CURRENT_VALUE, value);
    StoredSettings::Save();
}

void GameStateManager::IncrementDiamond5xRateCurrentValue() {
    int rate = Diamond5xRate();
    ++diamond5xRateCurrentValue;
    if (diamond5xRateCurrentValue >= rate + 1) {
        diamond5xRateCurrentValue -= rate;
    }
    StoredSettings::SetInt(Keys::DIAMOND_5X_RATE_CURRENT_VALUE, diamond5xRateCurrentValue);
    StoredSettings::Save();
}

void GameStateManager::SetFirstTimeTourFinished(bool value) {
    firstTimeTourFinished = value;
    WriteBool(Keys::FIRST_TIME_TOUR_FINISHED, value);
    StoredSettings::Save();
}

void GameStateManager::SetCurrentTour(Tour value) {
    currentTour = std::move(value);
    hasTour = true;
    StoredSettings::SetString(Keys::CURRENT_TOUR, currentTour.GetStoredTourString());
    StoredSettings::Save();
}

void GameStateManager::SetCurrentTournament(Tournament value) {
    currentTournament = std::move(value);
    StoredSettings::SetString(Keys::CURRENT_TOURNAMENT_NAME, currentTournament.GetName());
    SetAIPetInfo();
    for (int i = 0; i < 3; ++i) {
        StoredSettings::SetString(Keys::Indexed(Keys::CURRENT_TOURNAMENT_AI_NAMES, i),
                                  currentTournament.GetAINameByIndex(i));
        StoredSettings::SetInt(Keys::Indexed(Keys::CURRENT_TOURNAMENT_AI_SKIN_INDICES, i),
                               currentTournament.GetAISkinIndex(i));
        StoredSettings::SetInt(Keys::Indexed(Keys::CURRENT_TOURNAMENT_WIN_STATUSES, i),
                               currentTournament.GetWinStatusByIndex(i));
    }
    StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_NUM_WINS, currentTournament.GetNumberOfWins());
    StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_STATUS, static_cast<int>(currentTournament.GetStatus()));
    StoredSettings::Save();
}

void GameStateManager::ResetTournament() {
    Log::Message("<color=yellow>ResetTournament</color>");
    FillTournamentValuesWithDefault();
    SetCurrentTournament(currentTournament);
    StoredSettings::DeleteKey(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
    StoredSettings::DeleteKey(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
    SetAIPetInfo();
    // The new pet draw belongs to the tournament just stored; a killed game keeps both.
    StoredSettings::Save();
}

void GameStateManager::SetAIPetInfo() {
    if (StoredSettings::HasKey(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND)) {
        return;
    }
    PetInRound = engine::Random::Range(1, 4);
    IndexForAIPet = engine::Random::Range(1, 3);
    StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND, PetInRound);
    StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX, IndexForAIPet);
    Log::Message("Setting for a tournament:::: pet in round:::: " + std::to_string(PetInRound) +
                 "   and pet index::::  " + std::to_string(IndexForAIPet));
}

void GameStateManager::RedrawAIPetInfo(const std::string& problem) {
    Log::Warning("the stored AI pet draw (" + problem + ") is not one the game makes; drawing it again");
    StoredSettings::DeleteKey(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
    StoredSettings::DeleteKey(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
    SetAIPetInfo();
}

int GameStateManager::GetPetInRound() {
    int round = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
    int pet = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
    if (!IsAIPetRound(round) || !IsAIPetIndex(pet)) {
        RedrawAIPetInfo("round " + std::to_string(round) + ", pet " + std::to_string(pet));
        StoredSettings::Save();
        return PetInRound;
    }
    PetInRound = round;
    return PetInRound;
}

int GameStateManager::GetIndexForAIPet() {
    int round = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
    int pet = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
    if (!IsAIPetRound(round) || !IsAIPetIndex(pet)) {
        RedrawAIPetInfo("round " + std::to_string(round) + ", pet " + std::to_string(pet));
        StoredSettings::Save();
        return IndexForAIPet;
    }
    IndexForAIPet = pet;
    return IndexForAIPet;
}

void GameStateManager::Unlock(std::vector<bool>& flags, std::string_view prefix, int index) {
    if (index < 0 || index >= static_cast<int>(flags.size())) {
        return;
    }
    flags[static_cast<std::size_t>(index)] = true;
    StoredSettings::SetInt(Keys::Indexed(prefix, index), 1);
    StoredSettings::Save();
}

void GameStateManager::UnlockCharacter(int index) {
    Unlock(characterUnlockedStatuses, Keys::CHARACTER_UNLOCKED_STATUSES, index);
}

void GameStateManager::UnlockHoop(int index) {
    Unlock(hoopUnlockedStatuses, Keys::HOOP_UNLOCKED_STATUSES, index);
}

void GameStateManager::UnlockTourCharacter(int index) {
    Unlock(characterTourUnlockedStatuses, Keys::CHARACTER_TOUR_UNLOCKED_STATUSES, index);
}

void GameStateManager::UnlockTourHoop(int index) {
    Unlock(hoopTourUnlockedStatuses, Keys::HOOP_TOUR_UNLOCKED_STATUSES, index);
}

void GameStateManager::UnlockTourHoopOrChar(CityUnlockType _newUnlockType, int _newUnlockIndex) {
    newUnlockType = _newUnlockType;
    newUnlockIndex = _newUnlockIndex;
    switch (_newUnlockType) {
    case CityUnlockType::Hoop:
        UnlockTourHoop(_newUnlockIndex);
        break;
    case CityUnlockType::Character:
        UnlockTourCharacter(_newUnlockIndex);
        break;
    case CityUnlockType::None:
        break;
    }
}

void GameStateManager::ResetCityUnlockVariables() {
    newUnlockType = CityUnlockType::None;
    newUnlockIndex = -1;
}

void GameStateManager::ResetTour() {
    SetFirstTimeTourFinished(true);
}

bool GameStateManager::IsKnownCharacter(int index) const {
    if (GameData::instance) {
        return GameData::instance->GetCharacter(index) != nullptr;
    }
    return (index >= 0 && index < numCharacters) ||
           (index >= GameData::TOUR_INDEX_BASE && index < GameData::TOUR_INDEX_BASE + numTourCharacters);
}

bool GameStateManager::IsKnownHoop(int index) const {
    if (GameData::instance) {
        return GameData::instance->GetHoop(index) != nullptr;
    }
    return (index >= 0 && index < numHoops) ||
           (index >= GameData::TOUR_INDEX_BASE && index < GameData::TOUR_INDEX_BASE + numTourHoops);
}

int GameStateManager::Diamond5xRate() const {
    if (GameTuningValues::instance && GameTuningValues::instance->GetDiamond5xRate() > 0) {
        return GameTuningValues::instance->GetDiamond5xRate();
    }
    return FALLBACK_DIAMOND_5X_RATE;
}

void GameStateManager::CheckCountsAgainstCatalogue() const {
    const GameData* data = GameData::instance;
    if (!data) {
        return;
    }
    int characters = data->GetCommonCharactersLength() + data->GetRareCharactersLength() +
                     data->GetLegendaryCharactersLength();
    int hoops = data->GetCommonHoopsLength() + data->GetRareHoopsLength() + data->GetLegendaryHoopsLength();
    if (characters != numCharacters || hoops != numHoops ||
        data->GetTourCharactersLength() != numTourCharacters || data->GetTourHoopsLength() != numTourHoops ||
        data->GetPetsLength() != numPets) {
        Log::Warning("GameStateManager: the item counts differ from the catalogue's (" +
                     std::to_string(characters) + " characters, " + std::to_string(hoops) + " hoops, " +
                     std::to_string(data->GetTourCharactersLength()) + " tour characters, " +
                     std::to_string(data->GetTourHoopsLength()) + " tour hoops, " +
                     std::to_string(data->GetPetsLength()) + " pets)");
    }
}
