/*
 * Loads the saved game at start, replaces what is missing or unusable with defaults, and writes
 * later changes back to the store. Single texts, ints and flags go through one table of rows
 * shared by Load, Write and Store; the tour, the tournament and the unlock lists have code of
 * their own. After loading, the parts are checked against each other, since a value can be fine
 * alone and still contradict the rest. Writing a value and saving the store are separate steps:
 * several helpers only write and leave the Save to their caller.
 */
#include "game/progression/GameStateManager.h"
#include "game/extras/Pet.h"
#include "game/progression/GameData.h"
#include "game/progression/GameTuningValues.h"
#include "game/progression/StoredKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/util/MyMath.h"
#include "game/progression/StoredText.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StoredSettings.h"

#include <algorithm>
#include <cstdlib>

using engine::Log;
using engine::StoredSettings;
namespace Keys = StoredKeys;

GameStateManager* GameStateManager::instance = nullptr;

namespace {

constexpr const char* DEFAULT_PLAYER_NAME = "Me";
// The five-times counter's cycle when the tuning values are not there to say.
constexpr int FALLBACK_DIAMOND_5X_RATE = 5;

// Missing and Bad both lead to the default, but in general only Missing gets that default written
// to the store. A value of the wrong type stays there until the game next stores that value. The
// AI pet draw differs: a bad one is deleted and drawn again at once.
enum class Read { Missing, Good, Bad };

const char* Holding(engine::StoredType type) {
    switch (type) {
    case engine::StoredType::Float:
        return "a float";
    case engine::StoredType::String:
        return "text";
    case engine::StoredType::WideInt:
        return "a number wider than an int";
    case engine::StoredType::Int:
        return "an int";
    case engine::StoredType::Missing:
        break;
    }
    return "nothing";
}

// The int under `key`. A key holding another type (a float, text, a number too wide for an int) is
// Bad and warned about; `instead` says what the game uses then.
Read ReadInt(std::string_view key, int& value, std::string_view instead) {
    engine::StoredType type = StoredSettings::TypeOf(key);
    if (type == engine::StoredType::Missing) {
        return Read::Missing;
    }
    if (type != engine::StoredType::Int) {
        Log::Warning("stored " + std::string(key) + " holds " + Holding(type) + " where an int belongs; " +
                     std::string(instead));
        return Read::Bad;
    }
    // Only this path touches `value`. On Missing and Bad it keeps what the caller put there, which
    // shows up in messages such as the one for the AI pet draw.
    value = StoredSettings::GetInt(key);
    return Read::Good;
}

// Works as ReadInt does, for text. An empty stored text counts as Good, so callers that need a
// name test for emptiness themselves.
Read ReadText(std::string_view key, std::string& value, std::string_view instead) {
    engine::StoredType type = StoredSettings::TypeOf(key);
    if (type == engine::StoredType::Missing) {
        return Read::Missing;
    }
    if (type != engine::StoredType::String) {
        Log::Warning("stored " + std::string(key) + " holds " + Holding(type) + " where text belongs; " +
                     std::string(instead));
        return Read::Bad;
    }
    value = StoredSettings::GetString(key);
    return Read::Good;
}

std::string Using(int value) {
    return "using " + std::to_string(value);
}

// Rounds finished under each status: the rounds whose results must be in.
int FinishedRounds(TournamentStatus status) {
    // SemiStarted gives 1: only the quarter-final must have its result, in slot 0. A value outside
    // the enumeration would fall through to 3, so a stored status is checked before it is cast.
    switch (status) {
    case TournamentStatus::NotStarted:
    case TournamentStatus::QuarterStarted:
        return 0;
    case TournamentStatus::QuarterFinished:
    case TournamentStatus::SemiStarted:
        return 1;
    case TournamentStatus::SemiFinished:
    case TournamentStatus::FinalStarted:
        return 2;
    case TournamentStatus::FinalFinished:
    case TournamentStatus::Ended:
        break;
    }
    return 3;
}

// The status at which round `round` (0 to 2) is played again.
TournamentStatus RoundStarted(int round) {
    static constexpr TournamentStatus STARTED[] = {
        TournamentStatus::QuarterStarted, TournamentStatus::SemiStarted, TournamentStatus::FinalStarted};
    // The index is not checked. RepairTournament stays in range because it passes a round below
    // the number of finished rounds, which is 3 at most.
    return STARTED[round];
}

std::string Describe(const Tournament& t) {
    const Tournament::Numbers& r = t.GetWinStatuses();
    return std::string("status ") + TournamentStatusName(t.GetStatus()) + ", results " +
           std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + ", " +
           std::to_string(t.GetNumberOfWins()) + " wins";
}

// One row of the default tour. The name is kept in mixed case because the description shows it
// that way; the city's own name is made from it in upper case.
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
        // Changes only the letters a to z; other characters, accented ones included, pass through
        // as they are.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

void GameStateManager::Awake() {
    instance = this;
}

void GameStateManager::Start() {
    // Set again although Awake did so: once this Start runs, the instance is this object, even if
    // another one's Awake came later.
    instance = this;
    // Comes before the loading because the counts it compares decide how long the unlock lists
    // become.
    CheckCountsAgainstCatalogue();
    FetchAllStoredValues();
    // Has to follow the loading, which is what fills adsEnabled from the store.
    if (adsEnabled && AdsManager::instance) {
        AdsManager::instance->LoadBanner();
    }
}

void GameStateManager::OnDestroy() {
    // Leaves the instance alone when another object has replaced this one.
    if (instance == this) {
        instance = nullptr;
    }
}

Tour GameStateManager::MakeDefaultTour() {
    using M = ModifierType;
    // The last number counts tour characters or tour hoops from 0, without the 1000 of the item
    // indices: Chicago has tour hoop 0 and Boston tour character 0. It is -1 where nothing is
    // unlocked.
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
    // Each city starts with a count of 0, so the tour made here is one on which nothing has been
    // won yet.
    std::vector<City> cities;
    for (const DefaultCity& c : DEFAULT_CITIES) {
        cities.emplace_back(
            UpperCase(c.listedName), std::string("Collect gold trophies to unlock ") + c.listedName + "!",
            c.numGoldTrophiesRequired, c.modifierTypes, c.envType, c.cityUnlockType, c.unlockIndex, 0);
    }
    return Tour("USA", 0, std::move(cities), 0);
}

// Ties one key of the store to one member of the manager. The kind of member pointer held in
// `member` decides whether the row is read and written as text, int or flag, so a row needs no
// type of its own.
struct GameStateManager::StoredValue {
    Loader loader;
    const char* key;
    Member member;
    /// The default of an int or a flag (1 or 0).
    int defaultNumber = 0;
    /// The default of a text.
    const char* defaultText = "";
    /// Why a stored int is one the game never writes (it ends the warning line); empty when it is fine.
    std::string (*check)(const GameStateManager& state, int value) = nullptr;
    /// A missing key gets its default written at load.
    bool writtenAtLoad = true;
};

namespace {

// Returns the complaint and not a yes: empty for 0 and above, otherwise the end of the warning
// line.
std::string IsCount(const GameStateManager&, int value) {
    return value < 0 ? "is below 0" : "";
}

} // namespace

const std::vector<GameStateManager::StoredValue>& GameStateManager::StoredValues() {
    using G = GameStateManager;
    using L = Loader;
    // A new stored text, int or flag needs a row here, because Store looks its member up in this
    // table. The rows for the current character, hoop and pet end in false: a missing choice uses
    // item 0 without writing it. Their checks only ask whether the item exists; whether it is
    // unlocked is tested after all lists are loaded.
    static const std::vector<StoredValue> VALUES = {
        {L::PlayerInfo, Keys::PLAYER_NAME, &G::playerName, 0, DEFAULT_PLAYER_NAME},
        {L::PlayerInfo, Keys::TROPHIES_WON_BRONZE, &G::trophiesWonBronze, 0, "", IsCount},
        {L::PlayerInfo, Keys::TROPHIES_WON_SILVER, &G::trophiesWonSilver, 0, "", IsCount},
        {L::PlayerInfo, Keys::TROPHIES_WON_GOLD, &G::trophiesWonGold, 0, "", IsCount},
        {L::PlayerInfo, Keys::CURRENT_DIAMONDS, &G::currentDiamonds, 0, "", IsCount},
        {L::PlayerInfo, Keys::NUM_TOURNAMENTS_PLAYED, &G::numTournamentsPlayed, 0, "", IsCount},
        {L::Settings, Keys::SOUNDS_ENABLED, &G::soundsEnabled, 1},
        {L::Settings, Keys::MUSIC_ENABLED, &G::musicEnabled, 1},
        {L::Settings, Keys::VIBRATIONS_ENABLED, &G::vibrationsEnabled, 1},
        {L::Settings, Keys::ADS_ENABLED, &G::adsEnabled, 1},
        {L::Tour, Keys::FIRST_TIME_TOUR_FINISHED, &G::firstTimeTourFinished, 0},
        {L::CharacterUnlocks, Keys::CURRENT_PLAYER_SKIN, &G::currentPlayerSkin, 0, "",
         [](const G& state, int value) {
             return state.IsKnownCharacter(value) ? std::string() : std::string("names no character");
         },
         false},
        {L::HoopUnlocks, Keys::CURRENT_HOOP, &G::currentHoop, 0, "",
         [](const G& state, int value) {
             return state.IsKnownHoop(value) ? std::string() : std::string("names no hoop");
         },
         false},
        {L::PetUnlocks, Keys::CURRENT_PET, &G::currentPet, 0, "",
         [](const G& state, int value) {
             return value >= 0 && value < state.numPets ? std::string() : std::string("names no pet");
         },
         false},
        {L::Other, Keys::DIAMOND_5X_RATE_CURRENT_VALUE, &G::diamond5xRateCurrentValue, 1, "",
         [](const G& state, int value) {
             // Left alone, a counter above the rate would never come round to the five-times reward.
             int rate = state.Diamond5xRate();
             return value >= 1 && value <= rate ? std::string() : "lies outside 1 to " + std::to_string(rate);
         }},
    };
    return VALUES;
}

// Finds the row by comparing member pointers. The first match wins, so a member should have one
// row only; with a second one, Store would write just the first key.
const GameStateManager::StoredValue& GameStateManager::StoredValueOf(const Member& member) {
    for (const StoredValue& value : StoredValues()) {
        if (value.member == member) {
            return value;
        }
    }
    // Every Store call names a member of the table; a member without a row is a mistake in this file.
    ENGINE_ASSERT(false, "a stored member without a row in the table");
    // The function returns a reference, so without a matching row there is nothing it could hand
    // back.
    std::abort();
}

void GameStateManager::Load(Loader loader) {
    for (const StoredValue& value : StoredValues()) {
        if (value.loader == loader) {
            Load(value);
        }
    }
}

// Leaves the member with either the stored value or the default. Diamonds stored as -5 are Good by
// type but fail IsCount, so a warning is logged and the member becomes 0. The -5 itself stays in
// the store, because only a missing key is written here.
void GameStateManager::Load(const StoredValue& value) {
    if (auto* text = std::get_if<std::string GameStateManager::*>(&value.member)) {
        std::string stored;
        Read read = ReadText(value.key, stored, std::string("using \"") + value.defaultText + "\"");
        // `text` points to the member pointer inside the variant: one star fetches that pointer,
        // and the arrow with the other star reaches the member of this object.
        this->** text = read == Read::Good ? std::move(stored) : std::string(value.defaultText);
        if (read == Read::Missing && value.writtenAtLoad) {
            Write(value);
        }
        return;
    }
    int stored = value.defaultNumber;
    Read read = ReadInt(value.key, stored, Using(value.defaultNumber));
    // The check runs only on an int that was really stored; a default is taken without being
    // checked.
    if (read == Read::Good && value.check) {
        std::string problem = value.check(*this, stored);
        if (!problem.empty()) {
            Log::Warning("stored " + std::string(value.key) + " " + std::to_string(stored) + " " + problem +
                         "; " + Using(value.defaultNumber));
            stored = value.defaultNumber;
        }
    } else if (read != Read::Good) {
        stored = value.defaultNumber;
    }
    if (auto* number = std::get_if<int GameStateManager::*>(&value.member)) {
        this->** number = stored;
    } else {
        // Only a stored 1 reads as true.
        this->*std::get<bool GameStateManager::*>(value.member) = stored == 1;
    }
    // Must come after the assignment above, since Write takes the number from the member.
    if (read == Read::Missing && value.writtenAtLoad) {
        Write(value);
    }
}

// Writes what the member holds at this moment, so the member must be set first. A flag is written
// as 1 or 0, matching the way Load reads it. Nothing is saved here; Store and the loading code do
// that afterwards.
void GameStateManager::Write(const StoredValue& value) {
    if (auto* text = std::get_if<std::string GameStateManager::*>(&value.member)) {
        StoredSettings::SetString(value.key, this->**text);
    } else if (auto* number = std::get_if<int GameStateManager::*>(&value.member)) {
        StoredSettings::SetInt(value.key, this->**number);
    } else {
        StoredSettings::SetInt(value.key, this->*std::get<bool GameStateManager::*>(value.member) ? 1 : 0);
    }
}

// The way to change one value of the table: member, store and Save in one call. Each call saves,
// so code that changes several things together uses Write and saves once at the end.
template <class T> void GameStateManager::Store(T GameStateManager::*member, T value) {
    this->*member = std::move(value);
    Write(StoredValueOf(member));
    StoredSettings::Save();
}

// The body of Store is defined in this source file, so other files can link only to the types
// instantiated here. They are the three kinds of member that Load and Write handle.
template void GameStateManager::Store(std::string GameStateManager::*, std::string);
template void GameStateManager::Store(int GameStateManager::*, int);
template void GameStateManager::Store(bool GameStateManager::*, bool);

void GameStateManager::FetchAllStoredValues() {
    FetchPlayerInfo();
    FetchSettingsValues();
    // The tour comes before the tournament, because a default tournament takes its name from the
    // tour's current city.
    FetchCurrentTour();
    FetchCurrentTournament();
    FetchCharacterUnlockStatuses();
    FetchHoopUnlockedStatuses();
    FetchPetUnlockedStatuses();
    FetchOtherValues();
    // Waits until everything is loaded: it compares the chosen character, hoop and pet with the
    // unlock lists.
    CheckLoadedStateWhole();
    // The loaders only write the defaults of missing keys; this one Save keeps them.
    StoredSettings::Save();
}

void GameStateManager::FetchPlayerInfo() {
    Load(Loader::PlayerInfo);
}

void GameStateManager::FetchSettingsValues() {
    Load(Loader::Settings);
}

void GameStateManager::FetchCurrentTour() {
    // The default is in place first, so a missing or unusable text needs no further step to leave
    // a playable tour.
    FillTourValuesWithDefault();
    std::string stored;
    Read read = ReadText(Keys::CURRENT_TOUR, stored, "playing the default tour");
    if (read == Read::Good) {
        std::string problem;
        if (!currentTour.SetValuesFromStoredString(stored, &problem)) {
            // The damaged text stays in the store until the tour is next stored; the log shows its start.
            Log::Error("the stored tour cannot be read (" + problem +
                       "); playing the default tour. Stored text: " + StoredText::Excerpt(stored));
            // Starts over from the default, so the result does not depend on how far the failed
            // read got.
            FillTourValuesWithDefault();
        }
    } else if (read == Read::Missing) {
        StoredSettings::SetString(Keys::CURRENT_TOUR, currentTour.GetStoredTourString());
    }
    Load(Loader::Tour);
}

void GameStateManager::FetchCurrentTournament() {
    // Draws a random tournament on each load. Whatever the store holds in usable form replaces its
    // part of the draw, and the rest of the draw remains.
    FillTournamentValuesWithDefault();
    // A copy, because currentTournament is changed piece by piece below while the fallbacks have
    // to stay as drawn.
    const Tournament defaults = currentTournament;

    std::string name;
    switch (ReadText(Keys::CURRENT_TOURNAMENT_NAME, name, "using " + defaults.GetName())) {
    case Read::Good:
        if (name.empty()) {
            Log::Warning("the stored tournament has no name; using " + defaults.GetName());
        } else {
            currentTournament.SetName(std::move(name));
        }
        break;
    case Read::Missing:
        StoredSettings::SetString(Keys::CURRENT_TOURNAMENT_NAME, defaults.GetName());
        break;
    case Read::Bad:
        break;
    }

    // The round key alone tells whether a draw exists, and SetAIPetInfo goes by the same key.
    if (StoredSettings::HasKey(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND)) {
        int round = 0;
        int pet = 0;
        bool read =
            ReadInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND, round, "drawing it again") == Read::Good &&
            ReadInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX, pet, "drawing it again") == Read::Good;
        // Round and pet are accepted only as a pair; if one of them is unusable, both are drawn
        // again. When the round cannot be read, the pet is not read either and appears as 0 in the
        // message.
        if (read && IsAIPetRound(round) && IsAIPetIndex(pet)) {
            PetInRound = round;
            IndexForAIPet = pet;
        } else {
            RedrawAIPetInfo("round " + std::to_string(round) + ", pet " + std::to_string(pet));
        }
    } else {
        SetAIPetInfo();
    }

    // Working copies that start from the defaults. The loop replaces single slots, and the three
    // arrays go back into the tournament together after it.
    Tournament::Names names = defaults.GetNamesOfAI();
    Tournament::Numbers skins = defaults.GetAISkinIndices();
    Tournament::Numbers results = defaults.GetWinStatuses();
    for (int i = 0; i < 3; ++i) {
        auto slot = static_cast<std::size_t>(i);
        std::string nameKey = Keys::Indexed(Keys::CURRENT_TOURNAMENT_AI_NAMES, i);
        std::string storedName;
        switch (ReadText(nameKey, storedName, "the opponent is called " + names[slot])) {
        case Read::Good:
            if (storedName.empty()) {
                Log::Warning("stored " + nameKey + " is empty; the opponent is called " + names[slot]);
            } else {
                names[slot] = std::move(storedName);
            }
            break;
        case Read::Missing:
            StoredSettings::SetString(nameKey, names[slot]);
            break;
        case Read::Bad:
            break;
        }

        std::string skinKey = Keys::Indexed(Keys::CURRENT_TOURNAMENT_AI_SKIN_INDICES, i);
        int skin = 0;
        switch (ReadInt(skinKey, skin, Using(skins[slot]))) {
        case Read::Good:
            // A refused skin leaves the random one in its slot, so the opponent still has a
            // character. The refused number itself stays in the store.
            if (IsKnownCharacter(skin)) {
                skins[slot] = skin;
            } else {
                Log::Warning("stored " + skinKey + " " + std::to_string(skin) + " names no character; " +
                             Using(skins[slot]));
            }
            break;
        case Read::Missing:
            StoredSettings::SetInt(skinKey, skins[slot]);
            break;
        case Read::Bad:
            break;
        }

        std::string resultKey = Keys::Indexed(Keys::CURRENT_TOURNAMENT_WIN_STATUSES, i);
        int result = 0;
        switch (ReadInt(resultKey, result, "the round counts as not played")) {
        case Read::Good:
            // 1 is a won round and 0 a round without a result. -1 is a result too, so the round
            // counts as played, but it adds nothing to the wins.
            if (result >= -1 && result <= 1) {
                results[slot] = result;
            } else {
                Log::Warning("stored " + resultKey + " " + std::to_string(result) +
                             " is no round result; the round counts as not played");
            }
            break;
        case Read::Missing:
            StoredSettings::SetInt(resultKey, results[slot]);
            break;
        case Read::Bad:
            break;
        }
    }
    currentTournament.SetNamesOfAI(names);
    currentTournament.SetAISkinIndices(skins);
    currentTournament.SetWinStatuses(results);

    int wins = 0;
    switch (ReadInt(Keys::CURRENT_TOURNAMENT_NUM_WINS, wins, "using 0")) {
    case Read::Good:
        // This tests the number only by itself. RepairTournament later counts the won results and
        // replaces a number that differs, such as 3 wins beside a single won round.
        if (wins >= 0 && wins <= 3) {
            currentTournament.SetNumberOfWins(wins);
        } else {
            Log::Warning("stored " + std::string(Keys::CURRENT_TOURNAMENT_NUM_WINS) + " " +
                         std::to_string(wins) + " lies outside 0 to 3; using 0");
        }
        break;
    case Read::Missing:
        StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_NUM_WINS, defaults.GetNumberOfWins());
        break;
    case Read::Bad:
        break;
    }

    int status = 0;
    switch (ReadInt(Keys::CURRENT_TOURNAMENT_STATUS, status, "using NotStarted")) {
    case Read::Good:
        // The cast comes after the test, since the code that handles the status expects one of the
        // enumeration's values.
        if (IsTournamentStatus(status)) {
            currentTournament.SetStatus(static_cast<TournamentStatus>(status));
        } else {
            Log::Warning("stored " + std::string(Keys::CURRENT_TOURNAMENT_STATUS) + " " +
                         std::to_string(status) + " is no tournament status; using NotStarted");
        }
        break;
    case Read::Missing:
        StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_STATUS, static_cast<int>(defaults.GetStatus()));
        break;
    case Read::Bad:
        break;
    }
}

