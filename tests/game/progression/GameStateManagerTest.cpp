/*
 * Runs the game state against a settings store of each test's own and checks both what its getters
 * answer and what lies in the store. The fixture starts the services once, then the progression
 * objects, and can restart the latter over the reopened store. A test can thus write a value,
 * restart, and see how it is read back, which is why stored values are put in place before the
 * start that should read them. Covered are fresh defaults, unlocks, tour and tournament progress,
 * and the repair of damaged, wrongly typed or contradictory values.
 */
#include "content/ProgressionObjects.h"
#include "game/extras/Pet.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/progression/StoredKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

using engine::StoredSettings;
namespace Keys = StoredKeys;

namespace {

// Only the beginning of the stored tour text, up to the first city's name. The third field is the
// city count, 10.
constexpr const char* DEFAULT_TOUR_START = "USA:0:10:NEW YORK CITY#";

// The Main scene's progression objects on a store of the test's own, with the services object beside them.
class GameStateTest : public ::testing::Test {
protected:
    explicit GameStateTest(std::uint64_t seed = 1) : world(seed) {}

    // Builds the progression objects and steps the world once so that they read the store. The
    // services are created only on the first call: a restart leaves them alone, so AdsManager and
    // AnalyticsManager keep their state from one start to the next.
    GameStateManager& Start() {
        if (!services) {
            // As in the game, the services have started before the scene that holds the progress.
            services = engine::GameObject::Create("Services");
            services->AddComponent<AnalyticsManager>();
            services->AddComponent<AdsManager>();
            world.Step();
        }
        {
            engine::ConstructionScope build;
            objects = AddProgressionObjects();
        }
        world.Step();
        return *objects.gameState;
    }

    // As a restart of the game: the objects go, the store is closed and opened again, the objects return.
    GameStateManager& Restart() {
        // The pointers are still null when a test calls Restart without a Start before it, as the
        // damaged-value test does for its first case; the check below lets that pass as a plain
        // first start.
        for (engine::Component* c : {static_cast<engine::Component*>(objects.tuningValues),
                                     static_cast<engine::Component*>(objects.catalogue),
                                     static_cast<engine::Component*>(objects.gameState)}) {
            if (c) {
                engine::Destroy(c->gameObject());
            }
        }
        // The step lets the destruction finish. The old state must have cleared the static
        // instance before a new one is built, or the tests could reach the old object through it.
        world.Step();
        EXPECT_EQ(GameStateManager::instance, nullptr);
        world.ReopenStore();
        return Start();
    }

    // Gives the key of one element of a stored list: the prefix "characterUnlockedStatuses" with
    // index 3 becomes "characterUnlockedStatuses_3".
    static std::string Key(const char* prefix, int index) { return Keys::Indexed(prefix, index); }

    TestWorld world;
    ProgressionObjects objects;
    engine::GameObject* services = nullptr;
};

// Both ends count as inside, so the range 1 to 3 accepts 1, 2 and 3.
bool IsInRange(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

TEST_F(GameStateTest, AFreshInstallWritesEveryDefaultButTheChosenItems) {
    GameStateManager& state = Start();

    const struct {
        std::string key;
        int value;
    } ints[] = {
        {Keys::TROPHIES_WON_BRONZE, 0},
        {Keys::TROPHIES_WON_SILVER, 0},
        {Keys::TROPHIES_WON_GOLD, 0},
        {Keys::CURRENT_DIAMONDS, 0},
        {Keys::NUM_TOURNAMENTS_PLAYED, 0},
        {Keys::SOUNDS_ENABLED, 1},
        {Keys::MUSIC_ENABLED, 1},
        {Keys::VIBRATIONS_ENABLED, 1},
        {Keys::ADS_ENABLED, 1},
        {Keys::FIRST_TIME_TOUR_FINISHED, 0},
        {Keys::CURRENT_TOURNAMENT_NUM_WINS, 0},
        {Keys::CURRENT_TOURNAMENT_STATUS, 0},
        {Keys::DIAMOND_5X_RATE_CURRENT_VALUE, 1},
    };
    // The fallback -100 is none of the expected values, so a key that is absent cannot pass for a
    // stored 0.
    for (const auto& c : ints) {
        EXPECT_TRUE(StoredSettings::HasKey(c.key)) << c.key;
        EXPECT_EQ(StoredSettings::GetInt(c.key, -100), c.value) << c.key;
    }
    const struct {
        const char* prefix;
        int count;
        int firstValue;
        int otherValue;
    } flags[] = {
        {Keys::CHARACTER_UNLOCKED_STATUSES, 16, 1, 0},
        {Keys::HOOP_UNLOCKED_STATUSES, 12, 1, 0},
        {Keys::CHARACTER_TOUR_UNLOCKED_STATUSES, 2, 0, 0},
        {Keys::HOOP_TOUR_UNLOCKED_STATUSES, 2, 0, 0},
        {Keys::PET_UNLOCKED_STATUSES, 3, 1, 1},
    };
    // Index 0 is checked against firstValue and the rest against otherValue: character 0 is stored
    // as 1 and characters 1 to 15 as 0. Both values are 1 for the pets, which are all unlocked
    // from the beginning. The key one past the end must be absent, which catches a list written
    // too long.
    for (const auto& f : flags) {
        for (int i = 0; i < f.count; ++i) {
            EXPECT_EQ(StoredSettings::GetInt(Key(f.prefix, i), -100), i == 0 ? f.firstValue : f.otherValue)
                << Key(f.prefix, i);
        }
        EXPECT_FALSE(StoredSettings::HasKey(Key(f.prefix, f.count)));
    }
    EXPECT_EQ(StoredSettings::GetString(Keys::PLAYER_NAME), "Me");
    EXPECT_EQ(StoredSettings::GetString(Keys::CURRENT_TOUR),
              GameStateManager::MakeDefaultTour().GetStoredTourString());
    EXPECT_EQ(StoredSettings::GetString(Keys::CURRENT_TOURNAMENT_NAME), "NEW YORK CITY");

    std::set<std::string> aiNames;
    const std::vector<std::string>& allNames = GameTuningValues::instance->allAINames;
    int tourOpponents = 0;
    for (int i = 0; i < 3; ++i) {
        std::string name = StoredSettings::GetString(Key(Keys::CURRENT_TOURNAMENT_AI_NAMES, i));
        EXPECT_NE(std::find(allNames.begin(), allNames.end(), name), allNames.end()) << name;
        aiNames.insert(name);
        int skin = StoredSettings::GetInt(Key(Keys::CURRENT_TOURNAMENT_AI_SKIN_INDICES, i), -100);
        // A regular opponent comes from the group of its round: skins 0-5 in the first, 6-11 in
        // the second, 12-15 in the last, whose group has only four. Any round may hold the tour
        // character instead, with skin 1000 or 1001, so those are counted rather than tied to a
        // slot.
        if (skin >= 1000) {
            EXPECT_LE(skin, 1001);
            ++tourOpponents;
        } else {
            EXPECT_TRUE(IsInRange(skin, 6 * i, i == 2 ? 15 : 6 * i + 5))
                << "round " << i + 1 << " skin " << skin;
        }
        EXPECT_EQ(StoredSettings::GetInt(Key(Keys::CURRENT_TOURNAMENT_WIN_STATUSES, i), -100), 0);
    }
    // Three different names in the set mean that no opponent name was drawn twice for one
    // tournament.
    EXPECT_EQ(aiNames.size(), 3u);
    EXPECT_EQ(tourOpponents, 1);
    int petRound = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND);
    int petIndex = StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX);
    // The pet's round counts from 1, unlike the zero-based lists above. Pet index 0 is never
    // drawn, because it stands for having no pet.
    EXPECT_TRUE(IsInRange(petRound, 1, 3));
    EXPECT_TRUE(IsInRange(petIndex, 1, 2));
    EXPECT_TRUE(
        world.log().Contains("Setting for a tournament:::: pet in round:::: " + std::to_string(petRound) +
                             "   and pet index::::  " + std::to_string(petIndex)));

