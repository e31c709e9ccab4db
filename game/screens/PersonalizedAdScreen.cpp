/*
 * Passes the player's answer on personalised ads to AdsManager, logs it, and closes through
 * BackButtonCallback. Leaving by the back key takes the same way out but sets no consent.
 */
#include "game/screens/PersonalizedAdScreen.h"

#include "game/screens/MainMenu.h"
#include "game/screens/MenuController.h"
#include "game/screens/WebAddresses.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"

void PersonalizedAdScreen::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void PersonalizedAdScreen::AgreeButtonCallback() {
    if (AdsManager::instance) {
        AdsManager::instance->SetConsent(true);
    }
    AnalyticsManager::LogCustomEvent("AllowedPersonalizedAds");
    BackButtonCallback();
}

void PersonalizedAdScreen::DisAgreeButtonCallback() {
    if (AdsManager::instance) {
        AdsManager::instance->SetConsent(false);
    }
    AnalyticsManager::LogCustomEvent("DeclinedPersonalizedAds");
    BackButtonCallback();
}

void PersonalizedAdScreen::LearnMoreButton() {
    engine::WebLinks::Open(WebAddresses::AdsPrivacyPolicy());
}

void PersonalizedAdScreen::BackButtonCallback() {
    // The popup leaves the stack before the main menu is told, so whatever the main menu shows
    // next is not stacked over it or popped in its place.
    if (menuController) {
        menuController->BackButtonCallback("");
    }
    if (MainMenu* menu = mainMenu.get()) {
        menu->PersonalizedAdScreenOkButtonClicked();
    }
}
