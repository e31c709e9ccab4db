/*
 * Checks that analytics events arrive in two files, one written by the engine's analytics and one
 * by the service, with the same names, parameters and order. The fixture opens the output before
 * it loads the boot scene and closes it when the test ends. Events come either from real play or
 * straight through LogCustomEvent; the reading helpers flush and then return what the file holds
 * so far. Expected entries are built as JSON text and compared as strings, so the order of
 * parameters counts too.
 */
#include "game/match/AutoplayController.h"
#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/AnalyticsFiles.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The game started from its boot scene, with both analytics sinks writing into the test's folder.
class AnalyticsEvents : public ::testing::Test {
protected:
    // The sinks are opened before the scene loads, so events logged during start-up are caught as
    // well. The frames that follow bring up the managers which the tests reach through their
    // instance pointers.
    AnalyticsEvents() {
        engine::Analytics::Open(world.dataDir() + "/analytics");
        world.LoadGameScene("Boot");
        world.Step(3);
    }
    // This body runs before the members are destroyed, so the files are closed while the world
    // that provides their folder still exists.
    ~AnalyticsEvents() override { engine::Analytics::Close(); }

    // Without the flush, events still held in a buffer would be missing from the file. The list
    // starts at the opening of the sinks, so a test that wants only its own events has to skip the
    // earlier ones.
    std::vector<std::string> EngineEvents() {
        engine::Analytics::Flush();
        return ReadAnalyticsEvents(world.dataDir() + "/analytics/engine.jsonl");
    }
    std::vector<std::string> ServiceEvents() {
        engine::Analytics::Flush();
        return ReadAnalyticsEvents(world.dataDir() + "/analytics/service.jsonl");
    }

    TestWorld world;
};

// Event("CityCompleted", "\"CityNumberReached\":1") gives
// "event":"CityCompleted","params":{"CityNumberReached":1}, and without parameters the braces stay
// empty. Nothing is escaped here, so params must already be valid JSON text.
std::string Event(const std::string& name, const std::string& params = "") {
    return "\"event\":\"" + name + "\",\"params\":{" + params + "}";
}

} // namespace

TEST_F(AnalyticsEvents, AMatchWithAPetAndTheProgressAfterItReachBothSinksAsTheGameLogsThem) {
    ASSERT_NE(GameStateManager::instance, nullptr);
    ASSERT_NE(GameplayManager::instance, nullptr);
    GameStateManager& state = *GameStateManager::instance;
    state.SetCurrentPet(1);
    engine::GameObject::Create("Autoplay")->AddComponent<AutoplayController>();
    GameController::instance->StartGameplay();
    // Autoplay may win or lose, so the result is read afterwards and picks the expected event
    // name. A match that does not finish fails at the step limit instead of hanging the test.
    ASSERT_TRUE(world.StepUntil([] { return GameplayManager::instance->GetGameFinished(); }, 70 * 60));
    bool won = GameplayManager::instance->GetGameFinishedStatus() != GameFinishedStatus::Lost;
    // Taken after the match, because play may have changed the total; the event must then report
    // this number plus the five added next.
    int diamonds = state.GetCurrentDiamonds();
    state.AddDiamonds(5);
    state.SetTrophiesWonGold(1, 1);
    state.SetTrophiesWonGold(2, 1);

    std::vector<std::string> engineEvents = EngineEvents();
    // The comparison is in order and complete: AppLaunch is expected behind PetUsed although the
    // game started earlier, and the two gold trophies lead to a single CityCompleted without any
    // trophy event of their own.
    EXPECT_EQ(engineEvents,
              (std::vector<std::string>{
                  Event("PetUsed", "\"PetName\":\"Pembo\",\"PetID\":1"),
                  Event("AppLaunch"),
                  Event(won ? "Round1_Won" : "Round1_Lost"),
                  Event("DiamondsChanged", "\"CurrentTotalDiamonds\":" + std::to_string(diamonds + 5)),
                  Event("CityCompleted", "\"CityNumberReached\":1"),
              }));
    EXPECT_EQ(ServiceEvents(), engineEvents);
}

