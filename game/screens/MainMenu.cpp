/*
 * Runs the home menu: it fills in the player's totals and progress, opens other menus, and steps
 * through first-run consent, tutorials, the rating popup and a diamond gift. Enable refreshes the
 * values and then chooses between these paths by keys in the stored settings. Routines that must
 * not run behind the splash picture wait for GameController to report it gone. While the gift is
 * paid out, crossPromoDiamondsSequenceRunning makes the button callbacks ignore presses;
 * CrossPromoReward clears it at its end.
 */
#include "game/screens/MainMenu.h"

#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/HandAnimator.h"
#include "game/screens/MenuController.h"
#include "game/screens/ScreenPictures.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/util/MyMath.h"
#include "game/extras/FXManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>

namespace {

using engine::StoredSettings;

// Guards the waits on splashScreenInFront: without such a start, SplashScreen destroys itself
// without clearing that flag, so a wait on it might not end.
bool Started() {
    return GameplayManager::instance && GameplayManager::instance->GetStartedFromInitial();
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) {
        graphic->color.a = alpha;
    }
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

} // namespace

void MainMenu::Init() {
    if (engine::Transform* button = Child("Customization")) {
        customizationButtonFinalPosition = button->position();
    }
    AdjustElementsAffectedByNotch();
    // Read after the notch adjustment, so a shift made there is included; BackButtonCallback
    // places the tutorial hand from this position.
    if (engine::Transform* button = Child("Trophies")) {
        trophiesButtonFinalPosition = button->position();
    }
    BaseMenu::Init();
    if (AdsManager::instance) {
        AdsManager::instance->ShowAd("banner", AdPlacement::Banner);
    }
}

void MainMenu::ShowChild(std::string_view path, bool shown) {
    if (engine::Transform* child = Child(path)) {
        child->gameObject()->SetActive(shown);
    }
}

// Tells the child's own active switch, not whether its parents are shown; a missing child counts
// as hidden.
bool MainMenu::ChildShown(std::string_view path) const {
    engine::Transform* child = Child(path);
    return child && child->gameObject()->activeSelf();
}

// Decides whether the red dot is shown. Characters are numbered common, rare, legendary in one
// run, and hoops common, rare in another, so a group is a start index and a size. The price tested
// depends on how many items of the group are open, not on which ones: with rare characters
// starting at 9 and 2 of them open, it is the price at index 11.
bool MainMenu::SomethingAffordable() {
    GameStateManager* state = GameStateManager::instance;
    GameData* data = GameData::instance;
    if (!state || !data) {
        return false;
    }
    int diamonds = state->GetCurrentDiamonds();
    struct Group {
        bool hoops;
        int first;
        int size;
    };
    int commonChars = data->GetCommonCharactersLength();
    int rareChars = data->GetRareCharactersLength();
    int commonHoops = data->GetCommonHoopsLength();
    const Group groups[] = {
        {false, 0, commonChars},
        {false, commonChars, rareChars},
        {false, commonChars + rareChars, data->GetLegendaryCharactersLength()},
        {true, 0, commonHoops},
        {true, commonHoops, data->GetRareHoopsLength()},
    };
    for (const Group& group : groups) {
        int unlocked = 0;
        for (int i = group.first; i < group.first + group.size; ++i) {
            bool open = group.hoops ? state->GetHoopUnlockedStatus(i) : state->GetCharacterUnlockedStatus(i);
            unlocked += open ? 1 : 0;
        }
        // A fully open group has nothing left to buy, and its next index would belong to the
        // following group. An empty group is skipped too, as 0 >= 0.
        if (unlocked >= group.size) {
            continue;
        }
        int price = group.hoops ? data->GetHoopPriceByIndex(group.first + unlocked)
                                : data->GetCharacterPriceByIndex(group.first + unlocked);
        if (diamonds >= price) {
            return true;
        }
    }
    return false;
}

