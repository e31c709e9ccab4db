/*
 * Drives the customization screen inside a loaded menu scene and checks what it shows, stores and
 * charges. The fixture freezes the clock and seeds the store before loading, so the scene starts
 * from known values. The tests then set diamonds or unlocks through the game state, open the
 * screen and press its buttons by callback or by tap. Results are read back from the slot objects,
 * the game state and the stored settings. Slots count from 1 here, while the screen's item list
 * and the common item numbers count from 0.
 */
#include "game/screens/CustomizationScreen.h"

#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/ScrollSnapper.h"
#include "tests/support/MenuTesting.h"
#include "tests/support/ScreenTesting.h"

#include "engine/core/DateTime.h"
#include "engine/core/StoredSettings.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::StoredSettings;

class CustomizationTest : public ::testing::Test {
protected:
    // The stored values go in before Load so that the main menu starts as for a returning player.
    // An empty store would open the consent screen and launch number 5 the rating popup, and
    // either would lie over the menus used here.
    void SetUp() override {
        engine::DateTime::SetNowForTesting(NOW);
        StoredSettings::SetInt(StoredKeys::FIRST_AD_SHOWN, 0);
        StoredSettings::SetInt(StoredKeys::WELCOME_TUTORIAL, 1);
        StoredSettings::SetInt(StoredKeys::LAUNCH_NUMBER, 6);
        scene.Load();
        shop = scene.Find<CustomizationScreen>(MenuType::CustomizationScreen);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use shop
        // without checking it.
        ASSERT_NE(shop, nullptr);
        state = GameStateManager::instance;
    }
    // The test clock is static, so a frozen time left behind would carry over into later tests of
    // the same process.
    void TearDown() override { engine::DateTime::SetNowForTesting(std::nullopt); }

    void Open(const std::string& arguments = "") {
        scene.menus()->ShowMenu(MenuType::CustomizationScreen, arguments);
        scene.world.Step(2);
    }
    std::string Text(std::string_view path) const {
        return shop->transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text;
    }
    // Slot 4 reads items[3], so the smallest valid slot is 1. A part that cannot be found counts
    // as not showing, and only the part's own active flag is read, not its parents'.
    bool SlotPart(int slot, std::string_view part) const {
        engine::Transform* child = shop->items[slot - 1]->Find(part);
        return child && child->gameObject()->activeSelf();
    }
    // Runs a random unlock to its end.
    void Unlock() {
        shop->UnlockRandomCallback();
        // The unlock runs over several frames, so the world is stepped until it reports its end. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(scene.world.StepUntil([this] { return !shop->UnlockRunning(); }, 600));
    }

    static constexpr std::int64_t NOW = 1797760800;
    MenuScene scene;
    CustomizationScreen* shop = nullptr;
    GameStateManager* state = nullptr;
};

TEST_F(CustomizationTest, EveryChildItsCodeLooksUpExists) {
    Open();
    std::vector<std::string> paths;
    for (int s = 1; s <= 24; ++s) {
        // Six slots share a group: slot 6 gives (6 - 1) / 6 + 1 = 1, slot 7 gives 2 and slot 24
        // gives 4.
        std::string slot = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group" +
                           std::to_string((s - 1) / 6 + 1) + "/ItemGroup" + std::to_string(s);
        for (const char* part :
             {"/BGLocked", "/BGUnlocked", "/BGSelected", "/Button", "/Icon", "/TextReplace"}) {
            EXPECT_NE(shop->transform()->Find(slot + part), nullptr) << slot << part;
        }
    }
    ExpectChildrenExist(shop->gameObject(),
                        {"TutorialGroup", "Panel/PanelObjectsGroup/DotsGroup/EmptyDot4",
                         "Panel/PanelObjectsGroup/DotsGroup/FilledDot4", "CharGroup/Shadow",
                         "PetGroup/Shadow", "PlayAd/DisabledIcon", "PlayAd/BG", "UnlockRandom/Value"});
    ExpectNoMissingChildren(scene.world.log());
}