void GameStateManager::FetchCharacterUnlockStatuses() {
    // The choice is loaded before the lists below are filled, so whether it is unlocked cannot be
    // tested yet.
    Load(Loader::CharacterUnlocks);
    // Character 0 starts unlocked, which makes it usable as the fallback for a locked choice. Tour
    // characters all start locked.
    FetchFlags(characterUnlockedStatuses, numCharacters, Keys::CHARACTER_UNLOCKED_STATUSES, false, true);
    FetchFlags(characterTourUnlockedStatuses, numTourCharacters, Keys::CHARACTER_TOUR_UNLOCKED_STATUSES,
               false, false);
}

void GameStateManager::FetchHoopUnlockedStatuses() {
    Load(Loader::HoopUnlocks);
    // Same scheme as for the characters: hoop 0 is there from the start, tour hoops are not.
    FetchFlags(hoopUnlockedStatuses, numHoops, Keys::HOOP_UNLOCKED_STATUSES, false, true);
    FetchFlags(hoopTourUnlockedStatuses, numTourHoops, Keys::HOOP_TOUR_UNLOCKED_STATUSES, false, false);
}

void GameStateManager::FetchPetUnlockedStatuses() {
    Load(Loader::PetUnlocks);
    // Every pet is available to the user.
    FetchFlags(petUnlockedStatuses, numPets, Keys::PET_UNLOCKED_STATUSES, true, true);
}