    // These keys stay out of the store until something sets them, yet the getters below already
    // answer 0 for the skin and the pet. A default returned by a getter is therefore no proof that
    // its key exists.
    for (const char* absent : {Keys::CURRENT_PLAYER_SKIN, Keys::CURRENT_HOOP, Keys::CURRENT_PET,
                               Keys::TAP_LEFT_RIGHT_NUMBER, Keys::CUSTOMIZATION_TUTORIAL_STATUS}) {
        EXPECT_FALSE(StoredSettings::HasKey(absent)) << absent;
    }
    EXPECT_EQ(state.GetCurrentPlayerSkin(), 0);
    EXPECT_EQ(state.GetCurrentPet(), 0);
    EXPECT_EQ(state.GetCityUnlockType(), CityUnlockType::None);
    EXPECT_EQ(state.GetNewUnlockIndex(), 0);
    EXPECT_EQ(AdsManager::instance->GetBannerLoadRequests(), 1);
}

TEST_F(GameStateTest, TheDefaultTournamentDrawsATourOpponentUnlessTheDrawIsExactlyZero) {
    // Skins 3, 9, 14; then the draw 0 keeps every opponent a regular character.
    engine::Random::ScriptValues({0.5f, 0.5f, 0.5f, 0.0f});
    // The draw 0.5 lands halfway through each round's group: 0 + 3 of 6, 6 + 3 of 6 and 12 + 2 of
    // 4. The values have to be scripted before the start, since the default tournament is drawn
    // during it.
    Start();
    EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetAISkinIndices(),
              (Tournament::Numbers{3, 9, 14}));

    // Skins 0, 11, 12; a draw above 0 puts tour character 1 into slot 2.
    engine::Random::ScriptValues({0.0f, 0.99f, 0.0f, 0.5f, 0.7f, 0.9f});
    // Scaled by the group sizes and cut to whole numbers, 0.99 of 6 gives 5 and so skin 6 + 5 =
    // 11. The draw 0.5 is above 0, so the last two values pick the tour character and its slot,
    // and 1001 replaces the 12 drawn for the last round.
    GameStateManager::instance->FillTournamentValuesWithDefault();
    EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetAISkinIndices(),
              (Tournament::Numbers{0, 11, 1001}));
}

TEST_F(GameStateTest, AStoredZeroNeverLocksWhatIsUnlockedByDefault) {
    // The values are written before Start, so it finds existing keys rather than a fresh install.
    // Character 0, hoop 0 and the pets must come out unlocked whatever is stored, while the other
    // characters follow their stored flag, for which only 1 counts: the 2 at character 3 leaves it
    // locked.
    StoredSettings::SetInt(Key(Keys::CHARACTER_UNLOCKED_STATUSES, 0), 0);
    StoredSettings::SetInt(Key(Keys::HOOP_UNLOCKED_STATUSES, 0), 0);
    StoredSettings::SetInt(Key(Keys::PET_UNLOCKED_STATUSES, 2), 0);
    StoredSettings::SetInt(Key(Keys::CHARACTER_UNLOCKED_STATUSES, 3), 2);
    StoredSettings::SetInt(Key(Keys::CHARACTER_UNLOCKED_STATUSES, 4), 1);
    GameStateManager& state = Start();
    EXPECT_TRUE(state.GetCharacterUnlockedStatus(0));
    EXPECT_TRUE(state.GetHoopUnlockedStatus(0));
    EXPECT_TRUE(state.GetPetUnlockedStatus(2));
    EXPECT_FALSE(state.GetCharacterUnlockedStatus(3)) << "only a stored 1 unlocks";
    EXPECT_TRUE(state.GetCharacterUnlockedStatus(4));
}

