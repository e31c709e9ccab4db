/*
 * Settles a finished tournament when the screen opens: Enable counts the wins, records the
 * matching trophy, dresses the screen and starts the fly-in. From there a decline goes through
 * BackButtonCallback to the main menu or the tournament info, while a watched video goes through
 * TrophyScreenAdFinished and NextScreenAfterSometime to the diamond screen. Both exits reset the
 * tournament, so numWins and cityCompleted, taken in Enable, carry the result past that reset.
 * While waitingForAdToFinish is set, neither the back path nor another video request gets through.
 */
#include "game/screens/TrophyScreen.h"

#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/screens/MenuController.h"
#include "game/screens/TrophyBar.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/util/MyMath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

using engine::Vector3;

namespace {

void PlaySound(const char* name) {
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect(name);
    }
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) {
        o->SetActive(active);
    }
}

// Four full swings of a wobble.
constexpr float WOBBLE_END = 8.0f * engine::Mathf::PI;

} // namespace

void TrophyScreen::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
    if (AdsManager::instance) {
        Listen(AdsManager::instance->TrophyScreenAdFinished,
               [this](bool value) { TrophyScreenAdFinished(value); });
    }
    // The group's laid-out position is its landing point, so it has to be read before
    // AnimateTrophy first moves the group. The flight starts 70 units higher in y.
    if (engine::Transform* group = trophyGroup.get()) {
        trophyFinalPosition = group->localPosition();
        trophyStartPosition = trophyFinalPosition + Vector3{0.0f, 70.0f, 0.0f};
    }
    trophyFinalScale = {1.0f, 1.0f, 1.0f};
    trophyStartScale = {0.38f, 0.38f, 0.38f};
}

// Searches under the trophy group first and then from the screen itself, so callers need not know
// where a piece sits. A path found in neither place is ignored.
void TrophyScreen::SetChildActive(const char* path, bool active) {
    engine::Transform* base = trophyGroup.get();
    engine::Transform* child = base ? base->Find(path) : nullptr;
    if (!child) {
        child = Child(path);
    }
    if (child) {
        child->gameObject()->SetActive(active);
    }
}

// Has lasting effects: with a game state present, each call counts one more tournament played and
// may add a trophy. It should therefore run once per finished tournament, before the tournament is
// reset.
void TrophyScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    waitingForAdToFinish = false;
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    numWins = state->GetCurrentTournament().GetNumberOfWins();
    state->SetNumTournamentsPlayed(state->GetNumTournamentsPlayed() + 1);
    AnalyticsManager::LogCustomEvent("TournamentCompleted",
                                     {{"TotalTournamentsPlayed", state->GetNumTournamentsPlayed()}});
    cityCompleted = false;
    state->ResetCityUnlockVariables();
    switch (numWins) {
    case 0:
        AnalyticsManager::LogCustomEvent("NoTrophyWon");
        break;
    case 1:
        state->SetTrophiesWonBronze(state->GetTrophiesWonBronze() + 1);
        AnalyticsManager::LogCustomEvent("BronzeTrophyWon",
                                         {{"CurrentTotalBronzeTrophies", state->GetTrophiesWonBronze()}});
        break;
    case 2:
        state->SetTrophiesWonSilver(state->GetTrophiesWonSilver() + 1);
        AnalyticsManager::LogCustomEvent("SilverTrophyWon",
                                         {{"CurrentTotalSilverTrophies", state->GetTrophiesWonSilver()}});
        break;
    // Three wins or more count as gold, matching the numWins >= 3 tests below. Only this case can
    // set cityCompleted, which later picks the screen that follows.
    default:
        cityCompleted = state->SetTrophiesWonGold(state->GetTrophiesWonGold() + 1, 1);
        AnalyticsManager::LogCustomEvent("GoldTrophyWon",
                                         {{"CurrentTotalGoldTrophies", state->GetTrophiesWonGold()}});
        break;
    }

    if (engine::Text* diamonds = diamondValue.get()) {
        diamonds->text = std::to_string(state->GetCurrentDiamonds());
    }
    // Drawn after the award above, so the bar reads the city's progress with this tournament's
    // result already recorded.
    ShowTrophyBar(state->GetCurrentTour().GetCurrentCity(), trophiesValue.get(), trophyBarFill.get());

    bool won = numWins > 0;
    SetActive(titleText, won);
    SetActive(lookInside, won);
    SetActive(noThanks, false);
    SetActive(continueButton, !won);
    SetChildActive("YouLost", !won);
    if (won) {
        StartRoutine("ShowNoThanksAfterSomeTime", ShowNoThanksAfterSomeTime());
    }
    // Without a win the text ends up as the bronze one, but the title object was hidden above, so
    // it does not show.
    if (auto* heading = titleText ? titleText->GetComponent<engine::Text>() : nullptr) {
        heading->text = numWins >= 3 ? "GOLD TROPHY!" : numWins == 2 ? "SILVER TROPHY!" : "BRONZE TROPHY!";
    }

    // All sparkles go off first, so those turned on below are activated afresh even if an earlier
    // visit left them on. Two wins, for example, light Sparkle1 and Sparkle2.
    for (const char* sparkle : {"Sparkle1", "Sparkle2", "Sparkle3"}) {
        SetChildActive(sparkle, false);
    }
    SetChildActive("ShineLine", won);
    SetChildActive("TrophyGold", numWins >= 3);
    SetChildActive("TrophySilver", numWins == 2);
    SetChildActive("TrophyBronze", numWins == 1);
    SetChildActive("Sparkle1", won);
    SetChildActive("Sparkle2", numWins >= 2);
    SetChildActive("Sparkle3", numWins >= 3);
    StartRoutine("AnimateTrophy", AnimateTrophy());
}

