/*
 * Checks the main menu's start-up sequence, its tutorials, its tournament panel and the cross
 * promotion. What the menu does depends on the store and the clock at the moment it loads, so the
 * fixture leaves loading to each test, which first writes its settings and then calls Load. After
 * that the tests step the world to let timed sequences finish, and read the top menu, the visible
 * groups and the stored values. Where the state changes later, ShowMenu or UpdateValues makes the
 * menu work out its contents again.
 */
#include "game/screens/MainMenu.h"

#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/CrossPromoScreen.h"
#include "game/screens/HandAnimator.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/MenuTesting.h"
#include "tests/support/ScreenTesting.h"

#include "engine/core/DateTime.h"
#include "engine/core/StoredSettings.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

using engine::StoredSettings;

// Sundays and a Monday at 10:00 in UTC, the zone these tests run the local clock in.
constexpr std::int64_t SUNDAY_10 = 1797760800;
// Two hours (7200 seconds) after the first Sunday time, so still the same day.
constexpr std::int64_t SUNDAY_12 = 1797768000;
constexpr std::int64_t MONDAY_10 = 1797847200;
// Seven days after the first Sunday: 1797760800 + 604800.
constexpr std::int64_t NEXT_SUNDAY_10 = 1798365600;
// A Wednesday, when nothing is promoted.
constexpr std::int64_t WEDNESDAY = 1797760800 + 3 * 86400;

class MainMenuTest : public ::testing::Test {
protected:
    // The promotion goes by the local weekday, so the zone is fixed first; tzset makes the C
    // library read the changed TZ. The Wednesday keeps the promotion out of tests that do not ask
    // for it.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        engine::DateTime::SetNowForTesting(WEDNESDAY);
    }
    void TearDown() override { engine::DateTime::SetNowForTesting(std::nullopt); }

    MainMenu* Menu() { return scene.Find<MainMenu>(MenuType::MainMenuScreen); }
    MenuScene scene;
};

TEST_F(MainMenuTest, EveryChildItsCodeLooksUpExists) {
    scene.Load();
    ExpectChildrenExist(Menu()->gameObject(),
                        {"Customization", "Trophies", "TutorialGroup", "TourWelcomeGroup",
                         "TourWelcomeTutorialGroup", "TourWelcomeTutorialGroup/Hand", "TournamentInfo/Title",
                         "TournamentInfo/CityName", "TournamentInfo/RoundNumber",
                         "TournamentInfo/BarFill/Mask/Triangle"});
    // The start-up sequence gets time to run first, so lookups made during it are in the log as
    // well.
    scene.world.StepSeconds(3.0f);
    ExpectNoMissingChildren(scene.world.log());
}

// The start-up sequence by what the store holds when the game starts.
struct StartCase {
    const char* name;
    // Runs before the scene loads and writes the settings the start will find.
    std::function<void()> stored;
    bool consent;
    int launchNumberAfter;
    bool ratePopup;
    bool welcomePanel;
    bool customizationHand;
};

class MainMenuStart : public MainMenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MainMenuStart, RunsTheSequenceTheStoreCallsFor) {
    const StartCase& c = GetParam();
    // The store has to be filled before Load, because the sequence is chosen from it as the menu
    // starts.
    c.stored();
    scene.Load();
    scene.world.StepSeconds(1.5f);
    EXPECT_EQ(scene.OnTop(MenuType::PersonalizedAdScreen), c.consent);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::LAUNCH_NUMBER, -1), c.launchNumberAfter);
    EXPECT_EQ(scene.OnTop(MenuType::RatePopupScreen), c.ratePopup);
    EXPECT_EQ(scene.Shown(Menu(), "TourWelcomeGroup"), c.welcomePanel);
    EXPECT_EQ(scene.Shown(Menu(), "TutorialGroup"), c.customizationHand);
    EXPECT_TRUE(StoredSettings::HasKey(StoredKeys::FIRST_AD_SHOWN));
}

// The stored first-ad key keeps the consent screen away and the finished welcome tutorial keeps
// the tour panel away, so only the launch number decides what else appears.
void Returning(int launchNumber) {
    StoredSettings::SetInt(StoredKeys::FIRST_AD_SHOWN, 0);
    StoredSettings::SetInt(StoredKeys::WELCOME_TUTORIAL, 1);
    StoredSettings::SetInt(StoredKeys::LAUNCH_NUMBER, launchNumber);
}

