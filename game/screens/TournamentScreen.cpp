/*
 * Shows the three rounds of the current tournament and replays the latest result. Enable rebuilds
 * the rows from the stored results, works out the trophy before and after the latest round, and
 * hides the newest cross. Two routines then run side by side: one slides the panel in, the other
 * stamps the cross, swaps the trophy, reveals the next opponent and finally shows the continue
 * button. They share `animatedX`, `spawnedX`, `previousTrophy` and `nextTrophy`, which Enable must
 * set before it starts them.
 */
#include "game/screens/TournamentScreen.h"

#include "game/match/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PictureTexture.h"
#include "game/screens/TrophyBar.h"
#include "game/services/AudioManager.h"
#include "game/util/MyMath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

using engine::Vector3;

namespace {

void SetActive(engine::Transform* t, bool active) {
    if (t) {
        t->gameObject()->SetActive(active);
    }
}

void SetIcon(engine::Transform* icon, const PictureRef& picture) {
    if (!icon) {
        return;
    }
    if (auto* image = icon->gameObject()->GetComponent<engine::RawImage>()) {
        image->texture = PictureTexture(picture);
    }
}

void SetText(engine::Transform* t, const std::string& text) {
    if (t) {
        if (auto* label = t->gameObject()->GetComponent<engine::Text>()) {
            label->text = text;
        }
    }
}

PictureRef CharacterIcon(int index) {
    const CharacterTemplate* character =
        GameData::instance ? GameData::instance->GetCharacter(index) : nullptr;
    return character ? character->icon : nullptr;
}

// Trophy levels run from 3 for gold down to 0 for none, which has an empty name.
const char* TrophyName(int level) {
    switch (level) {
    case 3:
        return "GOLD";
    case 2:
        return "SILVER";
    case 1:
        return "BRONZE";
    default:
        return "";
    }
}

// How big the cross starts before it slams down onto the loser's face.
constexpr float STAMP_SCALE = 5.0f;

Vector3 Uniform(float s) {
    return {s, s, s};
}

} // namespace

void TournamentScreen::Init() {
    // The raised positions for notched screens are set before the panel's position is recorded
    // below, so the slide ends at the adjusted place.
    if (GameplayManager::instance && GameplayManager::instance->GetNotch()) {
        if (engine::Transform* p = panel.get()) {
            p->SetLocalPosition({0.0f, 20.0f, 0.0f});
        }
        if (engine::GameObject* button = continueButton.get()) {
            button->transform()->SetLocalPosition({0.0f, -250.0f, 0.0f});
        }
    }
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
    if (engine::Transform* p = panel.get()) {
        // The position in the scene becomes the slide's end, and its start lies 500 units to the
        // left. Recording it once in Init keeps later slides from shifting the end point.
        panelFinalPosition = p->localPosition();
        panelStartingPosition = panelFinalPosition + Vector3{-500.0f, 0.0f, 0.0f};
        p->SetLocalPosition(panelStartingPosition);
    }
}

// Rounds are 0-based, and a value other than 0 or 1 gives the third row.
engine::Transform* TournamentScreen::Holder(int round) const {
    switch (round) {
    case 0:
        return holder1.get();
    case 1:
        return holder2.get();
    default:
        return holder3.get();
    }
}

// Level 0 hides all three trophies and blanks the name.
void TournamentScreen::ShowTrophy(int level) {
    engine::Transform* group = holder3 ? holder3->Find("TrophyGroup") : nullptr;
    if (!group) {
        return;
    }
    SetActive(group->Find("TrophyGold"), level == 3);
    SetActive(group->Find("TrophySilver"), level == 2);
    SetActive(group->Find("TrophyBronze"), level == 1);
    SetText(group->Find("TrophyName"), TrophyName(level));
}

void TournamentScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    if (engine::Text* diamonds = diamondValue.get()) {
        diamonds->text = std::to_string(state->GetCurrentDiamonds());
    }
    ShowTrophyBar(state->GetCurrentTour().GetCurrentCity(), trophiesValue.get(), trophyBarFill.get());
    const Tournament& tournament = state->GetCurrentTournament();
    if (engine::Text* heading = title.get()) {
        heading->text = tournament.GetName();
    }
    PictureRef playerIcon = CharacterIcon(state->GetCurrentPlayerSkin());
    // Opponents start with the empty portrait; the loop below fills in those already played, and
    // AnimateWinLoss reveals the next one.
    PictureRef empty = GameData::instance ? GameData::instance->GetEmptyCharacterIcon() : nullptr;
    for (int round = 0; round < 3; ++round) {
        engine::Transform* row = Holder(round);
        if (!row) {
            continue;
        }
        SetText(row->Find("PlayerIconGroup/Name"), state->GetPlayerName());
        SetIcon(row->Find("PlayerIconGroup/Icon"), playerIcon);
        SetText(row->Find("AIIconGroup/Name"), tournament.GetAINameByIndex(round));
        SetIcon(row->Find("AIIconGroup/Icon"), empty);
        SetActive(row->Find("PlayerIconGroup/X"), false);
        SetActive(row->Find("AIIconGroup/X"), false);
    }

    animatedX = nullptr;
    // The player starts out in line for gold, and each lost round takes one level off.
    previousTrophy = 3;
    nextTrophy = 3;
    for (int round = 0; round < 3; ++round) {
        // 0 is a round not yet decided, 1 a win for the player, and other values count as a loss.
        int result = tournament.GetWinStatusByIndex(round);
        if (result == 0) {
            continue;
        }
        engine::Transform* row = Holder(round);
        if (!row) {
            continue;
        }
        SetIcon(row->Find("AIIconGroup/Icon"), CharacterIcon(tournament.GetAISkinIndex(round)));
        // `previousTrophy` trails by one round. A win then a loss gives 3 and 2, so gold turns
        // into silver; a loss then a win gives 2 and 2, so no swap is played.
        if (round > 0) {
            previousTrophy = nextTrophy;
        }
        engine::Transform* cross = nullptr;
        if (result == 1) {
            cross = row->Find("AIIconGroup/X");
        } else {
            cross = row->Find("PlayerIconGroup/X");
            nextTrophy -= 1;
        }
        SetActive(cross, true);
        // Finds the latest decided round: the third, or one whose successor is undecided. Testing
        // for round 2 first avoids asking for a fourth round.
        if (round == 2 || tournament.GetWinStatusByIndex(round + 1) == 0) {
            animatedX = cross;
        }
    }
    // Crosses from earlier rounds stay visible; the newest is hidden again so that the stamp can
    // reveal it.
    SetActive(animatedX.get(), false);
    // A copy can be left over when BackButtonCallback stopped the routine in the middle of the
    // stamp.
    if (engine::Transform* leftover = spawnedX.get()) {
        engine::Destroy(leftover->gameObject());
        spawnedX = nullptr;
    }
    for (int round = 0; round < 3; ++round) {
        if (engine::Transform* row = Holder(round)) {
            if (engine::Transform* icon = row->Find("AIIconGroup/Icon")) {
                // An interrupted reveal may have left a portrait shrunken, and a lost trophy
                // leaves its group at size zero, so both are restored here.
                icon->SetLocalScale(Uniform(1.0f));
            }
        }
    }
    if (engine::Transform* group = holder3 ? holder3->Find("TrophyGroup") : nullptr) {
        group->SetLocalScale(Uniform(1.0f));
    }
    ShowTrophy(previousTrophy);
    // Stays hidden until AnimateWinLoss reaches its end.
    if (engine::GameObject* button = continueButton.get()) {
        button->SetActive(false);
    }
    StartRoutine("AnimateExtraElements", AnimateExtraElements());
    StartRoutine("AnimateWinLoss", AnimateWinLoss());
}

engine::Routine TournamentScreen::AnimateExtraElements() {
    engine::Transform* p = panel.get();
    if (!p) {
        co_return;
    }
    p->SetLocalPosition(panelStartingPosition);
    float speed = menuController ? menuController->GetMenuAnimationSpeed() : 0.75f;
    float t = 0.0f;
    while (t < 1.0f) {
        p->SetLocalPosition(
            Vector3::Lerp(panelStartingPosition, panelFinalPosition, MyMath::EaseOutElastic(t)));
        // Speed is progress per second, so the fallback of 0.75 makes the slide last about 1.33
        // seconds.
        t += engine::Time::deltaTime() * speed;
        co_await engine::WaitForEndOfFrame{};
    }
    // The loop ends without drawing t = 1, so the exact resting place is set here.
    p->SetLocalPosition(panelFinalPosition);
}