void GameStateManager::FetchOtherValues() {
    Load(Loader::Other);
}

void GameStateManager::FetchFlags(std::vector<bool>& flags, int count, std::string_view prefix,
                                  bool unlockedByDefault, bool firstUnlocked) {
    // With a count of 3, locked by default and the first unlocked, the list starts as true, false,
    // false. If the store holds 0, then 1, then nothing, it ends as true, true, false, and a 0 is
    // written for the third. A count below 0 gives an empty list, and the loop does not run.
    flags.assign(static_cast<std::size_t>(std::max(count, 0)), unlockedByDefault);
    if (!flags.empty() && firstUnlocked) {
        flags[0] = true;
    }
    for (int i = 0; i < count; ++i) {
        auto slot = static_cast<std::size_t>(i);
        std::string key = Keys::Indexed(prefix, i);
        int stored = 0;
        switch (ReadInt(key, stored, flags[slot] ? "it stays unlocked" : "it stays locked")) {
        case Read::Good:
            // A stored 0 never locks what is unlocked by default.
            if (stored == 1) {
                flags[slot] = true;
            }
            break;
        case Read::Missing:
            // Writes the default this slot got above, so item 0 of a list whose first item is free
            // is stored as 1.
            StoredSettings::SetInt(key, flags[slot] ? 1 : 0);
            break;
        case Read::Bad:
            break;
        }
    }
}