void MainMenu::UpdateValues() {
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    if (diamondValue) {
        diamondValue->text = std::to_string(state->GetCurrentDiamonds());
    }
    engine::Transform* tip = trophyBarFill ? trophyBarFill->transform()->Find("Mask/Triangle") : nullptr;
    DrawCityProgress(trophiesValue.get(), trophyBarFill.get(), tip);
    const Tour& tour = state->GetCurrentTour();
    if (flagImage) {
        ShowPicture(flagImage.get(), tour.GetFlagTexture());
    }
    if (engine::Transform* group = tournamentInfoGroup.get()) {
        const City& city = tour.GetCurrentCity();
        if (auto* title = group->Find("Title")) {
            if (auto* text = title->gameObject()->GetComponent<engine::Text>()) {
                text->text = "TOURNAMENT " + std::to_string(tour.GetCurrentCityIndex() + 1);
            }
        }
        if (auto* name = group->Find("CityName")) {
            if (auto* text = name->gameObject()->GetComponent<engine::Text>()) {
                text->text = city.GetName();
            }
        }
        if (auto* round = group->Find("RoundNumber")) {
            if (auto* text = round->gameObject()->GetComponent<engine::Text>()) {
                const Tournament& tournament = state->GetCurrentTournament();
                // The first two results are enough to name the round: none entered gives ROUND 1,
                // one gives ROUND 2, both give ROUND 3.
                int played = 0;
                for (int i = 0; i < 2; ++i) {
                    played += tournament.GetWinStatusByIndex(i) != 0 ? 1 : 0;
                }
                text->text = "ROUND " + std::to_string(1 + played);
            }
        }
    }
    if (redDot) {
        redDot->SetActive(SomethingAffordable());
    }
    if (engine::GameObject* pet = engine::GameObject::Find("PlayerPet"); pet && playerPetShadow) {
        playerPetShadow->gameObject()->SetActive(state->GetCurrentPet() != 0);
    }
    SetCrossPromoButton();
}

// Decides whether the gift button is offered. A stored offer stays open on any weekday until it is
// claimed; a new one arises on the promotion weekday, unless the last claim was a day ago or less.
void MainMenu::SetCrossPromoButton() {
    bool offer = StoredSettings::HasKey(StoredKeys::SHOW_CROSS_PROMO) &&
                 StoredSettings::GetInt(StoredKeys::SHOW_CROSS_PROMO) == 1;
    if (engine::DateTime::LocalWeekday() == promotion_Show_Day && !offer) {
        offer = true;
        if (StoredSettings::HasKey(promotionPreviousTimeKey)) {
            std::string stored = StoredSettings::GetString(promotionPreviousTimeKey);
            std::int64_t binary = 0;
            auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), binary);
            std::optional<std::int64_t> then;
            // The number must fill the whole string: "123x" parses as 123 but stops early, so it
            // is treated as damaged.
            if (error == std::errc() && end == stored.data() + stored.size()) {
                then = engine::DateTime::FromBinaryToUnixSeconds(binary);
            }
            if (then) {
                // 86400 is a day in seconds. A claim at 10:00 blocks a new offer at 23:00, 46800 s
                // later, though the weekday still matches.
                offer = engine::DateTime::NowUnixSeconds() - *then > 86400;
            } else {
                // A damaged time cannot hold the offer back for a day; it is offered and the time is
                // written afresh when used.
                engine::Log::Warning("MainMenu: unreadable " + promotionPreviousTimeKey + " \"" + stored +
                                     "\"");
            }
        }
    }
    if (crossPromoButton) {
        crossPromoButton->SetActive(offer);
    }
    // Stored in both cases, so an offer left unclaimed is found again after the promotion weekday
    // has passed.
    StoredSettings::SetInt(StoredKeys::SHOW_CROSS_PROMO, offer ? 1 : 0);
    StoredSettings::Save();
    if (offer) {
        StartRoutine(AppearanceLog());
    }
}

