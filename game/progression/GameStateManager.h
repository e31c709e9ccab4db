#pragma once

#include "game/progression/CityUnlockType.h"
#include "game/progression/Tour.h"
#include "game/progression/Tournament.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

class Pet;

/// Owns every value that survives a restart: the user's name, trophies, diamonds, the settings switches,
/// the chosen items, the unlocks, the tour and the tournament in progress, and two counters. It loads
/// them when it starts (writing the defaults of missing keys back) and writes every change through to
/// the stored settings at once, so a killed game loses nothing.
class GameStateManager : public engine::Component {
public:
    /// Set when the object is created and again when it starts.
    static GameStateManager* instance;

    /// Item counts; they must equal the catalogue's groups and the price tables.
    int numCharacters = 16;
    int numHoops = 12;
    int numTourCharacters = 2;
    int numTourHoops = 2;
    /// Pet entries, entry 0 (no pet) included.
    int numPets = 3;
    /// The user's pet in the scene; it shows the chosen pet.
    engine::Ref<Pet> playerPet;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The tour every load starts from and the first tour of a new player: ten cities of the USA.
    static Tour MakeDefaultTour();

    void FetchAllStoredValues();
    void FetchPlayerInfo();
    void FetchSettingsValues();
    void FetchCurrentTour();
    void FetchCurrentTournament();
    void FetchCharacterUnlockStatuses();
    void FetchHoopUnlockedStatuses();
    void FetchPetUnlockedStatuses();
    void FetchOtherValues();
    /// Makes the default tour the current one; stores nothing.
    void FillTourValuesWithDefault();
    /// Makes a fresh tournament in the current city the current one: three new opponents, no results;
    /// stores nothing.
    void FillTournamentValuesWithDefault();

    const std::string& GetPlayerName() const { return playerName; }
    int GetTrophiesWonBronze() const { return trophiesWonBronze; }
    int GetTrophiesWonSilver() const { return trophiesWonSilver; }
    int GetTrophiesWonGold() const { return trophiesWonGold; }
    int GetCurrentDiamonds() const { return currentDiamonds; }
    int GetNumTournamentsPlayed() const { return numTournamentsPlayed; }
    bool GetSoundsEnabled() const { return soundsEnabled; }
    bool GetMusicEnabled() const { return musicEnabled; }
    bool GetVibrationsEnabled() const { return vibrationsEnabled; }
    bool GetAdsEnabled() const { return adsEnabled; }
    int GetCurrentPlayerSkin() const { return currentPlayerSkin; }
    int GetCurrentHoop() const { return currentHoop; }
    int GetCurrentPet() const { return currentPet; }
    int GetDiamond5xRateCurrentValue() const { return diamond5xRateCurrentValue; }
    bool GetFirstTimeTourFinished() const { return firstTimeTourFinished; }
    /// The live tour; a caller that changes it stores it again with SetCurrentTour.
    Tour& GetCurrentTour() { return currentTour; }
    const Tour& GetCurrentTour() const { return currentTour; }
    /// The live tournament; a caller that changes it stores it again with SetCurrentTournament.
    Tournament& GetCurrentTournament() { return currentTournament; }
    const Tournament& GetCurrentTournament() const { return currentTournament; }
    /// What the last completed city unlocked.
    CityUnlockType GetCityUnlockType() const { return newUnlockType; }
    /// -1 after ResetCityUnlockVariables.
    int GetNewUnlockIndex() const { return newUnlockIndex; }

    const std::vector<bool>& GetCharacterUnlockedStatuses() const { return characterUnlockedStatuses; }
    const std::vector<bool>& GetHoopUnlockedStatuses() const { return hoopUnlockedStatuses; }
    const std::vector<bool>& GetCharacterTourUnlockedStatuses() const {
        return characterTourUnlockedStatuses;
    }
    const std::vector<bool>& GetHoopTourUnlockedStatuses() const { return hoopTourUnlockedStatuses; }
    const std::vector<bool>& GetPetUnlockedStatuses() const { return petUnlockedStatuses; }
    /// False for an index outside the array.
    bool GetCharacterUnlockedStatus(int index) const;
    bool GetHoopUnlockedStatus(int index) const;
    bool GetCharacterTourUnlockedStatus(int index) const;
    bool GetHoopTourUnlockedStatus(int index) const;
    bool GetPetUnlockedStatus(int index) const;