// The slots a tab shows over its four pages, and a page's label.
struct PageCase {
    // 1 is characters, 2 hoops and 3 pets; pages count from 1, like rarityInFront.
    int tab;
    int page;
    const char* label;
    std::set<int> slots;
};

// Both ends are included and join the numbers already in more: Range(1, 3, {19}) gives 1, 2, 3 and
// 19.
std::set<int> Range(int first, int last, std::set<int> more = {}) {
    for (int s = first; s <= last; ++s) {
        more.insert(s);
    }
    return more;
}

TEST_F(CustomizationTest, PagesShowTheirRarityGroupsSlots) {
    state->UnlockTourHoop(1);
    Open();
    // The slots belong to the whole tab, because its pages lie side by side in one scroll view;
    // the set therefore repeats for each page of a tab. Characters leave 17 and 18 hidden, since
    // the third group of six is filled only from 13 to 16.
    const PageCase cases[] = {
        {1, 1, "COMMON", Range(1, 16, {19, 20})},
        {1, 2, "RARE", Range(1, 16, {19, 20})},
        {1, 3, "LEGENDARY", Range(1, 16, {19, 20})},
        {1, 4, "WORLD TOUR", Range(1, 16, {19, 20})},
        {2, 2, "RARE", Range(1, 10, {13, 14, 19, 20})},
        {2, 3, "LEGENDARY", Range(1, 10, {13, 14, 19, 20})},
        {3, 1, "PREMIUM", Range(1, 3)},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.page));
        (c.tab == 1   ? shop->CharactersButtonCallback()
         : c.tab == 2 ? shop->HoopsButtonCallback()
                      : shop->PetsButtonCallback());
        if (c.tab != 3) {
            // The callback takes the number of pages to move, not a page number: going from page 4
            // to page 2 passes -2, and 0 stays. The cases run on one open screen, so the distance
            // depends on where the previous case ended.
            shop->LeftRightArrowButtonCallback(c.page - shop->rarityInFront);
        }
        EXPECT_EQ(Text("Rarity"), c.label);
        for (int s = 1; s <= 24; ++s) {
            EXPECT_EQ(shop->items[s - 1]->gameObject()->activeSelf(), c.slots.count(s) == 1) << "slot " << s;
        }
    }
    // Tour hoop 1001 current: the hoops tab opens on the tour page with slot 20 selected.
    state->SetCurrentHoop(1001);
    Open();
    shop->HoopsButtonCallback();
    EXPECT_EQ(shop->rarityInFront, 4);
    EXPECT_TRUE(SlotPart(20, "BGSelected"));
    EXPECT_FALSE(SlotPart(19, "BGSelected"));
    // Tour items are never for sale.
    EXPECT_FALSE(shop->unlockRandomGroup->gameObject()->activeSelf());
    // A price of -1 marks a page with nothing for sale; it is not an amount to charge.
    EXPECT_EQ(shop->GetNextUnlockItemPrice(), -1);
    EXPECT_EQ(shop->bgBottom->Find("Desc")->gameObject()->GetComponent<engine::Text>()->text,
              "Next hoop unlocks after completing\nChicago");
}

TEST_F(CustomizationTest, ARandomUnlockCostsThePricesInOrderAndNeverPicksAnUnlockedItem) {
    Open();
    GameData* data = GameData::instance;
    int commons = data->GetCommonCharactersLength();
    // Only character 0 is unlocked on a fresh game.
    for (int k = 1; k < commons; ++k) {
        SCOPED_TRACE(k);
        // The price follows the number of purchases, not the character drawn: the second purchase
        // costs the price at index 2 even if the draw unlocks character 5.
        int price = data->GetCharacterPriceByIndex(k);
        ASSERT_EQ(shop->GetNextUnlockItemPrice(), price);
        state->SetCurrentDiamonds(price);
        std::vector<bool> before = state->GetCharacterUnlockedStatuses();
        Unlock();
        EXPECT_EQ(state->GetCurrentDiamonds(), 0) << "diamonds equal to the price leave none";
        std::vector<bool> after = state->GetCharacterUnlockedStatuses();
        int newly = 0;
        // The draw is random, so the two snapshots show which character came. None may be lost and
        // exactly one must be new, which rules out a draw that lands on an owned character.
        for (int i = 0; i < commons; ++i) {
            EXPECT_FALSE(before[i] && !after[i]);
            if (!before[i] && after[i]) {
                ++newly;
                EXPECT_EQ(state->GetCurrentPlayerSkin(), i) << "the new character is chosen";
            }
        }
        EXPECT_EQ(newly, 1);
    }
    EXPECT_FALSE(shop->unlockRandomGroup->gameObject()->activeSelf()) << "nothing is left to buy on the page";
}

