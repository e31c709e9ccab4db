/*
 * Checks the tour map: the ladder of ten city bars, the reward bubbles, the welcome tutorial and
 * the path from a finished city to its unlock. The fixture loads the menu scene and keeps a
 * pointer to the map screen. Tests move the tour on with ReachCity before showing the map, because
 * the parameter string and the current city decide what it displays. The small helpers read texts
 * and bar parts by path, and the back key or a button then leads on to the next panel or screen.
 */
#include "game/extras/FXManager.h"
#include "game/screens/TournamentInfoScreen.h"

#include "game/progression/GameStateManager.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/CustomizationScreen.h"
#include "game/screens/HandAnimator.h"
#include "game/screens/MainMenu.h"
#include "tests/support/MenuTesting.h"
#include "tests/support/ScreenTesting.h"

#include "engine/core/RectTransform.h"
#include "engine/core/StoredSettings.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using engine::StoredSettings;

class TourMapTest : public ::testing::Test {
protected:
    // The welcome tutorial's value is not set here. Tests that need the tutorial out of the way
    // store 1 themselves.
    void SetUp() override {
        StoredSettings::SetInt(StoredKeys::FIRST_AD_SHOWN, 0);
        StoredSettings::SetInt(StoredKeys::LAUNCH_NUMBER, 6);
        scene.Load();
        map = scene.Find<TournamentInfoScreen>(MenuType::TournamentInfoScreen);
        ASSERT_NE(map, nullptr);
    }

    std::string Text(std::string_view path) const {
        engine::Transform* child = map->transform()->Find(path);
        auto* text = child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string("<none>");
    }
    // Reads the part's own active flag, which says nothing about whether its parents are shown.
    // The bar index is not checked and must lie within barGroups.
    bool BarShows(int bar, std::string_view part) const {
        engine::Transform* child = map->barGroups[bar]->Find(part);
        return child && child->gameObject()->activeSelf();
    }
    // Completes cities one by one as trophies would, up to the city at `index`.
    void ReachCity(int index) {
        // Adds just the gold trophies the current city still lacks, so no pass skips a city: with
        // 3 required and 1 won it adds 2. The loop ends because storing them moves the tour on.
        // Cities count from 0, so an index of 10 means that all ten are finished.
        GameStateManager* state = GameStateManager::instance;
        while (state->GetCurrentTour().GetCurrentCityIndex() < index) {
            const City& city = state->GetCurrentTour().GetCurrentCity();
            int missing = city.GetNumGoldTrophiesRequired() - city.GetCurentGoldTrophiesCount();
            state->SetTrophiesWonGold(state->GetTrophiesWonGold() + missing, missing);
        }
    }

    MenuScene scene;
    TournamentInfoScreen* map = nullptr;
};

TEST_F(TourMapTest, EveryChildItsCodeLooksUpExists) {
    ExpectChildrenExist(
        map->gameObject(),
        {"CitiesView/PanelHolder/BarGroup", "BlackBG", "Panel", "NewUnlocked/PanelHolder/Title1",
         "NewUnlocked/PanelHolder/Description2", "NewUnlocked/PanelHolder/Trophies/Value",
         "NewUnlocked/PanelHolder/Trophies/CityName", "NewUnlocked/PanelHolder/Trophies/Flag",
         "TourCompleted/PanelHolder/Trophies/Value", "TourCompleted/PanelHolder/Trophies/CityName",
         "TourCompleted/PanelHolder/Trophies/Flag", "ReachTheTop", "TutorialGroup/Hand", "BackButtonTop"});
    ASSERT_EQ(map->barGroups.size(), 10u);
    for (const char* part : {"WhiteBG", "BlueBG", "DarkGrayBG", "Pink", "Yellow", "Gray", "TrophyColored",
                             "TrophyBW", "RewardBG", "GrayReward", "PinkReward", "YellowReward", "RewardIcon",
                             "RewardButton", "UnlocksBG/Text", "NumTrophiesRequired", "CityName"}) {
        // Bar 9 is the last one, so finding its parts also shows that the ladder was filled to the
        // top.
        EXPECT_NE(map->barGroups[9]->Find(part), nullptr) << part;
    }
    // Bars stand 40 units apart starting from -185, which puts the last one at 175.
    EXPECT_FLOAT_EQ(map->barGroups[9]->gameObject()->rectTransform()->anchoredPosition().y,
                    40.0f * 9 - 185.0f);
}

