#pragma once

/// Every screen kind the menu controller shows; the values are fixed and not consecutive.
enum class MenuType {
    MainMenuScreen = 0,
    EndScreen = 1,
    PauseScreen = 2,
    SettingsScreen = 3,
    CustomizationScreen = 4,
    ShopScreen = 5,
    GameplayHUD = 6,
    Leaderboard = 7,
    LoadingScreen = 8,
    DiamondScreen = 9,
    TournamentScreen = 10,
    TrophyScreen = 11,
    NameScreen = 12,
    NotEnoughDiamondsPopup = 14,
    NoAdsAvailablePopup = 15,
    RatePopupScreen = 16,
    PersonalizedAdScreen = 17,
    QuitScreen = 18,
    QuitTournamentScreen = 19,
    TournamentInfoScreen = 20,
    CrossPromoScreen = 23,
};