// A normal start raises the launch number by one, 5 to 6 or 15 to 16; an empty store ends at 4.
// The popup appears at 5 but not at 15. GoogleTest builds test names from the name field, so names
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ByStore, MainMenuStart,
    ::testing::Values(StartCase{"FirstStart", [] {}, true, 4, false, false, false},
                      StartCase{"FifthLaunch", [] { Returning(5); }, false, 6, true, false, false},
                      StartCase{"FifteenthLaunch", [] { Returning(15); }, false, 16, false, false, false},
                      StartCase{"FifthLaunchAlreadyRated",
                                [] {
                                    Returning(5);
                                    StoredSettings::SetInt(StoredKeys::ALREADY_RATED, 1);
                                },
                                false, 6, false, false, false},
                      StartCase{"TourTutorialNotDone",
                                [] {
                                    // Returning writes the welcome key itself, so the key must be
                                    // deleted after the call; the other way round it would be
                                    // back.
                                    Returning(7);
                                    StoredSettings::DeleteKey(StoredKeys::WELCOME_TUTORIAL);
                                },
                                false, 8, false, true, false},
                      StartCase{"AfterTheFirstFinal",
                                [] {
                                    // The pending customization tutorial takes the place of the
                                    // rating popup, and the launch number stays at 5, unlike in
                                    // the other returning cases.
                                    Returning(5);
                                    StoredSettings::SetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 1);
                                },
                                false, 5, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, FirstStartLeadsFromConsentToTheTourMapThroughTheWelcomeAndItsHand) {
    // From the start-up scene, with the ads service and the splash.
    scene.world.LoadGameScene("Boot");
    scene.world.StepSeconds(1.9f);
    EXPECT_FALSE(scene.OnTop(MenuType::PersonalizedAdScreen)) << "the consent waits for the splash";
    // 2.7 seconds in all, enough for the splash to leave and the consent to come up after it.
    scene.world.StepSeconds(0.8f);
    auto* consent = scene.Find<BaseMenu>(MenuType::PersonalizedAdScreen);
    ASSERT_TRUE(scene.OnTop(MenuType::PersonalizedAdScreen));
    scene.Tap(consent, "Panel/Agree");
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::ADS_CONSENT), 1);
    ASSERT_NE(AnalyticsManager::instance, nullptr);
    EXPECT_EQ(AnalyticsManager::instance->lastEventLogged, "AllowedPersonalizedAds");
    ASSERT_TRUE(scene.Shown(Menu(), "TourWelcomeGroup"));

    // The welcome button only swaps the panel for the hand. Customization stays hidden until the
    // trophy button has been pressed, which leaves the player one way on.
    scene.Tap(Menu(), "TourWelcomeGroup/Panel/Button");
    EXPECT_FALSE(scene.Shown(Menu(), "TourWelcomeGroup"));
    EXPECT_TRUE(scene.Shown(Menu(), "TourWelcomeTutorialGroup"));
    EXPECT_FALSE(scene.Shown(Menu(), "Customization"));
    // The hand points at the trophy-info button from its right, mirrored.
    engine::Transform* hand = Menu()->transform()->Find("TourWelcomeTutorialGroup/Hand");
    auto* animator = hand->gameObject()->GetComponent<HandAnimator>();
    EXPECT_EQ(animator->orientation, 2);
    EXPECT_LT(hand->localScale().y, 0.0f);
    EXPECT_GT(animator->startPosition.x, Menu()->transform()->Find("Trophies")->localPosition().x);

    // The back key does nothing while the tour tutorial's hand shows.
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));

    scene.Tap(Menu(), "Trophies");
    EXPECT_TRUE(scene.OnTop(MenuType::TournamentInfoScreen));
    EXPECT_FALSE(scene.Shown(Menu(), "TourWelcomeTutorialGroup"));
    EXPECT_TRUE(scene.Shown(Menu(), "Customization"));
}

TEST_F(MainMenuTest, ASecondShowingAdvancesTheCounterButNeverBringsASecondRatingPopup) {
    Returning(5);
    scene.Load();
    scene.world.StepSeconds(1.0f);
    ASSERT_TRUE(scene.OnTop(MenuType::RatePopupScreen));
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
    // The counter is set by hand to show that the second showing still counts, 10 to 11, although
    // the popup has already been used in this run.
    StoredSettings::SetInt(StoredKeys::LAUNCH_NUMBER, 10);
    scene.menus()->ShowMenu(MenuType::MainMenuScreen, "");
    scene.world.StepSeconds(1.0f);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::LAUNCH_NUMBER), 11);
    EXPECT_FALSE(scene.OnTop(MenuType::RatePopupScreen));
}