TEST_F(TourMapTest, FirstVisitShowsTheNextCityTheLadderAndTheWelcomeTutorial) {
    scene.menus()->ShowMenu(MenuType::TournamentInfoScreen, "next");
    EXPECT_EQ(Text("Panel/Ribbon/NextTitle"), "NEXT  CITY");
    EXPECT_EQ(Text("Panel/CityName"), "WASHINGTON DC");
    EXPECT_TRUE(scene.Shown(map, "Panel/Modifier1"));
    EXPECT_TRUE(scene.Shown(map, "Panel/Modifier2"));
    EXPECT_FALSE(scene.Shown(map, "Panel/Modifier3"));
    // Two modifiers share the row, so they stand evenly to both sides of the middle.
    EXPECT_FLOAT_EQ(map->modifier1->gameObject()->rectTransform()->anchoredPosition().x, -50.0f);
    EXPECT_FLOAT_EQ(map->modifier2->gameObject()->rectTransform()->anchoredPosition().x, 50.0f);
    // The first bar is the next city and stands out in white and pink with its trophy count; the
    // bars above it are still locked and gray.
    EXPECT_TRUE(BarShows(0, "WhiteBG"));
    EXPECT_TRUE(BarShows(0, "Pink"));
    EXPECT_EQ(
        map->barGroups[0]->Find("NumTrophiesRequired")->gameObject()->GetComponent<engine::Text>()->text,
        "2");
    for (int bar = 1; bar < 10; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_TRUE(BarShows(bar, "DarkGrayBG"));
        EXPECT_TRUE(BarShows(bar, "Gray"));
        // Chicago, Las Vegas, Boston and Los Angeles give tour items.
        EXPECT_EQ(BarShows(bar, "RewardIcon"), bar == 3 || bar == 6 || bar == 8 || bar == 9);
    }
    EXPECT_TRUE(scene.Shown(map, "ReachTheTop"));

    // The tutorial: got it, the hand at the top city's reward, its bubble, the hand at the back button.
    scene.Tap(map, "ReachTheTop/Panel/GotIt");
    scene.world.StepSeconds(1.1f);
    ASSERT_TRUE(scene.Shown(map, "TutorialGroup"));
    auto* hand = map->transform()->Find("TutorialGroup/Hand")->gameObject()->GetComponent<HandAnimator>();
    EXPECT_EQ(hand->orientation, 1);
    // The reward is opened through its callback, which is what the tutorial waits for before it
    // moves the hand on.
    map->RewardButtonCallback(9);
    EXPECT_TRUE(BarShows(9, "UnlocksBG"));
    // rfind with position 0 can match only at the start, so this checks the heading and leaves the
    // rest of the text open.
    EXPECT_EQ(map->barGroups[9]
                  ->Find("UnlocksBG/Text")
                  ->gameObject()
                  ->GetComponent<engine::Text>()
                  ->text.rfind("UNLOCKS\n", 0),
              0u);
    scene.world.StepSeconds(1.1f);
    // The hand's orientation changes from 1 to 2 once it points at the back button instead of the
    // reward.
    EXPECT_EQ(hand->orientation, 2);
    scene.Tap(map, "BackButtonTop");
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::WELCOME_TUTORIAL), 1);
}

TEST_F(TourMapTest, ARewardBubbleOpensClosesAndMoves) {
    // With the tutorial marked as done, the bubbles can be tested without the hand, which the last
    // check confirms.
    StoredSettings::SetInt(StoredKeys::WELCOME_TUTORIAL, 1);
    scene.menus()->ShowMenu(MenuType::TournamentInfoScreen, "next");
    map->RewardButtonCallback(3);
    EXPECT_TRUE(BarShows(3, "UnlocksBG"));
    map->RewardButtonCallback(3);
    EXPECT_FALSE(BarShows(3, "UnlocksBG"));
    // The bubble of bar 3 is opened again first, so that opening bar 6 has something to close: no
    // more than one bubble is up at a time.
    map->RewardButtonCallback(3);
    map->RewardButtonCallback(6);
    EXPECT_FALSE(BarShows(3, "UnlocksBG"));
    EXPECT_TRUE(BarShows(6, "UnlocksBG"));
    EXPECT_FALSE(scene.Shown(map, "TutorialGroup"));
}