TEST_F(GameStateTest, UnlocksOutsideTheirRangeChangeAndWriteNothing) {
    GameStateManager& state = Start();
    // Both sides of the ranges are tried: 16, 12 and 2 are the first indices past the characters,
    // hoops and tour characters, and -1 lies just below. A rejected unlock must leave no key
    // behind, as a stray one would stay in the store.
    state.UnlockCharacter(16);
    state.UnlockCharacter(-1);
    state.UnlockHoop(12);
    state.UnlockTourCharacter(2);
    state.UnlockTourHoop(-1);
    EXPECT_FALSE(StoredSettings::HasKey(Key(Keys::CHARACTER_UNLOCKED_STATUSES, 16)));
    EXPECT_FALSE(StoredSettings::HasKey(Key(Keys::CHARACTER_UNLOCKED_STATUSES, -1)));
    EXPECT_FALSE(StoredSettings::HasKey(Key(Keys::HOOP_UNLOCKED_STATUSES, 12)));
    EXPECT_FALSE(StoredSettings::HasKey(Key(Keys::CHARACTER_TOUR_UNLOCKED_STATUSES, 2)));
    EXPECT_FALSE(StoredSettings::HasKey(Key(Keys::HOOP_TOUR_UNLOCKED_STATUSES, -1)));
    // Exactly one unlocked character remains, number 0 from the defaults, so none of the rejected
    // calls changed a neighbouring entry.
    EXPECT_EQ(std::count(state.GetCharacterUnlockedStatuses().begin(),
                         state.GetCharacterUnlockedStatuses().end(), true),
              1);
    EXPECT_FALSE(state.GetCharacterUnlockedStatus(16));
    EXPECT_FALSE(state.GetHoopTourUnlockedStatus(-1));

    // The last valid indices do go through, which shows that the range check does not stop one too
    // early.
    state.UnlockCharacter(15);
    state.UnlockTourHoop(1);
    EXPECT_EQ(StoredSettings::GetInt(Key(Keys::CHARACTER_UNLOCKED_STATUSES, 15)), 1);
    EXPECT_EQ(StoredSettings::GetInt(Key(Keys::HOOP_TOUR_UNLOCKED_STATUSES, 1)), 1);
    EXPECT_TRUE(state.GetHoopTourUnlockedStatus(1));
}

TEST_F(GameStateTest, TheFiveTimesCounterRunsRoundFromOneToFive) {
    GameStateManager& state = Start();
    std::vector<int> seen;
    // A fresh store holds 1, so the first increment gives 2 and the fifth goes from 5 back to 1,
    // never through 0 or 6. Ten steps make two full rounds, and the store is compared after each
    // one.
    for (int i = 0; i < 10; ++i) {
        state.IncrementDiamond5xRateCurrentValue();
        seen.push_back(state.GetDiamond5xRateCurrentValue());
        EXPECT_EQ(StoredSettings::GetInt(Keys::DIAMOND_5X_RATE_CURRENT_VALUE), seen.back());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 1, 2, 3, 4, 5, 1}));
}

TEST_F(GameStateTest, SpendingDiamondsLogsAndStoresTheNewTotal) {
    GameStateManager& state = Start();
    state.SetCurrentDiamonds(100);
    // Spending is an addition of a negative amount: 100 - 75 leaves 25. The event carries the new
    // total, not the amount spent.
    state.AddDiamonds(-75);
    EXPECT_EQ(state.GetCurrentDiamonds(), 25);
    EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_DIAMONDS), 25);
    EXPECT_EQ(AnalyticsManager::instance->lastEventLogged, "DiamondsChanged");
    EXPECT_EQ(AnalyticsManager::instance->lastEventData,
              (AnalyticsEventData{{"CurrentTotalDiamonds", AnalyticsValue(25)}}));
    EXPECT_TRUE(world.log().Contains("DiamondsChanged CurrentTotalDiamonds=25"));
}

TEST_F(GameStateTest, GoldTrophiesCompleteCitiesUnlockTheirItemsAndStoreTheNextCity) {
    GameStateManager& state = Start();
    int gold = 0;
    // Raises the running total before passing it on together with an increment of 1, and answers
    // whether that trophy completed a city. The local count has to stay in step with the state,
    // because the setter takes the total as well as the increment.
    auto winGold = [&] { return state.SetTrophiesWonGold(++gold, 1); };

    EXPECT_FALSE(winGold());
    EXPECT_EQ(state.GetCurrentTour().GetCurrentCity().GetCurentGoldTrophiesCount(), 1);
    EXPECT_TRUE(winGold()) << "two gold trophies complete NEW YORK CITY";
    // The tour moves on within the same call that completes the city, so the current city is
    // already the next one here.
    EXPECT_EQ(state.GetCurrentTour().GetCurrentCity().GetName(), "WASHINGTON DC");
    EXPECT_EQ(AnalyticsManager::instance->lastEventLogged, "CityCompleted");
    EXPECT_EQ(AnalyticsManager::instance->lastEventData,
              (AnalyticsEventData{{"CityNumberReached", AnalyticsValue(1)}}));
    // The stored text is parsed into a separate Tour, so these checks see what a restart would
    // read and not what the running state holds.
    Tour stored;
    ASSERT_TRUE(stored.SetValuesFromStoredString(StoredSettings::GetString(Keys::CURRENT_TOUR)));
    EXPECT_EQ(stored.GetCurrentCity().GetName(), "WASHINGTON DC")
        << "the stored tour already names the next city";
    EXPECT_EQ(stored.GetCityAtIndex(0).GetCurentGoldTrophiesCount(), 2);
    EXPECT_EQ(StoredSettings::GetInt(Keys::TROPHIES_WON_GOLD), 2);
    EXPECT_EQ(state.GetCityUnlockType(), CityUnlockType::None);
    EXPECT_EQ(state.GetCurrentTournament().GetName(), "NEW YORK CITY")
        << "a tournament keeps the city it began in";

    // Washington DC (2) and Atlanta (3), then Chicago's third trophy unlocks tour hoop 0.
    for (int i = 0; i < 8; ++i) {
        // The eight trophies are numbers 3 to 10. Washington DC takes 3 and 4, Atlanta 5 to 7 and
        // Chicago 8 to 10, so the completing ones are at i = 1, 4 and 7.
        EXPECT_EQ(winGold(), i == 1 || i == 4 || i == 7) << "trophy " << gold;
    }
    // Four cities are complete, indices 0 to 3, which leaves index 4 as the current one.
    EXPECT_EQ(state.GetCurrentTour().GetCurrentCityIndex(), 4);
    EXPECT_EQ(state.GetCityUnlockType(), CityUnlockType::Hoop);
    EXPECT_EQ(state.GetNewUnlockIndex(), 0);
    EXPECT_TRUE(state.GetHoopTourUnlockedStatus(0));
    EXPECT_EQ(StoredSettings::GetInt(Key(Keys::HOOP_TOUR_UNLOCKED_STATUSES, 0)), 1);
    state.ResetCityUnlockVariables();
    // After the reset the index is -1 because 0 is a real item, as the tour hoop just unlocked
    // shows.
    EXPECT_EQ(state.GetNewUnlockIndex(), -1);

    // Only a new tournament takes over the name of the city the tour has reached; the one under
    // way kept NEW YORK CITY through four completed cities.
    state.ResetTournament();
    EXPECT_EQ(StoredSettings::GetString(Keys::CURRENT_TOURNAMENT_NAME), "NEW ORLEANS");

    // The rest of the tour: 50 gold trophies in all.
    while (gold < 50) {
        winGold();
    }
    EXPECT_TRUE(state.GetCurrentTour().IsTourCompleted());
    // The unlock variables describe only the latest unlock, here tour character 1. The items
    // unlocked on the way have to be looked up through their own flags, as the next lines do.
    EXPECT_EQ(state.GetCityUnlockType(), CityUnlockType::Character);
    EXPECT_EQ(state.GetNewUnlockIndex(), 1);
    EXPECT_TRUE(state.GetCharacterTourUnlockedStatus(0));
    EXPECT_TRUE(state.GetCharacterTourUnlockedStatus(1));
    EXPECT_TRUE(state.GetHoopTourUnlockedStatus(1));
    EXPECT_FALSE(winGold()) << "a complete tour takes no more city trophies";
    // The trophy total and the tour are counted apart: the 51st trophy is still added to the total
    // although no city can take it.
    EXPECT_EQ(StoredSettings::GetInt(Keys::TROPHIES_WON_GOLD), 51);
    EXPECT_TRUE(StoredSettings::GetString(Keys::CURRENT_TOUR).ends_with(":10"));
    // With every city complete there is no next one to name the tournament after, so it takes the
    // last city's name.
    state.ResetTournament();
    EXPECT_EQ(state.GetCurrentTournament().GetName(), "LOS ANGELES");
}