void GameStateManager::CheckLoadedStateWhole() {
    RepairTournament();
    // Only the member changes to 0, here and in the two tests below. The store keeps the old
    // choice, so it counts again if the item is unlocked by the next load and no other choice has
    // been stored.
    if (!IsCharacterPlayable(currentPlayerSkin)) {
        Log::Warning("stored " + std::string(Keys::CURRENT_PLAYER_SKIN) + " " +
                     std::to_string(currentPlayerSkin) + " is still locked; playing character 0");
        currentPlayerSkin = 0;
    }
    if (!IsHoopPlayable(currentHoop)) {
        Log::Warning("stored " + std::string(Keys::CURRENT_HOOP) + " " + std::to_string(currentHoop) +
                     " is still locked; playing hoop 0");
        currentHoop = 0;
    }
    if (!GetPetUnlockedStatus(currentPet)) {
        Log::Warning("stored " + std::string(Keys::CURRENT_PET) + " " + std::to_string(currentPet) +
                     " is not available; playing without a pet");
        currentPet = 0;
    }
}

// The status says which rounds have been played. A round it counts as played but without a result is played
// again (the status goes back to that round's start); results of rounds not yet played are cleared; the wins
// are the won results. Nothing is ever counted as won that has no result.
void GameStateManager::RepairTournament() {
    // Kept to find out whether anything changed and to show the state as it was in the warning.
    const Tournament before = currentTournament;
    Tournament::Numbers results = currentTournament.GetWinStatuses();
    TournamentStatus status = currentTournament.GetStatus();
    int finished = FinishedRounds(status);
    // Example: status FinalStarted with results 1, 0, 0 calls for two finished rounds. Round 1 has
    // none, so the status goes back to SemiStarted and only one round counts as finished. The
    // first such gap decides, since later rounds cannot stand without it.
    for (int round = 0; round < finished; ++round) {
        if (results[static_cast<std::size_t>(round)] == 0) {
            status = RoundStarted(round);
            finished = round;
            break;
        }
    }
    int wins = 0;
    for (int round = 0; round < 3; ++round) {
        int& result = results[static_cast<std::size_t>(round)];
        // Clears results from the first unfinished round on. In the example above slots 1 and 2
        // become 0, and the one won result gives 1 win.
        if (round >= finished) {
            result = 0;
        }
        wins += result == 1 ? 1 : 0;
    }
    // A tournament that agrees with itself ends here, without a warning and without being stored
    // again.
    if (status == before.GetStatus() && results == before.GetWinStatuses() &&
        wins == before.GetNumberOfWins()) {
        return;
    }
    currentTournament.SetStatus(status);
    currentTournament.SetWinStatuses(results);
    currentTournament.SetNumberOfWins(wins);
    Log::Warning("the stored tournament disagrees with itself (" + Describe(before) + "); repaired to " +
                 Describe(currentTournament));
    // Stored as one piece, so the next start finds it whole.
    SetCurrentTournament(currentTournament);
}