    void SetPlayerName(std::string value) { Store(&GameStateManager::playerName, std::move(value)); }
    void SetTrophiesWonBronze(int value) { Store(&GameStateManager::trophiesWonBronze, value); }
    void SetTrophiesWonSilver(int value) { Store(&GameStateManager::trophiesWonSilver, value); }
    /// Stores the gold count and adds `increment` trophies to the current city; true when that completed
    /// the city (its tour item is then unlocked and the stored tour already names the next city).
    bool SetTrophiesWonGold(int value, int increment);
    void SetCurrentDiamonds(int value) { Store(&GameStateManager::currentDiamonds, value); }
    /// A negative value spends diamonds.
    void AddDiamonds(int value);
    void SetNumTournamentsPlayed(int value) { Store(&GameStateManager::numTournamentsPlayed, value); }
    void SetSoundsEnabled(bool value) { Store(&GameStateManager::soundsEnabled, value); }
    void SetMusicEnabled(bool value) { Store(&GameStateManager::musicEnabled, value); }
    void SetVibrationsEnabled(bool value) { Store(&GameStateManager::vibrationsEnabled, value); }
    void SetAdsEnabled(bool value) { Store(&GameStateManager::adsEnabled, value); }
    void SetCurrentPlayerSkin(int value) { Store(&GameStateManager::currentPlayerSkin, value); }
    void SetCurrentHoop(int value) { Store(&GameStateManager::currentHoop, value); }
    /// Stores the pet and shows it on the user's pet object (hidden for 0, no pet).
    void SetCurrentPet(int value);
    void SetDiamond5xRateCurrentValue(int value) {
        Store(&GameStateManager::diamond5xRateCurrentValue, value);
    }
    /// Runs 1, 2, ... up to the five-times rate, then starts again at 1.
    void IncrementDiamond5xRateCurrentValue();
    void SetFirstTimeTourFinished(bool value) { Store(&GameStateManager::firstTimeTourFinished, value); }
    void SetCurrentTour(Tour value);
    void SetCurrentTournament(Tournament value);
    /// A new tournament in the current city, stored, with a fresh AI pet round and pet.
    void ResetTournament();
    /// The round (1 to 3) in which the AI opponent brings a pet, read afresh from the store.
    int GetPetInRound();
    /// The pet (1 or 2) the AI opponent brings, read afresh from the store.
    int GetIndexForAIPet();

    /// Out-of-range indices change nothing.
    void UnlockCharacter(int index);
    void UnlockHoop(int index);
    void UnlockTourCharacter(int index);
    void UnlockTourHoop(int index);
    /// Records what a completed city unlocked and unlocks it.
    void UnlockTourHoopOrChar(CityUnlockType _newUnlockType, int _newUnlockIndex);
    void ResetCityUnlockVariables();
    /// The tour has been finished and acknowledged; its progress stays.
    void ResetTour();

private:
    /// One stored member: its key, default and check, and the loader that reads it.
    struct StoredValue;
    using Member =
        std::variant<std::string GameStateManager::*, int GameStateManager::*, bool GameStateManager::*>;
    enum class Loader { PlayerInfo, Settings, Tour, CharacterUnlocks, HoopUnlocks, PetUnlocks, Other };
    static const std::vector<StoredValue>& StoredValues();
    static const StoredValue& StoredValueOf(const Member& member);
    /// Reads every stored member of this loader, writing the defaults of missing keys marked so.
    void Load(Loader loader);
    void Load(const StoredValue& value);
    /// Writes the member's key from the member.
    void Write(const StoredValue& value);
    /// Sets the member, writes its key and saves.
    template <class T> void Store(T GameStateManager::*member, T value);

    /// The whole loaded state agrees with itself: the tournament's status, results and wins, and the chosen
    /// items are unlocked. What disagrees is repaired with a warning.
    void CheckLoadedStateWhole();
    void RepairTournament();
    bool IsCharacterPlayable(int index) const;
    bool IsHoopPlayable(int index) const;

    void SetAIPetInfo();
    bool IsAIPetRound(int value) const { return value >= 1 && value <= 3; }
    bool IsAIPetIndex(int value) const { return value >= 1 && value < numPets; }
    /// A damaged pet draw is drawn anew.
    void RedrawAIPetInfo(const std::string& problem);
    bool IsKnownCharacter(int index) const;
    bool IsKnownHoop(int index) const;
    int Diamond5xRate() const;
    void CheckCountsAgainstCatalogue() const;
    void FetchFlags(std::vector<bool>& flags, int count, std::string_view prefix, bool unlockedByDefault,
                    bool firstUnlocked);
    void Unlock(std::vector<bool>& flags, std::string_view prefix, int index);

    std::string playerName;
    int trophiesWonBronze = 0;
    int trophiesWonSilver = 0;
    int trophiesWonGold = 0;
    int currentDiamonds = 0;
    int numTournamentsPlayed = 0;
    bool soundsEnabled = true;
    bool musicEnabled = true;
    bool vibrationsEnabled = true;
    bool adsEnabled = true;
    Tournament currentTournament;
    int currentPlayerSkin = 0;
    int currentHoop = 0;
    int currentPet = 0;
    std::vector<bool> characterUnlockedStatuses;
    std::vector<bool> hoopUnlockedStatuses;
    std::vector<bool> characterTourUnlockedStatuses;
    std::vector<bool> hoopTourUnlockedStatuses;
    std::vector<bool> petUnlockedStatuses;
    int diamond5xRateCurrentValue = 1;
    Tour currentTour;
    bool hasTour = false;
    bool firstTimeTourFinished = false;
    CityUnlockType newUnlockType = CityUnlockType::None;
    int newUnlockIndex = 0;
    int PetInRound = 1;
    int IndexForAIPet = 1;
};
