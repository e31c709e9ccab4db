/*
 * Plays the game's screens with queued mouse input and reports what happens on them. After each
 * frame, the autoplay driver looks at the top menu, looks up that menu's type in its table for a
 * button path, turns the button's centre into a pixel and presses there, with the release
 * following one frame later. The tournament runner and the picture writer only watch the top menu
 * and the match: they compare each frame with the one before to catch the moment something ends.
 * The three share no fields, but all depend on being called once per frame.
 */
#include "app/ScreenAutoplay.h"

#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/BaseMenu.h"
#include "game/screens/MenuController.h"
#include "game/screens/TrophyScreen.h"
#include "game/services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/AdProvider.h"
#include "engine/platform/LocalAdProvider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

// A button under a hidden parent counts as not shown, and so does a path that finds nothing.
bool Shown(const BaseMenu& screen, const char* path) {
    engine::Transform* child = screen.transform()->Find(path);
    return child && child->gameObject()->activeInHierarchy();
}

// Null when there is no ads manager or its provider is not the local one, so with another provider
// the callers act as if no ad were up.
engine::GameObject* ShownAd() {
    AdsManager* ads = AdsManager::instance;
    auto* local = ads ? dynamic_cast<engine::LocalAdProvider*>(ads->GetProvider()) : nullptr;
    return local ? local->shownAd() : nullptr;
}

// Expects the number of rounds won; whatever is not 0, 1 or 2 reads as Gold.
const char* TrophyName(int wins) {
    switch (wins) {
    case 0:
        return "None";
    case 1:
        return "Bronze";
    case 2:
        return "Silver";
    default:
        return "Gold";
    }
}

const char* ResultName(GameFinishedStatus status) {
    switch (status) {
    case GameFinishedStatus::Won:
        return "Won";
    case GameFinishedStatus::Lost:
        return "Lost";
    case GameFinishedStatus::Draw:
        return "Draw";
    case GameFinishedStatus::InProgress:
        break;
    }
    return "InProgress";
}

} // namespace

// Each entry is asked only when a press is due, and gets the driver itself so that it can advance
// the offer counts. An empty string means to wait and be asked again on a later frame.
ScreenAutoplay::ScreenAutoplay() {
    table[MenuType::DiamondScreen] = [](const BaseMenu& screen, ScreenAutoplay& autoplay) -> std::string {
        if (Shown(screen, "ClaimButton")) {
            // Every other offer is watched.
            return autoplay.diamondOffers++ % 2 == 0 ? "ClaimButton" : "NoThanksButton";
        }
        return Shown(screen, "ContinueButton") ? "ContinueButton" : "";
    };
    table[MenuType::TournamentScreen] = [](const BaseMenu& screen, ScreenAutoplay&) -> std::string {
        return Shown(screen, "ContinueButton") ? "ContinueButton" : "";
    };
    table[MenuType::TrophyScreen] = [](const BaseMenu& screen, ScreenAutoplay& autoplay) -> std::string {
        if (Shown(screen, "ContinueButton")) {
            return "ContinueButton";
        }
        // The cast holds because the table is keyed by the screen's own type. Nothing is pressed
        // or counted while the video is still awaited.
        if (static_cast<const TrophyScreen&>(screen).waitingForAdToFinish) {
            return "";
        }
        // The video is taken at once every other time; otherwise the player waits for the decline button.
        if (Shown(screen, "LookInside") && autoplay.trophyOffers % 2 == 0) {
            ++autoplay.trophyOffers;
            return "LookInside";
        }
        // Reached with an odd count, or with an even one when the video button is not shown.
        // Counting here makes the next offer even again, so that its video is taken.
        if (Shown(screen, "NoThanks")) {
            ++autoplay.trophyOffers;
            return "NoThanks";
        }
        return "";
    };
    // This path is returned without checking that it is shown; AfterFrame logs an error if it does
    // not exist.
    table[MenuType::NoAdsAvailablePopup] = [](const BaseMenu&, ScreenAutoplay&) -> std::string {
        return "Panel/OKButton";
    };
    table[MenuType::QuitTournamentScreen] = [](const BaseMenu&, ScreenAutoplay&) -> std::string {
        return "Panel/CancelButton";
    };
    AddMenuScreens();
}

// Takes the centre of the element's own rectangle through its canvas matrix into canvas units,
// then to a screen pixel. Empty when the element has no canvas above it or no rectangle, and the
// callers then press nothing.
std::optional<engine::Vector2> ScreenAutoplay::CentrePixel(const engine::Transform& element) {
    engine::Canvas* canvas = engine::Canvas::RootOf(&element);
    auto* rect = element.gameObject()->rectTransform();
    if (!canvas || !rect) {
        return std::nullopt;
    }
    engine::Vector2 point = engine::Canvas::ToCanvas(canvas->CanvasMatrix(element), rect->rect().center());
    return canvas->CanvasToScreen(point);
}

// Queues the move and the press only. The release is kept for the next AfterFrame, so the button
// is seen held down in one frame and let go in a later one.
void ScreenAutoplay::Click(engine::Vector2 pixel) {
    engine::Input::QueueMouseMove(pixel);
    engine::Input::QueueMouseButton(0, true, pixel);
    pendingRelease = pixel;
}