bool GameStateManager::IsCharacterPlayable(int index) const {
    // 1001 asks for tour character 1, while 15 asks for regular character 15. A negative index
    // goes to the regular list, which answers false.
    return index >= GameData::TOUR_INDEX_BASE
               ? GetCharacterTourUnlockedStatus(index - GameData::TOUR_INDEX_BASE)
               : GetCharacterUnlockedStatus(index);
}

bool GameStateManager::IsHoopPlayable(int index) const {
    return index >= GameData::TOUR_INDEX_BASE ? GetHoopTourUnlockedStatus(index - GameData::TOUR_INDEX_BASE)
                                              : GetHoopUnlockedStatus(index);
}

void GameStateManager::FillTourValuesWithDefault() {
    currentTour = MakeDefaultTour();
    hasTour = true;
}

void GameStateManager::FillTournamentValuesWithDefault() {
    // The slot draw below must stay inside three slots, so Range leaves its upper bound out: the
    // skins come from 0 to 5, 6 to 11 and 12 to 15 and cannot be equal. These bounds are written
    // out here and not taken from the item counts, so a changed catalogue needs them adjusted by
    // hand.
    Tournament::Numbers skins{engine::Random::Range(0, 6), engine::Random::Range(6, 12),
                              engine::Random::Range(12, 16)};
    // Nearly every tournament has one opponent playing as a tour character.
    if (engine::Random::value() > 0.0f) {
        int slot = engine::Random::Range(0, 3);
        // Replaces the skin of one opponent with 1000 or 1001, so at least two tour characters
        // have to exist.
        skins[static_cast<std::size_t>(slot)] = GameData::TOUR_INDEX_BASE + engine::Random::Range(0, 2);
    }
    Tournament::Names names;
    if (GameTuningValues::instance) {
        names = GameTuningValues::instance->GetThreeRandomAINames();
    } else {
        // The tournament is still made, with three empty names. FetchCurrentTournament replaces
        // them with stored names where it finds any.
        Log::Error("GameStateManager: the tuning values have not started; the opponents have no names");
    }
    // Needs currentTour to be filled already. No results, 0 wins and NotStarted agree with each
    // other, so RepairTournament has nothing to change in such a tournament.
    currentTournament = Tournament(currentTour.GetCurrentCity().GetName(), names, skins, {0, 0, 0}, 0,
                                   TournamentStatus::NotStarted);
}