TEST_F(TourMapTest, InTheLastCityTheMapCallsItTheFinalCity) {
    // Index 9 is the last of the ten cities, with nine finished and one still to win.
    ReachCity(9);
    scene.menus()->ShowMenu(MenuType::TournamentInfoScreen, "next,solidBG");
    EXPECT_EQ(Text("Panel/Ribbon/NextTitle"), "FINAL  CITY");
    EXPECT_EQ(Text("Panel/Description"), "Collect gold trophies to complete the U.S.A Tour!");
    // The solidBG part of the parameter asks for a fully opaque background.
    EXPECT_FLOAT_EQ(map->transform()->Find("BlackBG")->gameObject()->GetComponent<engine::Graphic>()->color.a,
                    1.0f);
    // Bar 8 is already finished, so it turns blue and no longer shows a number of trophies.
    EXPECT_TRUE(BarShows(8, "BlueBG"));
    EXPECT_EQ(
        map->barGroups[8]->Find("NumTrophiesRequired")->gameObject()->GetComponent<engine::Text>()->text, "");
}

TEST_F(TourMapTest, AfterTheFourthCityTheHoopItGaveLeadsToTheCustomizationScreen) {
    // Four finished cities are indexes 0 to 3. The panel names the city now reached, while the
    // unlock shown next belongs to the finished one at index 3.
    ReachCity(4);
    scene.menus()->ClearMenusList();
    scene.menus()->ShowMenu(MenuType::TournamentInfoScreen, "unlocked");
    EXPECT_EQ(Text("Panel/CityName"), "NEW ORLEANS");
    EXPECT_TRUE(scene.Shown(map, "Panel/Modifier3"));
    EXPECT_FALSE(scene.Shown(map, "CitiesView"));
    // The back key does not leave the map while an unlock is waiting. The first press opens the
    // unlock panel and the second goes on to the customization screen.
    scene.Back();
    ASSERT_TRUE(scene.Shown(map, "NewUnlocked"));
    EXPECT_EQ(Text("NewUnlocked/PanelHolder/Title1"), "HOOP");
    EXPECT_EQ(Text("NewUnlocked/PanelHolder/Description2"), "You gained a new hoop to play with");
    EXPECT_EQ(Text("NewUnlocked/PanelHolder/Trophies/Value"), "3/3");
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::CustomizationScreen));
    auto* customization = scene.Find<CustomizationScreen>(MenuType::CustomizationScreen);
    EXPECT_EQ(customization->screenInFront, 2);
    EXPECT_EQ(customization->rarityInFront, 4);
    EXPECT_EQ(GameStateManager::instance->GetCurrentHoop(), 1000);
    // The pending unlock must be used up by now, or it would still be waiting after the player has
    // seen it.
    EXPECT_EQ(GameStateManager::instance->GetCityUnlockType(), CityUnlockType::None);
}

TEST_F(TourMapTest, ACityWithoutAnUnlockCelebratesThenGoesStraightBackToTheMainMenu) {
    ReachCity(1);
    // The particle group is read on the next line, so a missing one has to end the test here.
    ASSERT_TRUE(FXManager::instance && FXManager::instance->particlesGroup);
    // Counted before the map opens, because other effects may already be in the group; only the
    // one added counts.
    int effects = FXManager::instance->particlesGroup->childCount();
    scene.menus()->ClearMenusList();
    scene.menus()->ShowMenu(MenuType::TournamentInfoScreen, "unlocked");
    EXPECT_EQ(FXManager::instance->particlesGroup->childCount(), effects + 1)
        << "the reached city's confetti";
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
}

TEST_F(TourMapTest, TheCompletedTourShowsItsPanelAndIsMarkedFinishedInTheCustomizationScreen) {
    StoredSettings::SetInt(StoredKeys::WELCOME_TUTORIAL, 1);
    // An index of 10 is past the last city, which is how a completed tour is recognised here.
    ReachCity(10);
    scene.menus()->ClearMenusList();
    scene.menus()->ShowMenu(MenuType::TournamentInfoScreen, "unlocked");
    ASSERT_TRUE(scene.Shown(map, "TourCompleted"));
    EXPECT_EQ(Text("TourCompleted/PanelHolder/Trophies/Value"), "10/10");
    EXPECT_EQ(Text("TourCompleted/PanelHolder/Trophies/CityName"), "LOS ANGELES");
    // The continue button stays free to tap beside the panel.
    scene.Tap(map, "Panel/Continue");
    // The last city gives an unlock of its own, so its panel must take the place of the tour panel
    // before the customization screen opens.
    EXPECT_EQ(Text("NewUnlocked/PanelHolder/Title1"), "CHARACTER");
    EXPECT_FALSE(scene.Shown(map, "TourCompleted"));
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::CustomizationScreen));
    EXPECT_EQ(GameStateManager::instance->GetCurrentPlayerSkin(), 1001);
    EXPECT_TRUE(GameStateManager::instance->GetFirstTimeTourFinished());
}

} // namespace