TEST_F(GameStateTest, ResetTournamentStoresAFreshTournamentAndAFreshPetDraw) {
    GameStateManager& state = Start();
    Tournament& tournament = state.GetCurrentTournament();
    // A round is a GameStarted followed by a CurrentGameFinished, in that order. Three won rounds
    // lead from the quarter-final to the finished final with three wins.
    for (int round = 0; round < 3; ++round) {
        tournament.GameStarted();
        tournament.CurrentGameFinished(true);
    }
    state.SetCurrentTournament(tournament);
    EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_STATUS),
              static_cast<int>(TournamentStatus::FinalFinished));
    EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_NUM_WINS), 3);

    state.ResetTournament();
    EXPECT_TRUE(world.log().Contains("<color=yellow>ResetTournament</color>"));
    EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_STATUS), 0);
    EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_NUM_WINS), 0);
    // The win statuses must be stored as 0 and not merely be absent, which the fallback -100 would
    // reveal. The names are compared with the tournament in memory, so the store and the state
    // must have been reset together.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StoredSettings::GetInt(Key(Keys::CURRENT_TOURNAMENT_WIN_STATUSES, i), -100), 0);
        EXPECT_EQ(StoredSettings::GetString(Key(Keys::CURRENT_TOURNAMENT_AI_NAMES, i)),
                  state.GetCurrentTournament().GetAINameByIndex(i));
    }
    // One line comes from the start and one from the reset; the new draw may repeat the old
    // values, so the log tells it apart from a draw that was kept.
    EXPECT_EQ(world.log().Count("Setting for a tournament::::"), 2) << "the pet was drawn again";
    EXPECT_TRUE(IsInRange(state.GetPetInRound(), 1, 3));
    EXPECT_TRUE(IsInRange(state.GetIndexForAIPet(), 1, 2));

    // The pet getters read the store afresh.
    StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND, 3);
    EXPECT_EQ(state.GetPetInRound(), 3);
}

TEST_F(GameStateTest, BannerIsAskedForOnlyWhileAdsAreOn) {
    // The setting has to be stored before Start, because the banner is asked for during it: a
    // fresh install, with ads on, has made one request by the same point.
    StoredSettings::SetInt(Keys::ADS_ENABLED, 0);
    GameStateManager& state = Start();
    EXPECT_FALSE(state.GetAdsEnabled());
    EXPECT_EQ(AdsManager::instance->GetBannerLoadRequests(), 0);
}

TEST_F(GameStateTest, TheCurrentPetIsShownOnTheUsersPetObject) {
    GameStateManager& state = Start();
    // The pet object is created by the test and handed to the state through playerPet, so that
    // SetCurrentPet has something to show the choice on.
    engine::GameObject* petObject = engine::GameObject::Create("PlayerPet");
    Pet* pet = petObject->AddComponent<Pet>();
    state.playerPet = pet;

    state.SetCurrentPet(2);
    EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_PET), 2);
    EXPECT_EQ(pet->GetPetIndex(), 2);
    ASSERT_NE(pet->GetSpawnedPet(), nullptr);
    EXPECT_EQ(pet->GetSpawnedPet()->name(), "Quillo");
    // An engine::Ref turns false once its object is destroyed, so it can be tested after the
    // change of pet, when a plain pointer could not be.
    engine::Ref<engine::GameObject> quillo = pet->GetSpawnedPet();
    EXPECT_TRUE(petObject->activeSelf());

    state.SetCurrentPet(0);
    EXPECT_FALSE(quillo) << "the previous model is replaced";
    EXPECT_EQ(pet->GetPetIndex(), 0);
    EXPECT_FALSE(petObject->activeSelf()) << "no pet hides the object";
}