engine::Routine TournamentScreen::AnimateWinLoss() {
    co_await engine::WaitForSeconds{1.0f};
    if (engine::Transform* leftover = spawnedX.get()) {
        engine::Destroy(leftover->gameObject());
        spawnedX = nullptr;
    }
    if (engine::Transform* cross = animatedX.get()) {
        // A copy is animated under the screen's own transform, while the real cross stays hidden
        // in its row until the copy has landed.
        engine::GameObject* copy = engine::Instantiate(*cross->gameObject(), cross->parent());
        copy->transform()->SetParent(transform(), true);
        copy->SetActive(true);
        spawnedX = copy->transform();
        float t = 0.0f;
        copy->transform()->SetLocalScale(Uniform(STAMP_SCALE));
        while (t < 1.0f) {
            // Fetched from the reference again on each frame, because the copy may have been
            // destroyed while the routine waited.
            if (engine::Transform* stamp = spawnedX.get()) {
                // Shrinks in a straight line from 5 to 1: at t = 0.5 the scale is 3. With t
                // growing by 3 per second the stamp takes about a third of a second.
                stamp->SetLocalScale(Uniform(STAMP_SCALE + (1.0f - STAMP_SCALE) * t));
            }
            t += 3.0f * engine::Time::deltaTime();
            co_await engine::WaitForEndOfFrame{};
        }
        if (AudioManager::instance) {
            AudioManager::instance->PlaySoundEffect("HitX");
        }
        if (engine::Transform* stamp = spawnedX.get()) {
            engine::Destroy(stamp->gameObject());
        }
        spawnedX = nullptr;
        cross->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds{0.5f};
    }

    engine::Transform* group = holder3 ? holder3->Find("TrophyGroup") : nullptr;
    // Skipped when the latest round was won, since the trophy level then stays the same.
    if (previousTrophy != nextTrophy && group) {
        float t = 0.0f;
        while (t < 1.0f) {
            float s = group->localScale().x;
            // Takes away a share of the remaining size on each frame: at 60 frames per second 6 /
            // 60 leaves 90 percent. The cap at 1 keeps a frame longer than a sixth of a second
            // from pushing the scale below zero.
            group->SetLocalScale(Uniform(s + (0.0f - s) * std::min(1.0f, 6.0f * engine::Time::deltaTime())));
            t += 1.5f * engine::Time::deltaTime();
            co_await engine::WaitForEndOfFrame{};
        }
        // The easing gets close to zero without reaching it, so the size is set exactly before the
        // trophy is swapped out of sight.
        group->SetLocalScale(Uniform(0.0f));
        ShowTrophy(nextTrophy);
        // With no trophy left there is nothing to grow, and the group stays at size zero until
        // Enable restores it.
        if (nextTrophy != 0) {
            t = 0.0f;
            while (t < 1.0f) {
                float s = group->localScale().x;
                group->SetLocalScale(
                    Uniform(s + (1.0f - s) * std::min(1.0f, 8.0f * engine::Time::deltaTime())));
                t += 1.5f * engine::Time::deltaTime();
                co_await engine::WaitForEndOfFrame{};
            }
            group->SetLocalScale(Uniform(1.0f));
        }
    }
    co_await engine::WaitForSeconds{0.5f};

    GameStateManager* state = GameStateManager::instance;
    // Becomes the 1-based number of the next round, one more than the rounds decided. Two decided
    // gives 3 and so row index 2; three decided gives 4, and the reveal is skipped.
    int round = 1;
    if (state) {
        for (int i = 0; i < 3; ++i) {
            if (state->GetCurrentTournament().GetWinStatusByIndex(i) != 0) {
                ++round;
            }
        }
    }
    if (round <= 3 && state) {
        engine::Transform* row = Holder(round - 1);
        engine::Transform* icon = row ? row->Find("AIIconGroup/Icon") : nullptr;
        if (icon) {
            float t = 0.0f;
            while (t < 1.0f) {
                float s = icon->localScale().x;
                icon->SetLocalScale(
                    Uniform(s + (0.0f - s) * std::min(1.0f, 6.0f * engine::Time::deltaTime())));
                t += 1.5f * engine::Time::deltaTime();
                co_await engine::WaitForEndOfFrame{};
            }
            // The portrait is exchanged while it is almost invisible, then grows back as the real
            // opponent.
            SetIcon(icon, CharacterIcon(state->GetCurrentTournament().GetAISkinIndex(round - 1)));
            t = 0.0f;
            while (t < 1.0f) {
                icon->SetLocalScale(Uniform(MyMath::EaseOutElastic(t)));
                t += 1.5f * engine::Time::deltaTime();
                co_await engine::WaitForEndOfFrame{};
            }
            icon->SetLocalScale(Uniform(1.0f));
        }
    }
    if (engine::GameObject* button = continueButton.get()) {
        // Also reached when the cross, trophy or portrait steps were skipped, so the user can
        // always continue once the routine has run through.
        button->SetActive(true);
    }
}

void TournamentScreen::BackButtonCallback() {
    // Both routines are stopped before the menu changes, so a half-finished stamp or slide doesn't
    // run on behind the next screen.
    StopRoutine("AnimateExtraElements");
    StopRoutine("AnimateWinLoss");
    ShowNextMenu();
}

void TournamentScreen::ShowNextMenu() {
    MenuController* menus = menuController.get();
    GameStateManager* state = GameStateManager::instance;
    if (!menus) {
        return;
    }
    // The history is emptied before the next menu is shown, so going back from there doesn't
    // return to this finished step.
    menus->ClearMenusList();
    // Missing game state is treated like an unfinished tournament and leads to another match.
    if (!state || state->GetCurrentTournament().GetStatus() != TournamentStatus::FinalFinished) {
        if (GameplayManager* match = GameplayManager::instance) {
            // The match is initialised before play begins by either route. GameController starts
            // it when the run came from initial and the controller exists; otherwise
            // GameplayManager does so directly.
            match->Init();
            if (match->GetStartedFromInitial() && GameController::instance) {
                GameController::instance->StartGameplay();
            } else {
                match->StartGameplay();
            }
        }
        menus->ShowMenu(MenuType::GameplayHUD, "");
    } else {
        menus->ShowMenu(MenuType::TrophyScreen, "");
    }
}

void TournamentScreen::TrophyInfoCallback() {
    if (MenuController* menus = menuController.get()) {
        menus->ShowMenu(MenuType::TournamentInfoScreen, "next");
    }
}