TEST_F(CustomizationTest, TooFewDiamondsOpenThePopupAndSpendNothing) {
    Open();
    // One diamond short is the largest balance that must be refused. The price can be asked for
    // again below, because a refused purchase leaves the next price as it was.
    state->SetCurrentDiamonds(shop->GetNextUnlockItemPrice() - 1);
    shop->UnlockRandomCallback();
    EXPECT_TRUE(scene.OnTop(MenuType::NotEnoughDiamondsPopup));
    EXPECT_FALSE(shop->UnlockRunning());
    EXPECT_EQ(state->GetCurrentDiamonds(), shop->GetNextUnlockItemPrice() - 1);
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::CustomizationScreen));
}

TEST_F(CustomizationTest, TheBackKeyWaitsForARunningUnlock) {
    Open();
    state->SetCurrentDiamonds(100000);
    shop->UnlockRandomCallback();
    // Without this check the back key could arrive after the unlock had ended, and the test would
    // say nothing about waiting.
    ASSERT_TRUE(shop->UnlockRunning());
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::CustomizationScreen));
    ASSERT_TRUE(scene.world.StepUntil([this] { return !shop->UnlockRunning(); }, 600));
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
}

TEST_F(CustomizationTest, ChoosingAnItemStoresItAndMovesTheSelection) {
    state->UnlockCharacter(3);
    state->UnlockHoop(2);
    Open();
    // The slot number is one above the item number, so ItemGroup4 chooses character 3, and slot 3
    // further down stores hoop 2 and pet 2.
    scene.Tap(shop, "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group1/ItemGroup4/Button");
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::CURRENT_PLAYER_SKIN, -1), 3);
    EXPECT_TRUE(SlotPart(4, "BGSelected"));
    EXPECT_FALSE(SlotPart(1, "BGSelected"));
    shop->HoopsButtonCallback();
    shop->ItemButtonCallback(3);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::CURRENT_HOOP, -1), 2);
    shop->PetsButtonCallback();
    shop->ItemButtonCallback(3);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::CURRENT_PET, -1), 2);
    // A locked slot has no button to press.
    shop->CharactersButtonCallback();
    EXPECT_FALSE(SlotPart(2, "Button"));
}

TEST_F(CustomizationTest, ThePagesSnapToTheNearestWholePageWhenReleased) {
    Open();
    ScrollSnapper* snapper = shop->scrollSnapper.get();
    engine::ScrollRect* view = snapper->myScrollRect.get();
    struct Release {
        float at;
        int page;
    };
    // Page 2 sits at a third of the way; released slowly past half way towards it, or short of it.
    for (Release release : {Release{0.2f, 2}, Release{0.12f, 1}, Release{0.55f, 3}}) {
        // The pages rest at 0, 1/3, 2/3 and 1, so the borders between the first three are 1/6 and
        // 1/2. 0.2 lies past 0.167 and goes to page 2, 0.12 falls back to page 1, and 0.55 lies
        // past 0.5 and goes to page 3.
        SCOPED_TRACE(release.at);
        snapper->SnapToIndex(0);
        engine::PointerEventData data;
        // The order follows a real drag: it is under way, the view moves, a frame passes, and only
        // then does it end. The small velocity set afterwards stands for a slow release.
        snapper->OnDrag(data);
        view->SetHorizontalNormalizedPosition(release.at);
        scene.world.Step();
        snapper->OnEndDrag(data);
        view->SetVelocity({5.0f, 0.0f});
        scene.world.StepSeconds(1.0f);
        EXPECT_EQ(snapper->GetScrollIndex() + 1, release.page);
        EXPECT_NEAR(view->horizontalNormalizedPosition(), (release.page - 1) / 3.0f, 1e-3f);
        EXPECT_EQ(shop->rarityInFront, release.page) << "the label follows the page";
    }
}