TEST_F(GameStateTest, EveryKindOfValueSurvivesARestart) {
    GameStateManager& first = Start();
    // The name has a letter outside ASCII, so the store has to keep more than one-byte characters.
    first.SetPlayerName("Zoë");
    first.SetTrophiesWonBronze(4);
    first.SetTrophiesWonSilver(3);
    // One gold trophy of the two that NEW YORK CITY needs leaves the city half done, so the tour
    // text carries partial progress through the restart.
    first.SetTrophiesWonGold(1, 1);
    first.SetCurrentDiamonds(1234);
    first.SetNumTournamentsPlayed(8);
    first.SetSoundsEnabled(false);
    first.SetMusicEnabled(false);
    first.SetVibrationsEnabled(false);
    first.SetAdsEnabled(false);
    // Skin 1001 and hoop 11 are locked on a fresh install. The unlocks further down have to be
    // stored before the restart, since a chosen item that is still locked is replaced by 0 when it
    // is loaded.
    first.SetCurrentPlayerSkin(1001);
    first.SetCurrentHoop(11);
    first.SetCurrentPet(2);
    first.UnlockCharacter(9);
    first.UnlockHoop(11);
    first.UnlockTourCharacter(1);
    first.UnlockTourHoop(0);
    first.IncrementDiamond5xRateCurrentValue();
    first.IncrementDiamond5xRateCurrentValue();
    first.SetFirstTimeTourFinished(true);
    Tournament& tournament = first.GetCurrentTournament();
    // The quarter-final is lost and the semi-final begun but not finished, which gives the results
    // -1, 0, 0 and no wins. A lost round does not end the tournament.
    tournament.GameStarted();
    tournament.CurrentGameFinished(false);
    tournament.GameStarted();
    first.SetCurrentTournament(tournament);
    // A copy, not a reference, because the restart destroys the state that holds the original.
    const Tournament before = first.GetCurrentTournament();
    const std::string tourBefore = first.GetCurrentTour().GetStoredTourString();
    int petRound = first.GetPetInRound();
    int petIndex = first.GetIndexForAIPet();
    world.log().Clear();

    GameStateManager& second = Restart();
    EXPECT_EQ(second.GetPlayerName(), "Zoë");
    EXPECT_EQ(second.GetTrophiesWonBronze(), 4);
    EXPECT_EQ(second.GetTrophiesWonSilver(), 3);
    EXPECT_EQ(second.GetTrophiesWonGold(), 1);
    EXPECT_EQ(second.GetCurrentDiamonds(), 1234);
    EXPECT_EQ(second.GetNumTournamentsPlayed(), 8);
    EXPECT_FALSE(second.GetSoundsEnabled());
    EXPECT_FALSE(second.GetMusicEnabled());
    EXPECT_FALSE(second.GetVibrationsEnabled());
    EXPECT_FALSE(second.GetAdsEnabled());
    EXPECT_EQ(second.GetCurrentPlayerSkin(), 1001);
    EXPECT_EQ(second.GetCurrentHoop(), 11);
    EXPECT_EQ(second.GetCurrentPet(), 2);
    EXPECT_TRUE(second.GetCharacterUnlockedStatus(9));
    EXPECT_TRUE(second.GetHoopUnlockedStatus(11));
    EXPECT_TRUE(second.GetCharacterTourUnlockedStatus(1));
    EXPECT_FALSE(second.GetCharacterTourUnlockedStatus(0));
    EXPECT_TRUE(second.GetHoopTourUnlockedStatus(0));
    // The two unlocked hoops are the default hoop 0 and hoop 11.
    EXPECT_EQ(
        std::count(second.GetHoopUnlockedStatuses().begin(), second.GetHoopUnlockedStatuses().end(), true),
        2);
    // The counter began at 1 and was raised twice, giving 3.
    EXPECT_EQ(second.GetDiamond5xRateCurrentValue(), 3);
    EXPECT_TRUE(second.GetFirstTimeTourFinished());
    EXPECT_EQ(second.GetCurrentTour().GetStoredTourString(), tourBefore);
    EXPECT_EQ(second.GetCurrentTour().GetCurrentCity().GetCurentGoldTrophiesCount(), 1);
    const Tournament& after = second.GetCurrentTournament();
    EXPECT_EQ(after.GetName(), before.GetName());
    EXPECT_EQ(after.GetNamesOfAI(), before.GetNamesOfAI());
    EXPECT_EQ(after.GetAISkinIndices(), before.GetAISkinIndices());
    EXPECT_EQ(after.GetWinStatuses(), (Tournament::Numbers{-1, 0, 0}));
    EXPECT_EQ(after.GetNumberOfWins(), 0);
    EXPECT_EQ(after.GetStatus(), TournamentStatus::SemiStarted) << "an interrupted semi-final resumes";
    EXPECT_EQ(second.GetPetInRound(), petRound);
    EXPECT_EQ(second.GetIndexForAIPet(), petIndex);
    EXPECT_FALSE(world.log().Contains("Setting for a tournament")) << "the pet draw is kept";
    // Whole values must load without complaint: an entry of another level would mean that a valid
    // value was taken for a damaged one.
    for (const engine::LogEntry& entry : world.log().entries()) {
        EXPECT_EQ(entry.level, engine::LogLevel::Message) << entry.text;
    }
}

namespace {

// One damaged value: store writes it, readsInstead tells whether the state fell back as it should,
// and logged is a piece of the line that has to report it. The label only names the case in a
// failure message.
struct DamagedCase {
    const char* label;
    std::function<void()> store;
    std::function<bool(GameStateManager&)> readsInstead;
    const char* logged;
};

} // namespace

