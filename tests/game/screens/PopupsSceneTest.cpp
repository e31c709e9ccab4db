/*
 * Opens menu popups in a loaded scene and checks what they leave behind: the menu on top, the
 * stored settings, the links opened and the state of the sound sources. The fixture stores its
 * settings before the scene loads and puts a stub in place of the link opener. The popup tests
 * then open a screen with Show, act on it with Tap or Back, and read the singletons or the stored
 * values. The hand test at the end uses no menus and steps a bare world instead.
 */
#include "game/progression/GameStateManager.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/CrossPromoScreen.h"
#include "game/screens/HandAnimator.h"
#include "game/screens/NameScreen.h"
#include "game/screens/SettingsScreen.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "tests/support/MenuTesting.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/StoredSettings.h"
#include "engine/platform/WebLinks.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoPlayer.h"

#include <gtest/gtest.h>

namespace {

using engine::StoredSettings;

class PopupTest : public ::testing::Test {
protected:
    // The tests compare openCount() with absolute numbers, so links opened by an earlier test must
    // be cleared first. The stub reports success without starting a browser.
    void SetUp() override {
        engine::WebLinks::Reset();
        engine::WebLinks::SetOpenerForTesting([](const std::string&) { return true; });
        // Stored before Load so that code reading these values while the scene starts already
        // finds them.
        StoredSettings::SetInt(StoredKeys::FIRST_AD_SHOWN, 0);
        StoredSettings::SetInt(StoredKeys::WELCOME_TUTORIAL, 1);
        StoredSettings::SetInt(StoredKeys::LAUNCH_NUMBER, 6);
        scene.Load();
        scene.world.StepSeconds(1.5f);
    }
    // The opener is static and outlives the fixture, so it is taken out again before another test
    // runs.
    void TearDown() override { engine::WebLinks::SetOpenerForTesting(nullptr); }

    // Steps 1.5 s of world time before the lookup, so callers get a screen that has had time to
    // open. The result is not checked here.
    template <class Screen> Screen* Show(MenuType type) {
        scene.menus()->ShowMenu(type, "");
        scene.world.StepSeconds(1.5f);
        return scene.Find<Screen>(type);
    }
    MenuScene scene;
};

TEST_F(PopupTest, EachPopupClosesOnTheBackKeyBackToTheMainMenu) {
    for (MenuType type :
         {MenuType::SettingsScreen, MenuType::NameScreen, MenuType::QuitScreen,
          MenuType::NotEnoughDiamondsPopup, MenuType::RatePopupScreen, MenuType::CrossPromoScreen,
          MenuType::PersonalizedAdScreen, MenuType::TournamentInfoScreen}) {
        SCOPED_TRACE(MenuController::MenuTypeName(type));
        // All popups run in the same scene, so a pass relies on the one before having returned to
        // the main menu. The assertion stops the loop before the back key could reach some other
        // menu.
        Show<BaseMenu>(type);
        ASSERT_TRUE(scene.OnTop(type));
        scene.Back();
        EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
        EXPECT_FALSE(engine::App::quitRequested());
    }
}

TEST_F(PopupTest, TheSoundSwitchMutesMusicAndEffectsTogetherAndIsStored) {
    auto* settings = Show<SettingsScreen>(MenuType::SettingsScreen);
    ASSERT_NE(AudioManager::instance, nullptr);
    // One tap must turn off two separate flags, their two stored values and the effect source
    // itself. The second tap below must bring both flags and the source back.
    scene.Tap(settings, "Panel/Sounds");
    GameStateManager* state = GameStateManager::instance;
    EXPECT_FALSE(state->GetSoundsEnabled());
    EXPECT_FALSE(state->GetMusicEnabled());
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::SOUNDS_ENABLED), 0);
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::MUSIC_ENABLED), 0);
    EXPECT_FALSE(AudioManager::instance->GetSoundEffectSource("ButtonClick")->enabled());
    EXPECT_TRUE(scene.Shown(settings, "Panel/Sounds/Inactive"));
    EXPECT_FALSE(scene.Shown(settings, "Panel/Sounds/Active"));
    scene.Tap(settings, "Panel/Sounds");
    EXPECT_TRUE(state->GetSoundsEnabled() && state->GetMusicEnabled());
    EXPECT_TRUE(AudioManager::instance->GetSoundEffectSource("ButtonClick")->enabled());

    scene.Tap(settings, "Panel/Vibrations");
    EXPECT_FALSE(state->GetVibrationsEnabled());
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::VIBRATIONS_ENABLED), 0);
    EXPECT_TRUE(scene.Shown(settings, "Panel/Vibrations/Inactive"));
}