// An index outside the list reads as locked, so callers may pass any int. The four getters below
// work the same way. Tour lists are asked with the index counted from 0, without the 1000.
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

// `value` is the new total, `increment` what the tour gains; neither is derived from the other, so
// going from 7 to 9 takes the arguments 9 and 2. The answer is what the tour's AddGoldTrophy
// reports, and false when there is no tour.
bool GameStateManager::SetTrophiesWonGold(int value, int increment) {
    trophiesWonGold = value;
    // Write and not Store, so that this step does not save: the new total is saved together with
    // the tour that received the same trophies.
    Write(StoredValueOf(&GameStateManager::trophiesWonGold));
    if (!hasTour) {
        StoredSettings::Save();
        return false;
    }
    bool completed = currentTour.AddGoldTrophy(increment);
    SetCurrentTour(currentTour);
    StoredSettings::Save();
    return completed;
}

void GameStateManager::AddDiamonds(int value) {
    // The member is set before the event is logged, so the event carries the new total. A negative
    // `value` has to leave the total at 0 or above, since a stored count below 0 is refused at
    // load and becomes 0.
    currentDiamonds = MyMath::SaturatingAdd(currentDiamonds, value);
    AnalyticsManager::LogCustomEvent("DiamondsChanged", {{"CurrentTotalDiamonds", currentDiamonds}});
    SetCurrentDiamonds(currentDiamonds);
}