TEST_F(MainMenuTest, BackOpensTheQuitPopupExceptDuringTheCustomizationTutorial) {
    Returning(6);
    scene.Load();
    scene.world.StepSeconds(1.5f);
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::QuitScreen));
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));

    // The tutorial status is read when the menu is shown, so the menu is shown again after the
    // change.
    StoredSettings::SetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 1);
    scene.menus()->ShowMenu(MenuType::MainMenuScreen, "");
    scene.world.StepSeconds(1.5f);
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
    // The customisation hand rests one hand-length left of the customisation button.
    engine::Transform* hand = Menu()->transform()->Find("TutorialGroup/Hand");
    auto* animator = hand->gameObject()->GetComponent<HandAnimator>();
    engine::Vector3 button = Menu()->GetCustomizationButtonPosition();
    // The start position is local to the hand's parent while the button position is in world
    // units, so it is converted before the two are compared.
    EXPECT_NEAR(hand->parent()->TransformPoint(animator->startPosition).x,
                button.x - HandAnimator::WORLD_UNIT, 0.01f);
}

TEST_F(MainMenuTest, RoundLabelAndBarTipFollowTheTournamentAndTheCity) {
    Returning(6);
    scene.Load();
    auto* round =
        Menu()->transform()->Find("TournamentInfo/RoundNumber")->gameObject()->GetComponent<engine::Text>();
    engine::Transform* tip = Menu()->transform()->Find("TournamentInfo/BarFill/Mask/Triangle");
    EXPECT_EQ(round->text, "ROUND 1");
    // With nothing won the tip is shrunk almost to nothing rather than to zero.
    EXPECT_FLOAT_EQ(tip->localScale().x, 0.001f);
    GameStateManager* state = GameStateManager::instance;
    Tournament tournament = state->GetCurrentTournament();
    // The tournament is changed in a local object and takes effect only once it is handed back to
    // the state. The first two entries are set and the third is 0, so the label names round 3.
    tournament.SetWinStatuses({1, 2, 0});
    state->SetCurrentTournament(tournament);
    state->SetTrophiesWonGold(1, 1);
    Menu()->UpdateValues();
    EXPECT_EQ(round->text, "ROUND 3");
    EXPECT_FLOAT_EQ(tip->localScale().x, 1.0f);
    // The bar is half full here, which puts the tip at -41 + 89.5 * 0.5 = 3.75.
    EXPECT_NEAR(tip->localPosition().x, -41.0f + 89.5f * 0.5f, 1e-3f);
}

TEST_F(MainMenuTest, CrossPromotionComesOnItsWeekdayPaysOnceAndWaitsADay) {
    engine::DateTime::SetNowForTesting(SUNDAY_10);
    Returning(6);
    scene.Load();
    scene.world.StepSeconds(1.5f);
    ASSERT_TRUE(scene.Shown(Menu(), "CrossPromo"));
    // 1 keeps the offer open; using it stores 0, which is what separates the two Mondays checked
    // below.
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::SHOW_CROSS_PROMO), 1);
    int before = GameStateManager::instance->GetCurrentDiamonds();
    scene.Tap(Menu(), "CrossPromo");
    // Nothing else answers while the diamonds fly.
    scene.Tap(Menu(), "TopBar/Settings");
    EXPECT_FALSE(scene.OnTop(MenuType::SettingsScreen));
    // The diamonds are credited and the promotion screen opens only after the flight, so both are
    // checked after this wait.
    scene.world.StepSeconds(4.0f);
    EXPECT_EQ(GameStateManager::instance->GetCurrentDiamonds(),
              before + GameTuningValues::instance->GetCrossPromoDiamonds());
    EXPECT_TRUE(scene.OnTop(MenuType::CrossPromoScreen));
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::SHOW_CROSS_PROMO), 0);

    scene.Back();
    struct Later {
        std::int64_t now;
        bool offered;
    };
    // The offer was used on the first Sunday, so neither noon that day nor Monday brings it back;
    // the next Sunday does. UpdateValues alone is enough to judge the offer by the new time.
    for (Later later : {Later{SUNDAY_12, false}, Later{MONDAY_10, false}, Later{NEXT_SUNDAY_10, true}}) {
        engine::DateTime::SetNowForTesting(later.now);
        Menu()->UpdateValues();
        EXPECT_EQ(scene.Shown(Menu(), "CrossPromo"), later.offered) << later.now;
    }
    // Offered and not used, it stays offered on the days after.
    engine::DateTime::SetNowForTesting(NEXT_SUNDAY_10 + 86400);
    Menu()->UpdateValues();
    EXPECT_TRUE(scene.Shown(Menu(), "CrossPromo"));
}

} // namespace