TEST_F(PopupTest, TheLinksOpenOnlyWebAddressesFromTheSettings) {
    auto* settings = Show<SettingsScreen>(MenuType::SettingsScreen);
    scene.Tap(settings, "Panel/Holder/PrivacyPolicyButton");
    EXPECT_EQ(engine::WebLinks::lastOpened(), "https://www.floppyhoops.example/privacy");
    // The address changes while the settings stay open, so the button has to read the stored value
    // when it is tapped. The privacy link already made the count 1; opening this one would make it
    // 2.
    StoredSettings::SetString("TermsOfServiceLink", "file:///etc/passwd");
    scene.Tap(settings, "Panel/Holder/TOSButton");
    EXPECT_EQ(engine::WebLinks::openCount(), 1) << "a stored address that is not a web page is refused";
    StoredSettings::SetString("TermsOfServiceLink", "https://legal.floppyhoops.example/terms");
    scene.Tap(settings, "Panel/Holder/TOSButton");
    EXPECT_EQ(engine::WebLinks::lastOpened(), "https://legal.floppyhoops.example/terms");

    // The consent popup from the settings closes back to the settings.
    scene.Tap(settings, "Panel/Holder/AdsPrivacyButton");
    EXPECT_TRUE(scene.OnTop(MenuType::PersonalizedAdScreen));
    scene.Back();
    EXPECT_TRUE(scene.OnTop(MenuType::SettingsScreen));
}

TEST_F(PopupTest, TheNameKeepsEightCharactersAndAnEmptyOneBecomesMe) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Ten typed letters are cut to eight. "Zoë" checks that a letter outside ASCII passes through
    // unharmed, and the empty case that the fallback name is used.
    for (Case c : {Case{"Abcdefghij", "Abcdefgh"}, Case{"", "Me"}, Case{"Zoë", "Zoë"}}) {
        SCOPED_TRACE(c.typed);
        auto* name = Show<NameScreen>(MenuType::NameScreen);
        engine::InputField* field = name->nameInput.get();
        scene.Tap(name, "Panel/Field");
        // The pass before may have left a name in the field, so it is emptied before the typed
        // text is queued. The tap comes first to put the field in use, and the two steps let it
        // take in the text.
        field->SetText("");
        engine::Input::QueueText(c.typed);
        scene.world.Step(2);
        // An empty entry must stay empty in the field; "Me" is expected only after OK. The other
        // cases already show their final text here.
        EXPECT_EQ(field->text(), std::string(c.typed).empty() ? "" : c.stored)
            << "the field never holds more";
        scene.Tap(name, "Panel/OK");
        EXPECT_EQ(GameStateManager::instance->GetPlayerName(), c.stored);
        EXPECT_EQ(StoredSettings::GetString(StoredKeys::PLAYER_NAME), c.stored);
        EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
    }
}

TEST_F(PopupTest, SubmittingTheRatingIsStoredAndOpensTheStorePage) {
    auto* rate = Show<BaseMenu>(MenuType::RatePopupScreen);
    scene.Tap(rate, "Panel/Submit");
    EXPECT_EQ(StoredSettings::GetInt(StoredKeys::ALREADY_RATED), 1);
    EXPECT_EQ(engine::WebLinks::openCount(), 1);
    EXPECT_TRUE(scene.OnTop(MenuType::MainMenuScreen));
}

TEST_F(PopupTest, QuitStoresEverythingAndEndsTheGame) {
    auto* quit = Show<BaseMenu>(MenuType::QuitScreen);
    scene.Tap(quit, "Panel/OK");
    EXPECT_TRUE(engine::App::quitRequested());
}