void MainMenu::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    UpdateValues();
    ShowChild("TutorialGroup", false);
    if (StoredSettings::HasKey(StoredKeys::FIRST_AD_SHOWN)) {
        // While the customisation tutorial is pending, StartSequence is not started, so the launch
        // number stays put and no rating popup can come up over the tutorial.
        if (StoredSettings::GetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 0) == 1 &&
            StoredSettings::HasKey(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS)) {
            ShowChild("TutorialGroup", true);
        } else {
            StartRoutine("StartSequence", StartSequence());
            if (!StoredSettings::HasKey(StoredKeys::WELCOME_TUTORIAL)) {
                ShowChild("TourWelcomeGroup", true);
            }
        }
    } else {
        // The welcome group is not shown on this path, because the consent screen comes first;
        // PersonalizedAdScreenOkButtonClicked shows it afterwards.
        StartRoutine("ConsentRoutine", ConsentRoutine());
        StartRoutine("StartSequence", StartSequence());
    }
    if (GameplayManager::instance) {
        GameplayManager::instance->ResetPets();
    }
}

engine::Routine MainMenu::ConsentRoutine() {
    if (Started()) {
        while (GameController::splashScreenInFront) {
            co_await engine::NextFrame{};
        }
    }
    co_await engine::WaitForSeconds{0.5f};
    if (menuController) {
        menuController->ShowMenu(MenuType::PersonalizedAdScreen, "");
    }
    // Enable tests just for the key, so 0 marks the step as done. It is written after the waits,
    // so quitting during them brings the consent step back next time.
    StoredSettings::SetInt(StoredKeys::FIRST_AD_SHOWN, 0);
    StoredSettings::Save();
}

// Counts its own runs under LAUNCH_NUMBER and may ask for a rating. Enable starts it, so returning
// to the menu raises the number as well as launching the game does.
engine::Routine MainMenu::StartSequence() {
    if (Started()) {
        while (GameController::splashScreenInFront) {
            co_await engine::NextFrame{};
        }
    }
    bool due = false;
    if (!StoredSettings::HasKey(StoredKeys::LAUNCH_NUMBER)) {
        // The first run stores 4 and leaves due false, so the earliest number RatePopupDue is
        // asked about is 4, on the second run.
        StoredSettings::SetInt(StoredKeys::LAUNCH_NUMBER, 4);
        engine::Log::Message("launchNumber NEW");
    } else {
        int n = StoredSettings::GetInt(StoredKeys::LAUNCH_NUMBER);
        engine::Log::Message("launchNumber : " + std::to_string(n));
        StoredSettings::SetInt(StoredKeys::LAUNCH_NUMBER, n + 1);
        // The test uses the number before the increase: a stored 4 becomes 5, but RatePopupDue
        // gets 4.
        due = RatePopupDue(n);
    }
    StoredSettings::Save();
    if (!ratePopupShown && due) {
        // Set before the wait, so that another run starting within this half second cannot open a
        // second popup.
        ratePopupShown = true;
        co_await engine::WaitForSeconds{0.5f};
        if (!StoredSettings::HasKey(StoredKeys::ALREADY_RATED) && menuController) {
            menuController->ShowMenu(MenuType::RatePopupScreen, "");
        }
    }
    // Set even when nothing was due, so once a run has got here, later runs skip the popup for as
    // long as the flag stays set.
    ratePopupShown = true;
}

engine::Routine MainMenu::AppearanceLog() {
    if (Started()) {
        while (GameController::splashScreenInFront) {
            co_await engine::NextFrame{};
        }
    }
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForEndOfFrame{};
    AnalyticsManager::LogCustomEvent("free_bits_button_appeared");
}

void MainMenu::TapToPlayCallback() {
    // The gift routine animates this menu and opens another menu when it ends, so leaving in the
    // middle would mix the two.
    if (crossPromoDiamondsSequenceRunning) {
        return;
    }
    if (menuController) {
        // The old list is cleared before the match display is opened, so that the display is not
        // cleared with it.
        menuController->ClearMenusList();
    }
    if (GameplayManager::instance) {
        GameplayManager::instance->StartGameplay();
    }
    if (menuController) {
        menuController->ShowMenu(MenuType::GameplayHUD, "");
    }
}