void ScreenAutoplay::AfterFrame() {
    // A release takes the whole call, so a new press can never be queued before the last one has
    // ended.
    if (pendingRelease) {
        engine::Input::QueueMouseButton(0, false, *pendingRelease);
        pendingRelease.reset();
        return;
    }
    double now = engine::Time::time();
    // An ad comes before the menus, and its close button is pressed as soon as it is active,
    // without the look time. Forgetting the seen screen gives the menu beneath a full wait once
    // the ad is gone.
    if (engine::GameObject* ad = ShownAd()) {
        engine::Transform* close = ad->transform()->Find("Card/Close");
        if (close && close->gameObject()->activeInHierarchy()) {
            if (auto pixel = CentrePixel(*close)) {
                Click(*pixel);
            }
        }
        seen = nullptr;
        return;
    }
    MenuController* menus = MenuController::instance;
    BaseMenu* top = menus ? menus->TopMenu() : nullptr;
    if (!top || !top->entryAnimationDone()) {
        seen = nullptr;
        return;
    }
    // The wait starts at the first frame on which this menu is on top with its entry animation
    // done. With a look time of 0.4, a screen ready at 10.0 s is pressed at about 10.4 s.
    if (top != seen) {
        seen = top;
        readySince = now;
    }
    if (now - readySince < lookTime) {
        return;
    }
    auto entry = table.find(top->Type());
    if (entry == table.end()) {
        return;
    }
    // Asked only after the wait, since choosing can advance an offer count.
    std::string path = entry->second(*top, *this);
    if (path.empty()) {
        return;
    }
    engine::Transform* button = top->transform()->Find(path);
    if (!button) {
        engine::Log::Error("autoplay: " + top->name() + " has no button " + path);
        return;
    }
    if (auto pixel = CentrePixel(*button)) {
        Click(*pixel);
        // The next press on this screen waits until it has been seen again.
        readySince = now;
    }
}

void ShowMatchScreen() {
    if (MenuController* menus = MenuController::instance) {
        menus->ClearMenusList();
        menus->ShowMenu(MenuType::GameplayHUD, "");
    }
}

void TournamentRunner::AfterFrame() {
    GameplayManager* match = GameplayManager::instance;
    MenuController* menus = MenuController::instance;
    GameStateManager* state = GameStateManager::instance;
    if (!match || !menus || !state) {
        return;
    }
    bool finishedNow = match->GetGameFinished();
    // The finished flag can stay set for many frames; only its change from false to true counts a
    // match and prints its line.
    if (finishedNow && !matchWasFinished) {
        ++matchesFinished;
        char line[128];
        std::snprintf(line, sizeof line, "result: %s %d-%d time-left %.2f diamonds %d",
                      ResultName(match->GetGameFinishedStatus()), match->GetPlayerScore(),
                      match->GetAIScore(), match->GetTimer(), match->GetDiamondsCollected());
        if (print) {
            std::cout << line << std::endl;
        }
        engine::Log::Message(line);
    }
    matchWasFinished = finishedNow;

    BaseMenu* top = menus->TopMenu();
    // The city is noted while the match is on top, so the later line names the city that was
    // played even if the tour has moved on by then.
    if (top && top->Type() == MenuType::GameplayHUD && !trophyShown) {
        cityName = state->GetCurrentTour().GetCurrentCity().GetName();
    }
    if (top && top->Type() == MenuType::TrophyScreen && !trophyShown) {
        trophyShown = true;
        trophyWins = static_cast<const TrophyScreen*>(top)->numWins;
    }
    if (!trophyShown) {
        return;
    }
    // The tournament counts as finished only when the trophy screen, the screens that may follow
    // it and any ad are gone. No menu on top also counts as closed.
    bool stillClosing =
        top && (top->Type() == MenuType::TrophyScreen || top->Type() == MenuType::DiamondScreen ||
                top->Type() == MenuType::NoAdsAvailablePopup);
    if (stillClosing || ShownAd()) {
        return;
    }
    trophyShown = false;
    ++tournamentsFinished;
    std::string line = "tournament: " + cityName + " trophy " + TrophyName(trophyWins) + " rounds-won " +
                       std::to_string(trophyWins) + " diamonds " +
                       std::to_string(state->GetCurrentDiamonds());
    if (print) {
        std::cout << line << std::endl;
    }
    engine::Log::Message(line);
    // The count was raised above, so with two tournaments wanted the first goes on to another
    // match and the second does not. With zero wanted, done() stays false and play goes on.
    if (startNextMatch && !done()) {
        menus->ClearMenusList();
        if (match->GetStartedFromInitial() && GameController::instance) {
            GameController::instance->StartGameplay();
        } else {
            match->StartGameplay();
        }
        menus->ShowMenu(MenuType::GameplayHUD, "");
    }
}

void ScreenShots::AfterFrame() {
    MenuController* menus = MenuController::instance;
    BaseMenu* top = menus ? menus->TopMenu() : nullptr;
    // A new top menu only has its state noted. If its animation is already done at that point, no
    // picture is taken until the animation has run again.
    if (top != watched) {
        watched = top;
        wasDone = top && top->entryAnimationDone();
        return;
    }
    if (!top) {
        return;
    }
    bool done = top->entryAnimationDone();
    if (done && !wasDone) {
        ++count;
        std::filesystem::path path =
            std::filesystem::path(folder) /
            (std::to_string(count) + "-" + MenuController::MenuTypeName(top->Type()) + ".png");
        engine::Screenshot(path.string());
    }
    wasDone = done;
}