void GameStateManager::SetCurrentPet(int value) {
    Store(&GameStateManager::currentPet, value);
    // The choice is stored even when there is no pet object to update. Pet 0 stands for no pet, so
    // it switches the object off.
    if (Pet* pet = playerPet.get()) {
        pet->SetPetIndex(value);
        pet->gameObject()->SetActive(value != 0);
    }
}

// Counts from 1 up to the rate and starts again: with a rate of 5, 4 becomes 5, and 5 becomes 6
// and then 1. Subtracting the rate once is enough because the check at load keeps the counter
// within 1 to the rate.
void GameStateManager::IncrementDiamond5xRateCurrentValue() {
    int rate = Diamond5xRate();
    int next = diamond5xRateCurrentValue + 1;
    if (next >= rate + 1) {
        next -= rate;
    }
    Store(&GameStateManager::diamond5xRateCurrentValue, next);
}

// Takes the tour by value, so SetTrophiesWonGold can pass currentTour itself: the argument is a
// copy that is then moved back. The whole tour is stored as one text, even if only a single count
// changed.
void GameStateManager::SetCurrentTour(Tour value) {
    currentTour = std::move(value);
    hasTour = true;
    StoredSettings::SetString(Keys::CURRENT_TOUR, currentTour.GetStoredTourString());
    StoredSettings::Save();
}