void MainMenu::CustomizationCallback() {
    if (!crossPromoDiamondsSequenceRunning && menuController) {
        menuController->ShowMenu(MenuType::CustomizationScreen, "");
    }
}

void MainMenu::NameCallback() {
    if (!crossPromoDiamondsSequenceRunning && menuController) {
        menuController->ShowMenu(MenuType::NameScreen, "");
    }
}

void MainMenu::SettingsCallback() {
    if (!crossPromoDiamondsSequenceRunning && menuController) {
        menuController->ShowMenu(MenuType::SettingsScreen, "");
    }
}

void MainMenu::TrophyInfoCallback() {
    if (crossPromoDiamondsSequenceRunning) {
        return;
    }
    // Opening the tour map ends the welcome tutorial: the hand goes, and the Customization button
    // that BackButtonCallback hid comes back.
    ShowChild("TourWelcomeTutorialGroup", false);
    ShowChild("Customization", true);
    if (menuController) {
        menuController->ShowMenu(MenuType::TournamentInfoScreen, "next");
    }
}

void MainMenu::CrossPromoCallback() {
    if (crossPromoDiamondsSequenceRunning) {
        return;
    }
    AnalyticsManager::LogCustomEvent("free_bits_button_tapped");
    // Set before the routine starts, so a second tap cannot start a second payout.
    crossPromoDiamondsSequenceRunning = true;
    StartRoutine("CrossPromoReward", CrossPromoReward());
}

// Closes the welcome group if it is open and moves on to the step where a hand points at the
// trophies button. Otherwise it offers to quit, but not during a tutorial or while another menu is
// on top.
void MainMenu::BackButtonCallback() {
    if (crossPromoDiamondsSequenceRunning) {
        return;
    }
    if (ChildShown("TourWelcomeGroup")) {
        ShowChild("TourWelcomeGroup", false);
        ShowChild("TourWelcomeTutorialGroup", true);
        if (engine::Transform* hand = Child("TourWelcomeTutorialGroup/Hand")) {
            if (auto* animator = hand->gameObject()->GetComponent<HandAnimator>()) {
                // This offset of 1.1 * 40 = 44 adds to the 1 * 40 of orientation 2, so the hand
                // rests 84 units to the right of the button.
                animator->SetPositionAndOrientation(trophiesButtonFinalPosition +
                                                        engine::Vector3{1.1f, 0.0f, 0.0f} *
                                                            HandAnimator::WORLD_UNIT,
                                                    2);
            }
        }
        // Hidden during this tutorial step; TrophyInfoCallback shows it again.
        ShowChild("Customization", false);
        return;
    }
    bool tutorialPending = StoredSettings::HasKey(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS) &&
                           StoredSettings::GetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS) == 1;
    if (!ChildShown("TourWelcomeTutorialGroup") && !tutorialPending && menuController &&
        menuController->IsOnTop(MenuType::MainMenuScreen)) {
        menuController->ShowMenu(MenuType::QuitScreen, "");
    }
}

void MainMenu::PersonalizedAdScreenOkButtonClicked() {
    if (!StoredSettings::HasKey(StoredKeys::WELCOME_TUTORIAL)) {
        ShowChild("TourWelcomeGroup", true);
    }
}

void MainMenu::DebugAddGoldTrophies(int value) {
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    // Takes both the new total and the amount added. A true result leads to a fresh tournament, a
    // set-up match and the tour map opened with "unlocked".
    bool completed = state->SetTrophiesWonGold(state->GetTrophiesWonGold() + value, value);
    UpdateValues();
    if (completed) {
        state->ResetTournament();
        if (GameplayManager::instance) {
            GameplayManager::instance->Init();
        }
        if (menuController) {
            menuController->ClearMenusList();
            menuController->ShowMenu(MenuType::TournamentInfoScreen, "unlocked");
        }
    }
}