TEST_F(GameStateTest, DamagedStoredValuesFallBackToTheirDefaultsWithALogLine) {
    // Gives back a function that writes the value later, inside the loop. It captures the key and
    // value by copy, since the parameters are gone by the time it runs.
    auto setInt = [](std::string key, int value) { return [=] { StoredSettings::SetInt(key, value); }; };
    // The return type is written out because a lambda without it would return a copy of the
    // tournament.
    auto tournament = [](GameStateManager& s) -> const Tournament& { return s.GetCurrentTournament(); };
    // The bad values sit mostly right beside the valid range, where a check is easily off by one:
    // skin 16 after 15, 1002 after 1001, hoop 12 after 11, pet 3 after 2, and 4 or -1 wins around
    // 0 to 3.
    const DamagedCase cases[] = {
        {"a character without a catalogue entry", setInt(Keys::CURRENT_PLAYER_SKIN, 16),
         [](GameStateManager& s) { return s.GetCurrentPlayerSkin() == 0; }, "names no character"},
        {"a negative character", setInt(Keys::CURRENT_PLAYER_SKIN, -2),
         [](GameStateManager& s) { return s.GetCurrentPlayerSkin() == 0; }, "names no character"},
        {"a tour character past the tour's", setInt(Keys::CURRENT_PLAYER_SKIN, 1002),
         [](GameStateManager& s) { return s.GetCurrentPlayerSkin() == 0; }, "names no character"},
        {"a hoop without a catalogue entry", setInt(Keys::CURRENT_HOOP, 12),
         [](GameStateManager& s) { return s.GetCurrentHoop() == 0; }, "names no hoop"},
        {"a pet without a catalogue entry", setInt(Keys::CURRENT_PET, 3),
         [](GameStateManager& s) { return s.GetCurrentPet() == 0; }, "names no pet"},
        {"a status outside the enumeration", setInt(Keys::CURRENT_TOURNAMENT_STATUS, 8),
         [&](GameStateManager& s) { return tournament(s).GetStatus() == TournamentStatus::NotStarted; },
         "is no tournament status"},
        {"a negative status", setInt(Keys::CURRENT_TOURNAMENT_STATUS, -1),
         [&](GameStateManager& s) { return tournament(s).GetStatus() == TournamentStatus::NotStarted; },
         "is no tournament status"},
        {"a win status other than -1, 0, 1", setInt(Key(Keys::CURRENT_TOURNAMENT_WIN_STATUSES, 1), 2),
         [&](GameStateManager& s) { return tournament(s).GetWinStatusByIndex(1) == 0; },
         "is no round result"},
        {"more than three wins", setInt(Keys::CURRENT_TOURNAMENT_NUM_WINS, 4),
         [&](GameStateManager& s) { return tournament(s).GetNumberOfWins() == 0; }, "lies outside 0 to 3"},
        {"negative wins", setInt(Keys::CURRENT_TOURNAMENT_NUM_WINS, -1),
         [&](GameStateManager& s) { return tournament(s).GetNumberOfWins() == 0; }, "lies outside 0 to 3"},
        {"an opponent without a catalogue entry",
         setInt(Key(Keys::CURRENT_TOURNAMENT_AI_SKIN_INDICES, 2), 40),
         [&](GameStateManager& s) {
             // The replacement is drawn, so its number is not fixed; it only has to name a
             // character the catalogue can find.
             return GameData::instance->GetCharacter(tournament(s).GetAISkinIndex(2));
         },
         "names no character"},
        {"an empty opponent name",
         [] { StoredSettings::SetString(Key(Keys::CURRENT_TOURNAMENT_AI_NAMES, 0), ""); },
         [&](GameStateManager& s) { return !tournament(s).GetAINameByIndex(0).empty(); }, "is empty"},
        {"an empty tournament name", [] { StoredSettings::SetString(Keys::CURRENT_TOURNAMENT_NAME, ""); },
         [&](GameStateManager& s) { return tournament(s).GetName() == "NEW YORK CITY"; }, "has no name"},
        {"a pet round outside 1 to 3",
         [] {
             // The index is valid here and the round is not, so the round alone must be enough to
             // bring on a new draw.
             StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND, 4);
             StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX, 1);
         },
         [](GameStateManager& s) {
             // The new round is checked in the store as well as through the getter, so a draw that
             // was made but not stored would fail.
             return IsInRange(StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND), 1, 3) &&
                    IsInRange(s.GetPetInRound(), 1, 3);
         },
         "drawing it again"},
        {"a pet index outside 1 to 2",
         [] {
             // The reverse of the case before: round 2 is valid, and pet index 0 lies just below
             // the range.
             StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_IN_ROUND, 2);
             StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_AI_PET_INDEX, 0);
         },
         [](GameStateManager& s) { return IsInRange(s.GetIndexForAIPet(), 1, 2); }, "drawing it again"},
        {"a five-times counter past the rate", setInt(Keys::DIAMOND_5X_RATE_CURRENT_VALUE, 9),
         [](GameStateManager& s) { return s.GetDiamond5xRateCurrentValue() == 1; }, "lies outside 1 to 5"},
        {"a tour with text for its city count",
         [] { StoredSettings::SetString(Keys::CURRENT_TOUR, "USA:0:ten:X#d#0#2#Wind#None#None#1#0#-1:0"); },
         [](GameStateManager& s) {
             // The fallback is the whole default tour; nothing of the unreadable text, not even
             // its leading fields, is kept.
             return s.GetCurrentTour().GetStoredTourString() ==
                    GameStateManager::MakeDefaultTour().GetStoredTourString();
         },
         "the stored tour cannot be read"},
    };
    // Each case begins from an emptied store, so its damaged value is the only one present and the
    // rest load as on a fresh install. The log is cleared after the write and before the restart,
    // so the expected line can only come from this load.
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.label);
        StoredSettings::DeleteAll();
        c.store();
        world.log().Clear();
        GameStateManager& state = Restart();
        EXPECT_TRUE(c.readsInstead(state));
        EXPECT_TRUE(world.log().Contains(c.logged));
    }
}

