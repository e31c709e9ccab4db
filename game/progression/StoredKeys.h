#pragma once

#include <string>
#include <string_view>

/// Every stored-settings key the game uses. A flag array keeps one key per entry: its prefix, "_" and the
/// entry's index ("hoopUnlockedStatuses_3"); booleans are stored as int 1 or 0.
namespace StoredKeys {

// Progress, loaded and written by the game state.
inline constexpr const char* PLAYER_NAME = "playerName";
inline constexpr const char* TROPHIES_WON_BRONZE = "trophiesWonBronze";
inline constexpr const char* TROPHIES_WON_SILVER = "trophiesWonSilver";
inline constexpr const char* TROPHIES_WON_GOLD = "trophiesWonGold";
inline constexpr const char* CURRENT_DIAMONDS = "currentDiamonds";
inline constexpr const char* NUM_TOURNAMENTS_PLAYED = "numTournamentsPlayed";
inline constexpr const char* SOUNDS_ENABLED = "soundsEnabled";
inline constexpr const char* MUSIC_ENABLED = "musicEnabled";
inline constexpr const char* VIBRATIONS_ENABLED = "vibrationsEnabled";
inline constexpr const char* ADS_ENABLED = "adsEnabled";
inline constexpr const char* CURRENT_PLAYER_SKIN = "currentPlayerSkin";
inline constexpr const char* CURRENT_HOOP = "currentHoop";
inline constexpr const char* CURRENT_PET = "currentPet";
inline constexpr const char* CHARACTER_UNLOCKED_STATUSES = "characterUnlockedStatuses";
inline constexpr const char* HOOP_UNLOCKED_STATUSES = "hoopUnlockedStatuses";
inline constexpr const char* CHARACTER_TOUR_UNLOCKED_STATUSES = "characterTourUnlockedStatuses";
inline constexpr const char* HOOP_TOUR_UNLOCKED_STATUSES = "hoopTourUnlockedStatuses";
inline constexpr const char* PET_UNLOCKED_STATUSES = "petUnlockedStatuses";
inline constexpr const char* CURRENT_TOUR = "currentTour";
inline constexpr const char* FIRST_TIME_TOUR_FINISHED = "firstTimeTourFinished";
inline constexpr const char* CURRENT_TOURNAMENT_NAME = "currentTournamentName";
inline constexpr const char* CURRENT_TOURNAMENT_AI_NAMES = "currentTournamentAINames";
inline constexpr const char* CURRENT_TOURNAMENT_AI_SKIN_INDICES = "currentTournamentAISkinIndices";
inline constexpr const char* CURRENT_TOURNAMENT_WIN_STATUSES = "currentTournamentWinStatuses";
inline constexpr const char* CURRENT_TOURNAMENT_NUM_WINS = "currentTournamentNumWins";
inline constexpr const char* CURRENT_TOURNAMENT_STATUS = "currentTournamentStatus";
inline constexpr const char* CURRENT_TOURNAMENT_AI_PET_IN_ROUND = "currentTournamentAIPetInRound";
inline constexpr const char* CURRENT_TOURNAMENT_AI_PET_INDEX = "currentTournamentAIPetIndex";
inline constexpr const char* DIAMOND_5X_RATE_CURRENT_VALUE = "diamond5xRateCurrentValue";

// Tutorials and hints.
/// Finals played; missing until the first final ends. The tap hint shows while it is missing or below 3.
inline constexpr const char* TAP_LEFT_RIGHT_NUMBER = "TapLeftRightNumber";
/// 1 when the first final ends (the customisation tutorial is due), 100 once it has been acknowledged.
inline constexpr const char* CUSTOMIZATION_TUTORIAL_STATUS = "CustomizationTutorialStatus";
/// 1 once the tour map's back action first ran.
inline constexpr const char* WELCOME_TUTORIAL = "WelcomeTutorial";

// Menus, ads and promotions.
/// Only its existence is tested.
inline constexpr const char* FIRST_AD_SHOWN = "FirstAdShown";
inline constexpr const char* LAUNCH_NUMBER = "LaunchNumber";
/// Only its existence is tested.
inline constexpr const char* ALREADY_RATED = "AlreadyRated";
inline constexpr const char* SHOW_CROSS_PROMO = "ShowCrossPromo";
/// Decimal text of a 64-bit date-time value.
inline constexpr const char* PROMOTION_PREVIOUS_TIME = "promotionPreviousTimeKey";
inline constexpr const char* ADS_CONSENT = "AdsConsent";
inline constexpr const char* LAST_PROMO_ID = "lastPromoID";
/// Whole seconds from 2019-11-30 00:00 local time to the last time the reward-ad button was disabled.
inline constexpr const char* AD_BUTTON_LAST_DISABLED_TIME = "AdButtonLastDisabledTime";
inline constexpr const char* PET_USED = "PetUsed";

/// prefix + "_" + index.
inline std::string Indexed(std::string_view prefix, int index) {
    return std::string(prefix) + "_" + std::to_string(index);
}

/// "PetUsed_" + the pet's name.
inline std::string PetUsed(std::string_view petName) {
    return std::string(PET_USED) + "_" + std::string(petName);
}

} // namespace StoredKeys