TEST_F(CustomizationTest, TheVideoButtonStopsAtItsLimitAndCountsDownAcrossARestart) {
    GameTuningValues* tuning = GameTuningValues::instance;
    Open();
    int diamonds = state->GetCurrentDiamonds();
    // The two calls together add a single reward, yet both count towards the limit, so the next
    // one reaches it.
    shop->CustomizationScreenAdFinished(true);
    shop->CustomizationScreenAdFinished(false);
    EXPECT_EQ(state->GetCurrentDiamonds(), diamonds + tuning->GetCustomizationScreenAdReward());
    EXPECT_FALSE(scene.Shown(shop, "PlayAd/DisabledIcon"));
    shop->CustomizationScreenAdFinished(false);
    ASSERT_TRUE(scene.Shown(shop, "PlayAd/DisabledIcon")) << "the third closed video disables the button";
    scene.world.Step();
    EXPECT_EQ(Text("PlayAd/DisabledIcon/Text"), "READY IN\n30:00");

    // After a restart the stored time still holds the button back, until the cooldown has passed.
    std::int64_t disabledAt = StoredSettings::GetInt(StoredKeys::AD_BUTTON_LAST_DISABLED_TIME);
    scene.world.ReopenStore();
    scene.menus()->ClearMenusList();
    // The clock stands at exactly the cooldown after the start, the border case: the screen opens
    // with the button still held at 00:00, and the next frame frees it. The unchanged stored time
    // shows that reopening does not start the wait afresh.
    engine::DateTime::SetNowForTesting(NOW + tuning->GetCustomizationScreenAdCooldown());
    scene.menus()->ShowMenu(MenuType::CustomizationScreen, "");
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::AD_BUTTON_LAST_DISABLED_TIME), disabledAt);
    EXPECT_TRUE(scene.Shown(shop, "PlayAd/DisabledIcon")) << "exactly the cooldown is not enough";
    EXPECT_EQ(Text("PlayAd/DisabledIcon/Text"), "READY IN\n00:00");
    scene.world.Step();
    EXPECT_FALSE(scene.Shown(shop, "PlayAd/DisabledIcon"));
}

TEST_F(CustomizationTest, TheCountdownLeavesOutWholeHours) {
    // 3700 seconds are 1 hour, 1 minute and 40 seconds, and the label keeps only 01:40. Storing
    // the present time as the start leaves the full cooldown to run.
    GameTuningValues::instance->customizationScreenAdCooldown = 3700;
    StoredSettings::SetInt(StoredKeys::AD_BUTTON_LAST_DISABLED_TIME,
                           static_cast<int>(engine::DateTime::SecondsSinceNov2019Local()));
    Open();
    EXPECT_EQ(Text("PlayAd/DisabledIcon/Text"), "READY IN\n01:40");
}

TEST_F(CustomizationTest, ThePendingTutorialIgnoresTheBackKeyUntilItsButton) {
    // Status 1 means the tutorial is still to be shown; its button stores 100, after which the
    // back key works again.
    StoredSettings::SetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 1);
    Open();
    ASSERT_TRUE(scene.Shown(shop, "TutorialGroup"));
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::CustomizationScreen));
    scene.Tap(shop, "TutorialGroup/Panel/OK");
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS), 100);
    EXPECT_FALSE(scene.Shown(shop, "TutorialGroup"));
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
}

} // namespace

namespace {

TEST_F(CustomizationTest, TappingTheUnlockButtonBuysThroughTheInputSystem) {
    state->SetCurrentDiamonds(1000);
    Open();
    scene.Tap(shop, "UnlockRandom");
    // Either sign is enough, a running unlock or a smaller balance, so the test does not depend on
    // the frame in which the price is taken.
    EXPECT_TRUE(shop->UnlockRunning() || state->GetCurrentDiamonds() < 1000);
}

} // namespace