// The screens that log these events are not part of the game yet; until they are, the events go in as
// those screens will send them.
TEST_F(AnalyticsEvents, EveryScreenEventReachesBothSinksWithItsNameAndParameters) {
    struct Case {
        const char* name;
        AnalyticsEventData data;
        const char* params;
    };
    // Backslashes are literal in a raw string, so the last row expects the quotes inside the name
    // to be written to the file in escaped form.
    const Case cases[] = {
        {"TournamentCompleted", {{"TotalTournamentsPlayed", 4}}, R"("TotalTournamentsPlayed":4)"},
        {"NoTrophyWon", {}, ""},
        {"BronzeTrophyWon", {{"CurrentTotalBronzeTrophies", 2}}, R"("CurrentTotalBronzeTrophies":2)"},
        {"SilverTrophyWon", {{"CurrentTotalSilverTrophies", 1}}, R"("CurrentTotalSilverTrophies":1)"},
        {"GoldTrophyWon", {{"CurrentTotalGoldTrophies", 7}}, R"("CurrentTotalGoldTrophies":7)"},
        {"CharacterUnlocked",
         {{"TotalUnlockedCharacters", 3}, {"CharUnlockedID", 9}},
         R"("TotalUnlockedCharacters":3,"CharUnlockedID":9)"},
        {"HoopUnlocked",
         {{"TotalUnlockedHoops", 2}, {"HoopUnlockedID", 11}},
         R"("TotalUnlockedHoops":2,"HoopUnlockedID":11)"},
        {"RewardedAd_CustomizationScreen", {}, ""},
        {"RewardedAd_OpenTrophy", {}, ""},
        {"RewardedAd_DiamondDoubler", {}, ""},
        {"AllowedPersonalizedAds", {}, ""},
        {"DeclinedPersonalizedAds", {}, ""},
        {"free_bits_button_appeared", {}, ""},
        {"free_bits_button_tapped", {}, ""},
        {"promotion_yes_button_pressed", {{"type", "Image Promotion"}}, R"("type":"Image Promotion")"},
        {"promotion_no_button_pressed", {{"type", "Video Promotion"}}, R"("type":"Video Promotion")"},
        {"promoted_games", {{"name", "Hoop \"Stars\""}}, R"("name":"Hoop \"Stars\"")"},
    };
    // Start-up may have logged events already; their number is noted so that they can be cut off
    // before comparing.
    std::size_t before = EngineEvents().size();
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        AnalyticsManager::LogCustomEvent(c.name, c.data);
        EXPECT_EQ(AnalyticsManager::instance->lastEventLogged, c.name);
        EXPECT_EQ(AnalyticsManager::instance->lastEventData, c.data) << c.name;
        expected.push_back(Event(c.name, c.params));
    }
    std::vector<std::string> engineEvents = EngineEvents();
    // Erasing past the end would be undefined, so the test stops here if the file holds fewer
    // events than before.
    ASSERT_GE(engineEvents.size(), before);
    engineEvents.erase(engineEvents.begin(), engineEvents.begin() + static_cast<long>(before));
    EXPECT_EQ(engineEvents, expected);
    std::vector<std::string> serviceEvents = ServiceEvents();
    // The engine's count fits this file too, because each event logged so far went to both sinks.
    serviceEvents.erase(serviceEvents.begin(), serviceEvents.begin() + static_cast<long>(before));
    EXPECT_EQ(serviceEvents, expected);
}

TEST_F(AnalyticsEvents, AValueThatIsNeitherNumberNorStringReachesOnlyTheEnginesAnalytics) {
    std::size_t before = EngineEvents().size();
    // The shift is done on a 64-bit value: 1 << 40 is 1099511627776, which would not fit into 32
    // bits, so a sink that narrows integers is caught.
    AnalyticsManager::LogCustomEvent(
        "Mixed",
        {{"count", 2}, {"flag", true}, {"big", std::int64_t{1} << 40}, {"share", 0.5f}, {"who", "Me"}});
    std::vector<std::string> engineEvents = EngineEvents();
    std::vector<std::string> serviceEvents = ServiceEvents();
    // Exactly one new entry on each side makes sure that back() below is the Mixed event and not
    // an older one.
    ASSERT_EQ(engineEvents.size(), before + 1);
    ASSERT_EQ(serviceEvents.size(), before + 1);
    EXPECT_EQ(engineEvents.back(),
              Event("Mixed", R"("count":2,"flag":true,"big":1099511627776,"share":0.5,"who":"Me")"));
    // Only the flag is dropped for the service; the event itself and its other parameters still
    // arrive, in their old order.
    EXPECT_EQ(serviceEvents.back(),
              Event("Mixed", R"("count":2,"big":1099511627776,"share":0.5,"who":"Me")"));
}