engine::Routine TrophyScreen::ShowNoThanksAfterSomeTime() {
    co_await engine::WaitForSeconds{2.0f};
    SetActive(noThanks, true);
}

// Flies the group in, then alternates a rest and a wobble without end. It never finishes by itself
// once the group exists, so each exit has to stop it by name.
engine::Routine TrophyScreen::AnimateTrophy() {
    engine::Transform* group = trophyGroup.get();
    if (!group) {
        co_return;
    }
    group->SetLocalPosition(trophyStartPosition);
    group->SetLocalScale(trophyStartScale);
    group->SetLocalRotation(engine::Quaternion::identity());
    PlaySound(numWins > 0 ? "TrophyTrumpet" : "RoundLost");
    co_await engine::WaitForSeconds{0.15f};
    float t = 0.0f;
    while (t < 1.0f) {
        float e = MyMath::EaseOutElastic(t);
        group->SetLocalPosition(Vector3::Lerp(trophyStartPosition, trophyFinalPosition, e));
        group->SetLocalScale(Vector3::Lerp(trophyStartScale, trophyFinalScale, e));
        // At 2 per second the flight takes half a second. The loop ends without drawing t = 1,
        // which is why the final position and scale are set explicitly after it.
        t += 2.0f * engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    if (numWins > 0) {
        PlaySound("TrophyCheer");
    }
    group->SetLocalPosition(trophyFinalPosition);
    group->SetLocalScale(trophyFinalScale);
    while (true) {
        // One second of rest before each wobble.
        t = 0.0f;
        while (t <= 1.0f) {
            t += engine::Time::deltaTime();
            co_await engine::WaitForEndOfFrame{};
        }
        float amplitude = 10.0f;
        t = 0.0f;
        // t advances 25 radians per second towards 8 * PI, about 25.1, so the four swings last
        // roughly one second.
        while (t <= WOBBLE_END) {
            group->SetLocalRotation(engine::Quaternion::Euler({0.0f, 0.0f, std::sin(t) * amplitude}));
            // Takes away a share of the remaining amplitude each frame: at 60 frames per second
            // the share is 0.025, so 10 drops to 9.75 and then to about 9.51. The cap of 1 keeps a
            // very long frame from pushing the amplitude past zero.
            amplitude += (0.0f - amplitude) * std::min(1.0f, 1.5f * engine::Time::deltaTime());
            t += 25.0f * engine::Time::deltaTime();
            co_await engine::WaitForEndOfFrame{};
        }
        group->SetLocalRotation(engine::Quaternion::identity());
    }
}

void TrophyScreen::LookInsideCallback() {
    AdsManager* ads = AdsManager::instance;
    // One video at a time: a second press while one plays would cancel the first one's reward.
    if (!ads || waitingForAdToFinish) {
        return;
    }
    // The flag goes up before ShowAd because ShowAd can report the result before it returns, as it
    // does in editor mode. With no video loaded it stays down, so the screen's buttons keep
    // working, and ShowAd is still called to tell the user.
    if (ads->IsAdLoaded(AdsManager::REWARDED_VIDEO)) {
        waitingForAdToFinish = true;
    }
    ads->ShowAd(AdsManager::REWARDED_VIDEO, AdPlacement::OpenTrophyRewardedAd);
}

void TrophyScreen::TrophyScreenAdFinished(bool value) {
    // A result that arrives while the screen is inactive must not reset the tournament or change
    // menus.
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    if (value) {
        // Keeps the decline button from popping up during the short wait before the diamond
        // screen.
        StopRoutine("ShowNoThanksAfterSomeTime");
        StartRoutine("NextScreenAfterSometime", NextScreenAfterSometime());
    } else {
        // Must be cleared first: BackButtonCallback returns at once while the flag is set.
        waitingForAdToFinish = false;
        BackButtonCallback();
    }
}

void TrophyScreen::StopScreenRoutines() {
    StopRoutine("AnimateTrophy");
    StopRoutine("ShowNoThanksAfterSomeTime");
    StopRoutine("NextScreenAfterSometime");
}

void TrophyScreen::BackButtonCallback() {
    if (waitingForAdToFinish) {
        return;
    }
    // Needed before leaving because AnimateTrophy loops forever and the decline button may still
    // be pending.
    StopScreenRoutines();
    if (GameStateManager::instance) {
        GameStateManager::instance->ResetTournament();
    }
    if (GameplayManager::instance) {
        GameplayManager::instance->Init();
    }
    MenuController* menus = menuController.get();
    if (!menus) {
        return;
    }
    menus->ClearMenusList();
    if (cityCompleted) {
        menus->ShowMenu(MenuType::TournamentInfoScreen, "unlocked");
    } else {
        menus->ShowMenu(MenuType::MainMenuScreen, "");
    }
}

engine::Routine TrophyScreen::NextScreenAfterSometime() {
    co_await engine::WaitForSeconds{0.5f};
    // Only the animation is stopped here, since StopScreenRoutines would also stop this very
    // routine.
    StopRoutine("AnimateTrophy");
    if (GameStateManager::instance) {
        GameStateManager::instance->ResetTournament();
    }
    if (GameplayManager::instance) {
        GameplayManager::instance->Init();
    }
    // Uses the win count saved by Enable, so the reset above does not affect the payout. Without
    // tuning values it is 0.
    int diamonds = GameTuningValues::instance ? GameTuningValues::instance->GetTrophyDiamonds(numWins) : 0;
    bool completed = cityCompleted;
    waitingForAdToFinish = false;
    if (MenuController* menus = menuController.get()) {
        menus->ClearMenusList();
        // For 50 diamonds and a completed city the argument string is "1,50,true".
        menus->ShowMenu(MenuType::DiamondScreen,
                        "1," + std::to_string(diamonds) + "," + (completed ? "true" : "false"));
    }
}

// Unlike the exits, this leaves the menu list, the tournament and the running animation as they
// are.
void TrophyScreen::TrophyInfoCallback() {
    if (MenuController* menus = menuController.get()) {
        menus->ShowMenu(MenuType::TournamentInfoScreen, "next");
    }
}