// Stores each part of the tournament under its own key and saves once at the end. The parts are
// not compared here, so the caller has to hand over a status, results and wins that fit together.
// Passing currentTournament itself works, because the argument is a copy.
void GameStateManager::SetCurrentTournament(Tournament value) {
    currentTournament = std::move(value);
    StoredSettings::SetString(Keys::CURRENT_TOURNAMENT_NAME, currentTournament.GetName());
    // Draws only when no draw is stored, so a running tournament keeps its pet each time its
    // progress is stored.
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
    // The call above found the old draw and kept it. With the round key deleted, SetAIPetInfo
    // draws anew for the new tournament.
    StoredSettings::DeleteKey(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
    StoredSettings::DeleteKey(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
    SetAIPetInfo();
    // The new pet draw belongs to the tournament just stored; a killed game keeps both.
    StoredSettings::Save();
}

// Makes a draw only if the store has none. With one present it also leaves PetInRound and
// IndexForAIPet as they are; the two getters below refresh them from the store. Saving is left to
// the callers.
void GameStateManager::SetAIPetInfo() {
    if (StoredSettings::HasKey(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND)) {
        return;
    }
    // Draws round 1 to 3 and pet 1 or 2, because Range leaves its upper bound out and pet 0 means
    // none. Both ranges must satisfy IsAIPetRound and IsAIPetIndex, or a fresh draw would be
    // refused when it is next read.
    PetInRound = engine::Random::Range(1, 4);
    IndexForAIPet = engine::Random::Range(1, 3);
    StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND, PetInRound);
    StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX, IndexForAIPet);
    Log::Message("Setting for a tournament:::: pet in round:::: " + std::to_string(PetInRound) +
                 "   and pet index::::  " + std::to_string(IndexForAIPet));
}

void GameStateManager::RedrawAIPetInfo(const std::string& problem) {
    Log::Warning("the stored AI pet draw (" + problem + ") is not one the game makes; drawing it again");
    // The round key must go, or SetAIPetInfo would take the refused draw for a valid one and
    // return early.
    StoredSettings::DeleteKey(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
    StoredSettings::DeleteKey(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
    SetAIPetInfo();
}

// Reads the store and not just the member, and may write to it. Both halves are tested although
// only the round is returned: they belong to one draw, and a new draw replaces both.
int GameStateManager::GetPetInRound() {
    int round = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
    int pet = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
    if (!IsAIPetRound(round) || !IsAIPetIndex(pet)) {
        RedrawAIPetInfo("round " + std::to_string(round) + ", pet " + std::to_string(pet));
        // Calls come outside the loading, so there is no later Save to rely on.
        StoredSettings::Save();
        return PetInRound;
    }
    PetInRound = round;
    return PetInRound;
}

// Applies the same test to the pair as GetPetInRound. Whichever of the two runs first replaces a
// bad draw, and the other then reads the new one, so round and pet still belong together.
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

// Sets the flag in memory and in the store, so it holds at once and after a restart. An index
// outside the list is ignored and writes no key. The prefix must be the one FetchFlags uses for
// the same list, or the unlock is lost at the next load.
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

// Takes the index counted from 0 among the tour characters. An item index such as 1001 lies
// outside the list and would be ignored.
void GameStateManager::UnlockTourCharacter(int index) {
    Unlock(characterTourUnlockedStatuses, Keys::CHARACTER_TOUR_UNLOCKED_STATUSES, index);
}

void GameStateManager::UnlockTourHoop(int index) {
    Unlock(hoopTourUnlockedStatuses, Keys::HOOP_TOUR_UNLOCKED_STATUSES, index);
}

// Notes the unlock before carrying it out. The note stays until the next call or until
// ResetCityUnlockVariables clears it, and it is made even for None or for an index that unlocks
// nothing.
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
    // Sets only the mark that a tour has been finished; currentTour and its counts are not touched
    // here.
    SetFirstTimeTourFinished(true);
}

// Asks whether the character exists, not whether it is unlocked. The catalogue decides when it is
// there; otherwise the item counts do: with 2 tour characters, 1001 is known and 1002 is not.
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
    // A rate of 0 or below is passed over, because it would leave no valid counter between 1 and
    // the rate.
    if (GameTuningValues::instance && GameTuningValues::instance->GetDiamond5xRate() > 0) {
        return GameTuningValues::instance->GetDiamond5xRate();
    }
    return FALLBACK_DIAMOND_5X_RATE;
}

// Only warns; the unlock lists still get their length from the manager's own counts. If the
// catalogue had 17 characters and the count said 16, index 16 would be known but have no slot,
// read as locked and be replaced by character 0 at load.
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