// Plays and pays the gift in three stages: the figure pops up, flies into the diamond total, and
// then the prize is added and the offer closed. Missing picture parts are skipped without stopping
// the payout, and without tuning values the prize is 0.
engine::Routine MainMenu::CrossPromoReward() {
    int prize = GameTuningValues::instance ? GameTuningValues::instance->GetCrossPromoDiamonds() : 0;
    engine::Transform* group = crossPromoDiamondsGroup.get();
    engine::Text* value = nullptr;
    engine::Graphic* icon = nullptr;
    if (group) {
        if (auto* child = group->Find("Value")) {
            value = child->gameObject()->GetComponent<engine::Text>();
        }
        if (auto* child = group->Find("Icon")) {
            icon = child->gameObject()->GetComponent<engine::Graphic>();
        }
        group->gameObject()->SetActive(true);
        group->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (value) {
        value->text = "+" + std::to_string(prize);
    }
    SetAlpha(value, 0.0f);
    if (icon) {
        icon->color = engine::Color::white();
    }
    co_await engine::WaitForSeconds{0.2f};
    float t = 0.0f;
    do {
        // An elastic ease overshoots 1 before it settles; the clamp keeps the scale at or below
        // 1.8 and the opacity at or below 1.
        float e = Clamp01(MyMath::EaseOutElastic(t));
        float scale = 1.0f + 0.8f * e;
        if (group) {
            group->SetLocalScale({scale, scale, scale});
        }
        SetAlpha(value, e);
        // At 1.5 per second the pop-up takes about 0.67 s.
        t += engine::Time::deltaTime() * 1.5f;
        co_await engine::WaitForEndOfFrame{};
    } while (t < 1.0f);
    // The loop ends once t reaches 1 without drawing that state, so the final values are set here.
    SetAlpha(value, 1.0f);
    if (group) {
        group->SetLocalScale({1.8f, 1.8f, 1.8f});
    }
    co_await engine::WaitForSeconds{0.1f};
    engine::Vector3 start = group ? group->position() : engine::Vector3{};
    // With no total to fly to, the figure shrinks and fades where it is.
    engine::Vector3 end = diamondValue ? diamondValue->transform()->position() : start;
    t = 0.0f;
    do {
        float a = MyMath::EaseInQuad(t);
        if (group) {
            group->SetPosition(engine::Vector3::Lerp(start, end, a));
            // Shrinks from 1.8 to 0.5 as a goes from 0 to 1: at a = 0.5 the scale is 1.15 and the
            // opacity 0.75.
            float scale = 1.8f + (0.5f - 1.8f) * a;
            group->SetLocalScale({scale, scale, scale});
        }
        SetAlpha(value, 1.0f - 0.5f * a);
        SetAlpha(icon, 1.0f - 0.5f * a);
        t += engine::Time::deltaTime() * 1.7f;
        co_await engine::WaitForEndOfFrame{};
    } while (t < 1.0f);
    if (group) {
        group->gameObject()->SetActive(false);
        // Put back after hiding, so the jump is not seen and the next gift starts from the same
        // place.
        group->SetPosition(start);
    }
    if (FXManager::instance) {
        FXManager::instance->DiamondCollected(end);
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect("DiamondScreenReward");
    }
    co_await engine::WaitForSeconds{0.5f};
    if (GameStateManager* state = GameStateManager::instance) {
        // The total changes here, after the flight, so that the number rises when the figure has
        // arrived.
        state->AddDiamonds(prize);
        if (diamondValue) {
            diamondValue->text = std::to_string(state->GetCurrentDiamonds());
        }
    }
    co_await engine::WaitForSeconds{0.3f};
    // The time and the cleared flag are both needed: with the flag alone the offer would return on
    // the same promotion day, and with the time alone the stored 1 would keep it open.
    StoredSettings::SetString(promotionPreviousTimeKey, std::to_string(engine::DateTime::NowLocalBinary()));
    if (crossPromoButton) {
        crossPromoButton->SetActive(false);
    }
    StoredSettings::SetInt(StoredKeys::SHOW_CROSS_PROMO, 0);
    StoredSettings::Save();
    if (menuController) {
        menuController->ShowMenu(MenuType::CrossPromoScreen, "");
    }
    // Released after the next menu has been opened, so presses are ignored up to that point.
    crossPromoDiamondsSequenceRunning = false;
}