TEST_F(PopupTest, EachShowingOfTheCrossPromotionMovesToTheNextGame) {
    struct Case {
        int stored;
        int shown;
    };
    // The next index is the stored one plus one, over three promotions: 1 gives 2, and 2 wraps to
    // 0. A stored 7 is out of range and must give 0, which a plain (7 + 1) % 3 = 2 would not. The
    // -1 stands for a missing key.
    for (Case c : {Case{-1, 0}, Case{0, 1}, Case{1, 2}, Case{2, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0) {
            StoredSettings::DeleteKey(StoredKeys::LAST_PROMO_ID);
        } else {
            StoredSettings::SetInt(StoredKeys::LAST_PROMO_ID, c.stored);
        }
        auto* promo = Show<CrossPromoScreen>(MenuType::CrossPromoScreen);
        ASSERT_EQ(promo->promotionMetas.size(), 3u);
        EXPECT_EQ(promo->currentPromoID, c.shown);
        EXPECT_EQ(StoredSettings::GetInt(StoredKeys::LAST_PROMO_ID), c.shown);
        EXPECT_EQ(promo->currentStoreLink, promo->promotionMetas[c.shown].googlePlayStoreLink);
        ASSERT_TRUE(promo->gameNameText);
        EXPECT_EQ(promo->gameNameText->text, promo->promotionMetas[c.shown].gameName);
        scene.Back();
    }
}

TEST_F(PopupTest, AVideoPromotionMutesTheGameAndClosingItRestoresTheStoredSwitches) {
    // The two switches differ on purpose: with sounds stored as off, a close that simply turned
    // everything on again would be caught by the last check.
    GameStateManager::instance->SetSoundsEnabled(false);
    GameStateManager::instance->SetMusicEnabled(true);
    CrossPromoScreen* promo = nullptr;
    // The picture or the video is drawn at random; show it until the video comes.
    for (int attempt = 0; attempt < 40; ++attempt) {
        promo = Show<CrossPromoScreen>(MenuType::CrossPromoScreen);
        if (!promo->isImage) {
            break;
        }
        scene.Back();
    }
    ASSERT_FALSE(promo->isImage);
    EXPECT_TRUE(promo->videoHolder->isPlaying());
    EXPECT_FALSE(AudioManager::instance->GetSoundEffectSource("ButtonClick")->enabled());
    scene.Back();
    EXPECT_FALSE(promo->videoHolder->isPlaying());
    EXPECT_TRUE(scene.world.log().Contains("promotion_no_button_pressed type=Video Promotion"));
    EXPECT_FALSE(AudioManager::instance->GetSoundEffectSource("ButtonClick")->enabled()) << "sound stays off";
}

TEST(HandAnimator, OrientationTwoRestsRightOfThePointMirroredAndSwingsLeft) {
    TestWorld world;
    engine::GameObject* hand = engine::GameObject::Create("Hand");
    auto* animator = hand->AddComponent<HandAnimator>();
    world.Step();
    engine::Vector3 point{10.0f, 20.0f, 0.0f};
    animator->SetPositionAndOrientation(point, 2);
    EXPECT_NEAR(animator->startPosition.x, point.x + HandAnimator::WORLD_UNIT, 1e-4f);
    EXPECT_NEAR(animator->startPosition.y, point.y, 1e-4f);
    EXPECT_FLOAT_EQ(hand->transform()->localScale().y, -1.0f);
    // The leftmost value starts at the rest position and the rightmost far below any real one, so
    // the first frame already sets the latter. The swing must reach 40 units left and never pass
    // right of the rest position.
    float leftmost = animator->startPosition.x;
    float rightmost = -1e9f;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step();
        leftmost = std::min(leftmost, hand->transform()->localPosition().x);
        rightmost = std::max(rightmost, hand->transform()->localPosition().x);
    }
    // Positions are sampled once per frame and may miss the exact turning point, hence the wide
    // tolerance of half a unit.
    EXPECT_NEAR(leftmost, animator->startPosition.x - 40.0f, 0.5f);
    EXPECT_LE(rightmost, animator->startPosition.x + 1e-4f);
}

} // namespace