TEST_F(GameStateTest, ADamagedTourIsKeptInTheLogAndReplacedOnlyWhenTheTourIsNextStored) {
    // The text announces ten cities but holds one and a scrap of a second, so it cannot be read as
    // a tour.
    const std::string damaged = "USA:0:10:NEW YORK CITY#only a piece:3";
    StoredSettings::SetString(Keys::CURRENT_TOUR, damaged);
    GameStateManager& state = Start();
    EXPECT_TRUE(world.log().Contains(damaged)) << "the damaged text is in the log";
    // Starting only falls back in memory. The damaged text stays in the store until a change to
    // the tour has to be written.
    EXPECT_EQ(StoredSettings::GetString(Keys::CURRENT_TOUR), damaged);
    EXPECT_EQ(state.GetCurrentTour().GetCurrentCity().GetName(), "NEW YORK CITY");
    EXPECT_EQ(state.GetCurrentTournament().GetName(), "NEW YORK CITY");

    // One gold trophy changes the current city, so the tour is stored and the default one, with
    // that trophy, takes the place of the damaged text.
    state.SetTrophiesWonGold(1, 1);
    EXPECT_TRUE(StoredSettings::GetString(Keys::CURRENT_TOUR).starts_with(DEFAULT_TOUR_START));
    Tour stored;
    EXPECT_TRUE(stored.SetValuesFromStoredString(StoredSettings::GetString(Keys::CURRENT_TOUR)));
}

namespace {

// Writes a row straight into the file, as another program (or a damaged disk) could, then reopens the store.
void WriteRawRow(TestWorld& world, const std::string& key, const char* type, const std::string& valueSql) {
    // The settings store gives up the file before sqlite opens it by itself, and opens it again at
    // the end, so the row is read from the file and not from anything held in memory.
    StoredSettings::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(world.settingsPath().c_str(), &db), SQLITE_OK);
    // The value is put into the statement as SQL text, so the caller decides its kind: 3.5 goes in
    // as a number, while text has to bring its own quotes, as in 'many'. The conflict clause
    // overwrites the row that is already there under the key.
    std::string sql = "INSERT INTO settings(key, type, value) VALUES('" + key + "', '" + type + "', " +
                      valueSql +
                      ") ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    StoredSettings::Open(world.settingsPath());
}

} // namespace

TEST_F(GameStateTest, WronglyTypedAndTooWideValuesAreWarnedAboutAndReplaced) {
    // Here type is the label stored in the row and valueSql the literal beside it, so a case can
    // store a kind the state does not expect, which the typed setters would not do for the same
    // key.
    struct Case {
        const char* label;
        const char* key;
        const char* type;
        const char* valueSql;
        std::function<bool(GameStateManager&)> readsInstead;
        const char* logged;
    };
    auto tournament = [](GameStateManager& s) -> const Tournament& { return s.GetCurrentTournament(); };
    // The second wide number is 2^32 + 1, which cut to 32 bits would read as 1 and count as a won
    // round. The float 1.0 must not unlock either, although it equals 1: the stored type decides,
    // not just the value.
    const Case cases[] = {
        {"a float where the diamonds belong", Keys::CURRENT_DIAMONDS, "float", "3.5",
         [](GameStateManager& s) { return s.GetCurrentDiamonds() == 0; },
         "holds a float where an int belongs"},
        {"text where the gold trophies belong", Keys::TROPHIES_WON_GOLD, "string", "'many'",
         [](GameStateManager& s) { return s.GetTrophiesWonGold() == 0; }, "holds text where an int belongs"},
        {"an int where the name belongs", Keys::PLAYER_NAME, "int", "7",
         [](GameStateManager& s) { return s.GetPlayerName() == "Me"; }, "holds an int where text belongs"},
        // Cut to 32 bits, 2^32 + 2 would read as 2: a finished quarter-final.
        {"a status wider than an int", Keys::CURRENT_TOURNAMENT_STATUS, "int", "4294967298",
         [&](GameStateManager& s) { return tournament(s).GetStatus() == TournamentStatus::NotStarted; },
         "a number wider than an int"},
        {"a won round wider than an int", "currentTournamentWinStatuses_0", "int", "4294967297",
         [&](GameStateManager& s) { return tournament(s).GetWinStatusByIndex(0) == 0; },
         "a number wider than an int"},
        {"a float for an unlock flag", "characterUnlockedStatuses_3", "float", "1.0",
         [](GameStateManager& s) { return !s.GetCharacterUnlockedStatus(3); }, "holds a float"},
        {"a negative count", Keys::NUM_TOURNAMENTS_PLAYED, "int", "-4",
         [](GameStateManager& s) { return s.GetNumTournamentsPlayed() == 0; }, "is below 0"},
    };
    // The first start writes the defaults, so the keys used below already have rows and the raw
    // write replaces them.
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteRawRow(world, c.key, c.type, c.valueSql);
        world.log().Clear();
        GameStateManager& state = Restart();
        EXPECT_TRUE(c.readsInstead(state));
        EXPECT_TRUE(world.log().Contains(c.logged));
        // The row is removed again so that its damage cannot reach the next case; without the key
        // the state goes back to its default.
        StoredSettings::DeleteKey(c.key);
        StoredSettings::Save();
    }
}

TEST_F(GameStateTest, ATournamentThatDisagreesWithItselfIsRepairedWholeAndStored) {
    // The first status, results and wins are what gets stored; the repaired ones are what the
    // state must hold after loading them.
    struct Case {
        const char* label;
        TournamentStatus status;
        Tournament::Numbers results;
        int wins;
        TournamentStatus repairedStatus;
        Tournament::Numbers repairedResults;
        int repairedWins;
    };
    using S = TournamentStatus;
    // The status and the results decide, and the wins are counted again from the results: 1, 1, 1
    // gives 3, and -1, 0, 0 gives 0. Results of rounds the status has not reached are dropped. A
    // round that should be finished but has the result 0 is begun again: in the last case the
    // quarter-final has none, so the status goes back to QuarterStarted and the later 1 is dropped
    // too.
    const Case cases[] = {
        {"a final finished with its wins lost",
         S::FinalFinished,
         {1, 1, 1},
         0,
         S::FinalFinished,
         {1, 1, 1},
         3},
        {"wins without results", S::SemiStarted, {-1, 0, 0}, 3, S::SemiStarted, {-1, 0, 0}, 0},
        {"results of rounds not yet played",
         S::QuarterStarted,
         {1, 1, 0},
         2,
         S::QuarterStarted,
         {0, 0, 0},
         0},
        {"a finished semi-final without its result",
         S::SemiFinished,
         {1, 0, 0},
         1,
         S::SemiStarted,
         {1, 0, 0},
         1},
        {"a finished quarter-final without its result",
         S::FinalStarted,
         {0, 1, 0},
         1,
         S::QuarterStarted,
         {0, 0, 0},
         0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All the parts are written before the restart, since it is their combination that is
        // wrong; each value by itself lies in its valid range.
        StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_STATUS, static_cast<int>(c.status));
        for (int i = 0; i < 3; ++i) {
            StoredSettings::SetInt(Key(Keys::CURRENT_TOURNAMENT_WIN_STATUSES, i),
                                   c.results[static_cast<std::size_t>(i)]);
        }
        StoredSettings::SetInt(Keys::CURRENT_TOURNAMENT_NUM_WINS, c.wins);
        StoredSettings::Save();
        world.log().Clear();
        // The reference points into the state made by this restart, so it must not be used after
        // the next one further down.
        const Tournament& repaired = Restart().GetCurrentTournament();
        EXPECT_EQ(repaired.GetStatus(), c.repairedStatus);
        EXPECT_EQ(repaired.GetWinStatuses(), c.repairedResults);
        EXPECT_EQ(repaired.GetNumberOfWins(), c.repairedWins);
        EXPECT_TRUE(world.log().Contains("the stored tournament disagrees with itself"));
        EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_NUM_WINS), c.repairedWins)
            << "stored whole";
        EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_TOURNAMENT_STATUS),
                  static_cast<int>(c.repairedStatus));

        world.log().Clear();
        // A second restart loads what the repair has stored. If only part of it had been written,
        // the contradiction would be found and logged again.
        Restart();
        EXPECT_FALSE(world.log().Contains("disagrees")) << "the repaired tournament is whole";
    }
}

TEST_F(GameStateTest, AChosenItemThatIsStillLockedFallsBackToOneThatIsNot) {
    Start();
    // The choices are written straight to the store, without unlocking anything. Both name real
    // items, so it is the lock and not a missing catalogue entry that sends them back to 0.
    StoredSettings::SetInt(Keys::CURRENT_PLAYER_SKIN, 9);
    StoredSettings::SetInt(Keys::CURRENT_HOOP, 1000);
    StoredSettings::Save();
    GameStateManager& locked = Restart();
    EXPECT_EQ(locked.GetCurrentPlayerSkin(), 0);
    EXPECT_EQ(locked.GetCurrentHoop(), 0);
    EXPECT_TRUE(world.log().Contains("currentPlayerSkin 9 is still locked"));
    EXPECT_TRUE(world.log().Contains("currentHoop 1000 is still locked"));

    // Tour items are unlocked by their own index and chosen with 1000 added, so tour hoop 0
    // belongs to the stored choice 1000.
    locked.UnlockCharacter(9);
    locked.UnlockTourHoop(0);
    // Both choices are written again, so the result does not depend on whether the fallback
    // changed what was stored.
    StoredSettings::SetInt(Keys::CURRENT_PLAYER_SKIN, 9);
    StoredSettings::SetInt(Keys::CURRENT_HOOP, 1000);
    StoredSettings::Save();
    GameStateManager& unlocked = Restart();
    EXPECT_EQ(unlocked.GetCurrentPlayerSkin(), 9);
    EXPECT_EQ(unlocked.GetCurrentHoop(), 1000);
}

TEST_F(GameStateTest, CountersStopAtTheIntLimitInsteadOfWrapping) {
    GameStateManager& state = Start();
    // Only 5 more fit below the limit, so adding 100 has to stop at INT_MAX; a wrapped sum would
    // come out as a large negative balance.
    state.SetCurrentDiamonds(INT_MAX - 5);
    state.AddDiamonds(100);
    EXPECT_EQ(state.GetCurrentDiamonds(), INT_MAX);
    EXPECT_EQ(StoredSettings::GetInt(Keys::CURRENT_DIAMONDS), INT_MAX);

    // The counter starts at its limit and three rounds are played to the end, so a step that adds
    // to it without a check would wrap and show here.
    StoredSettings::SetInt(Keys::TAP_LEFT_RIGHT_NUMBER, INT_MAX);
    Tournament& tournament = state.GetCurrentTournament();
    for (int round = 0; round < 3; ++round) {
        tournament.GameStarted();
        tournament.CurrentGameFinished(true);
    }
    EXPECT_EQ(StoredSettings::GetInt(Keys::TAP_LEFT_RIGHT_NUMBER), INT_MAX) << "the tap hint stays hidden";

    // The city is copied because the default tour is a temporary that is gone after this line.
    City city = GameStateManager::MakeDefaultTour().GetCityAtIndex(0);
    // With one trophy already counted, adding INT_MAX would overflow in a plain sum. The count
    // must instead stop at the city's requirement, which is 2 here.
    city.AddGoldTrophies(1);
    EXPECT_TRUE(city.AddGoldTrophies(INT_MAX)) << "a huge increment completes the city";
    EXPECT_EQ(city.GetCurentGoldTrophiesCount(), city.GetNumGoldTrophiesRequired());
}

TEST_F(GameStateTest, ALongDamagedTourIsCutInTheLogLine) {
    // The tail is 2^20, or 1,048,576, characters long, far beyond the 400 that a log line may
    // reach, so the text cannot have been logged whole.
    const std::string damaged = "USA:0:ten:" + std::string(1 << 20, 'x');
    StoredSettings::SetString(Keys::CURRENT_TOUR, damaged);
    Start();
    for (const engine::LogEntry& entry : world.log().entries()) {
        EXPECT_LT(entry.text.size(), 400u) << entry.text.substr(0, 100);
    }
    // The shortened line still tells how long the full text was, and the store keeps that text in
    // full.
    EXPECT_TRUE(world.log().Contains("characters in all"));
    EXPECT_EQ(StoredSettings::GetString(Keys::CURRENT_TOUR), damaged) << "the store keeps the text";
}
