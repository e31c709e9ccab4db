/*
 * Builds a ladder of city bars once in Init, then refills texts, badges and bar colours from the
 * current tour whenever the screen is enabled. The argument given to Enable sets `screenType`,
 * which decides what is shown and where the back button leads. In the celebration mode, back may
 * first reveal an unlocked item on the same screen, and a second press then goes to customization.
 * A short hand tutorial runs beside this until its stored key is written, which the back button
 * does.
 */
#include "game/screens/TournamentInfoScreen.h"

#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/HandAnimator.h"
#include "game/screens/ItemButton.h"
#include "game/screens/MenuController.h"
#include "game/screens/ScreenPictures.h"
#include "game/services/AudioManager.h"
#include "game/util/MyMath.h"
#include "game/util/Trace.h"
#include "game/extras/FXManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace {

using engine::StoredSettings;

void SetShown(engine::Transform* parent, std::string_view path, bool shown) {
    if (!parent) {
        return;
    }
    if (engine::Transform* child = parent->Find(path)) {
        child->gameObject()->SetActive(shown);
    }
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// Gives null when the parent, the child or its text component is missing, so callers need a single
// test.
engine::Text* TextAt(engine::Transform* parent, std::string_view path) {
    engine::Transform* child = parent ? parent->Find(path) : nullptr;
    return child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// Widens the gaps between words by turning one space into three: "A B" becomes "A   B".
std::string Spaced(const std::string& name) {
    std::string out;
    for (char c : name) {
        out += c == ' ' ? std::string("   ") : std::string(1, c);
    }
    return out;
}

void PlaySound(std::string_view name) {
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect(name);
    }
}

GameStateManager* State() {
    return GameStateManager::instance;
}

} // namespace

void TournamentInfoScreen::Show(std::string_view path, bool shown) {
    if (engine::Transform* child = Child(path)) {
        child->gameObject()->SetActive(shown);
    }
}

void TournamentInfoScreen::SetText(std::string_view path, const std::string& text) {
    if (auto* label = ChildComponent<engine::Text>(path)) {
        label->text = text;
    }
}

void TournamentInfoScreen::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
    SpawnAllBars();
}

void TournamentInfoScreen::SpawnAllBars() {
    barGroups.clear();
    // The bar already in the scene serves both as city 0's bar and as the template for the copies.
    // Without it, or without game state, the ladder stays empty, and the code that walks
    // `barGroups` has nothing to do.
    engine::Transform* bar = Child("CitiesView/PanelHolder/BarGroup");
    if (!bar || !State()) {
        return;
    }
    int count = State()->GetCurrentTour().GetNumCities();
    // Bars are 40 units apart, starting at y -185: index 1 lands at -145 and index 5 at 15. The
    // reward button is told its index here because a copy would otherwise carry the template's.
    auto place = [](engine::Transform* t, int i) {
        if (engine::RectTransform* rect = t->gameObject()->rectTransform()) {
            rect->SetAnchoredPosition({0.0f, 40.0f * static_cast<float>(i) - 185.0f});
        } else {
            t->SetLocalPosition({0.0f, 40.0f * static_cast<float>(i) - 185.0f, 0.0f});
        }
        if (engine::Transform* reward = t->Find("RewardButton")) {
            if (auto* button = reward->gameObject()->GetComponent<ItemButton>()) {
                button->SetIndex(i);
            }
        }
    };
    // Bars are added in city order, because FillCityBarGroups and RewardButtonCallback use the
    // position in `barGroups` as the city index.
    place(bar, 0);
    barGroups.push_back(bar);
    for (int i = 1; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(*bar->gameObject(), bar->parent());
        copy->SetName("BarGroup" + std::to_string(i));
        place(copy->transform(), i);
        barGroups.push_back(copy->transform());
    }
}

void TournamentInfoScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    // The argument is searched for words, so "next solidBG" picks the map and an opaque backdrop
    // together. If neither mode word is present, `screenType` keeps its value from the previous
    // opening.
    if (arguments.find("next") != std::string::npos) {
        screenType = 1;
    } else if (arguments.find("unlocked") != std::string::npos) {
        screenType = 2;
    }
    Trace::Event("tourmap", {{"mode", screenType == 2 ? "unlocked" : "next"}});
    if (auto* backdrop = ChildComponent<engine::Graphic>("BlackBG")) {
        backdrop->color =
            engine::Color(0.0f, 0.0f, 0.0f, arguments.find("solidBG") != std::string::npos ? 1.0f : 0.6f);
    }
    Show("Panel", true);
    GameStateManager* state = State();
    if (!state) {
        return;
    }
    const Tour& tour = state->GetCurrentTour();
    // The celebration and the final city show the current city; the ordinary map replaces this
    // with the next one below.
    const City* shown = &tour.GetCurrentCity();
    if (screenType == 2) {
        SetShown(panelGlow, true);
        SetShown(title1, true);
        SetShown(title2, true);
        SetShown(continueButton, true);
        SetShown(nextTournamentTitle, false);
        SetShown(continueButtonTop, false);
        if (cityDescription) {
            cityDescription->text = "You advanced to the next city! You're one step closer to the top!";
        }
        PlaySound("TrophyTrumpet");
        if (FXManager::instance) {
            FXManager::instance->MenuConfetti();
        }
        Show("CitiesView", false);
    } else {
        SetShown(panelGlow, false);
        SetShown(title1, false);
        SetShown(title2, false);
        SetShown(continueButton, false);
        SetShown(nextTournamentTitle, true);
        SetShown(continueButtonTop, true);
        std::string title;
        // Indices are 0-based, so with 5 cities index 4 is the last one. GetNextCity is not called
        // in that case, since the tour has no city after it.
        if (tour.GetNumCities() == tour.GetCurrentCityIndex() + 1) {
            if (cityDescription) {
                cityDescription->text = "Collect gold trophies to complete the U.S.A Tour!";
            }
            title = "FINAL  CITY";
        } else {
            shown = &tour.GetNextCity();
            if (cityDescription) {
                cityDescription->text = shown->GetDescription();
            }
            title = "NEXT  CITY";
        }
        if (nextTournamentTitle) {
            if (auto* text = nextTournamentTitle->GetComponent<engine::Text>()) {
                text->text = title;
            }
        }
        Show("CitiesView", true);
    }
    Show("NewUnlocked", false);
    if (cityName) {
        cityName->text = shown->GetName();
    }
    engine::Transform* badges[] = {modifier1.get(), modifier2.get(), modifier3.get()};
    // Counts the slots that hold a modifier. The layout below goes by this count and not by slot,
    // so modifiers have to fill the slots from 0 without gaps: one that sits in slot 2 alone would
    // give a count of 1 and show badge 0.
    int used = 0;
    for (int k = 0; k < 3; ++k) {
        ModifierType type = shown->GetModifierTypeByIndex(k);
        used += type != ModifierType::None ? 1 : 0;
        engine::Transform* badge = badges[k];
        if (!badge) {
            continue;
        }
        if (GameData* data = GameData::instance) {
            if (engine::Transform* icon = badge->Find("Icon")) {
                ShowPicture(icon->gameObject()->GetComponent<engine::RawImage>(),
                            data->GetModifierIcon(type));
            }
            if (engine::Text* name = TextAt(badge, "Name")) {
                name->text = data->GetModifierNames(type);
            }
        }
    }
    // Changes x and keeps the badge's own y, so the row's height stays as laid out in the scene.
    auto placeBadge = [](engine::Transform* badge, float x, bool visible) {
        if (!badge) {
            return;
        }
        badge->gameObject()->SetActive(visible);
        if (engine::RectTransform* rect = badge->gameObject()->rectTransform()) {
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        }
    };
    // Keeps the row centred with 100 units between badges: three stand at -100, 0 and 100, two at
    // -50 and 50. One or none falls to the last branch, which leaves the first badge visible in
    // the middle.
    if (used >= 3) {
        placeBadge(badges[0], -100.0f, true);
        placeBadge(badges[1], 0.0f, true);
        placeBadge(badges[2], 100.0f, true);
    } else if (used == 2) {
        placeBadge(badges[0], -50.0f, true);
        placeBadge(badges[1], 50.0f, true);
        placeBadge(badges[2], 0.0f, false);
    } else {
        placeBadge(badges[0], 0.0f, true);
        placeBadge(badges[1], 0.0f, false);
        placeBadge(badges[2], 0.0f, false);
    }
    Show("TourCompleted", false);
    // Comes after the mode branches because it overrides them: a completed tour hides the ladder
    // that the map mode has just shown. The finished city is read as the previous one, and its
    // requirement is printed on both sides, so 8 reads "8/8".
    if (tour.IsTourCompleted()) {
        Show("TourCompleted", true);
        Show("CitiesView", false);
        const City& last = tour.GetPreviousCity();
        int required = last.GetNumGoldTrophiesRequired();
        SetText("TourCompleted/PanelHolder/Trophies/Value",
                std::to_string(required) + "/" + std::to_string(required));
        SetText("TourCompleted/PanelHolder/Trophies/CityName", last.GetName());
        ShowPicture(ChildComponent<engine::RawImage>("TourCompleted/PanelHolder/Trophies/Flag"),
                    tour.GetFlagTexture());
        Trace::Event("tourcompleted", {{"city", last.GetName()}});
    }
    FillCityBarGroups();
    // The key is absent until BackButtonCallback writes it, so the prompt appears again on each
    // opening until the user has gone back once.
    if (!StoredSettings::HasKey(StoredKeys::WELCOME_TUTORIAL)) {
        Show("ReachTheTop", true);
    }
}

void TournamentInfoScreen::FillCityBarGroups() {
    GameStateManager* state = State();
    if (!state) {
        return;
    }
    const Tour& tour = state->GetCurrentTour();
    // The current city index splits the ladder in three. With c = 2, bars 0 and 1 get the blue
    // background, bar 2 the white one and later bars the dark gray one. Reached bars alternate
    // pink for even and yellow for odd indices.
    int c = tour.GetCurrentCityIndex();
    engine::Transform* current = nullptr;
    for (int i = 0; i < static_cast<int>(barGroups.size()); ++i) {
        engine::Transform* bar = barGroups[i].get();
        if (!bar) {
            continue;
        }
        const City& city = tour.GetCityAtIndex(i);
        SetShown(bar, "WhiteBG", i == c);
        SetShown(bar, "BlueBG", i < c);
        SetShown(bar, "DarkGrayBG", i > c);
        SetShown(bar, "TrophyColored", i <= c);
        SetShown(bar, "TrophyBW", i > c);
        SetShown(bar, "Pink", i <= c && i % 2 == 0);
        SetShown(bar, "Yellow", i <= c && i % 2 == 1);
        SetShown(bar, "Gray", i > c);
        // The bars are reused between openings, so the reward parts are hidden first; the icon and
        // button come back below only for a city that unlocks something.
        for (const char* part :
             {"RewardBG", "GrayReward", "PinkReward", "YellowReward", "RewardIcon", "RewardButton"}) {
            SetShown(bar, part, false);
        }
        GameData* data = GameData::instance;
        CityUnlockType unlock = city.GetCityUnlockType();
        if (unlock != CityUnlockType::None && data) {
            SetShown(bar, "RewardIcon", true);
            SetShown(bar, "RewardButton", true);
            bool hoop = unlock == CityUnlockType::Hoop;
            // Tour rewards are looked up at an offset in the hoop and character lists: unlock
            // index 2 is asked for as TOUR_INDEX_BASE + 2. A null item leaves the old icon and
            // text in place.
            const CatalogueItem* item =
                hoop ? data->GetHoop(GameData::TOUR_INDEX_BASE + city.GetUnlockIndex())
                     : data->GetCharacter(GameData::TOUR_INDEX_BASE + city.GetUnlockIndex());
            if (item) {
                if (engine::Transform* icon = bar->Find("RewardIcon")) {
                    ShowPicture(icon->gameObject()->GetComponent<engine::RawImage>(), item->smallIcon);
                }
                if (engine::Text* text = TextAt(bar, "UnlocksBG/Text")) {
                    text->text = "UNLOCKS\n" + item->name + (hoop ? " Hoop" : "");
                }
            }
        }
        if (engine::Text* required = TextAt(bar, "NumTrophiesRequired")) {
            // Cities already passed show an empty string instead of their trophy requirement.
            required->text = i < c ? std::string() : std::to_string(city.GetNumGoldTrophiesRequired());
        }
        if (engine::Text* name = TextAt(bar, "CityName")) {
            name->text = Spaced(city.GetName());
        }
        SetShown(bar, "UnlocksBG", false);
        // Undoes the enlargement below, since another bar may have been the current one at the
        // last fill.
        bar->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (i == c) {
            current = bar;
        }
    }
    // Raised after the loop so that the slightly larger bar is drawn over its neighbours. Sibling
    // order changes here, but `barGroups` does not, so indices still match cities.
    if (current) {
        current->SetLocalScale({1.01f, 1.01f, 1.01f});
        current->SetAsLastSibling();
    }
}

void TournamentInfoScreen::RewardButtonCallback(int index) {
    if (index < 0 || index >= static_cast<int>(barGroups.size()) || !barGroups[index]) {
        return;
    }
    engine::Transform* unlocks = barGroups[index]->Find("UnlocksBG");
    // Read before the loop hides the popups. Read afterwards it would be false, and a second press
    // on the same bar would reopen its popup instead of closing it.
    bool wasShown = unlocks && unlocks->gameObject()->activeSelf();
    for (const auto& bar : barGroups) {
        SetShown(bar.get(), "UnlocksBG", false);
        SetShown(bar.get(), "RewardBG", false);
    }
    if (!wasShown) {
        SetShown(barGroups[index].get(), "UnlocksBG", true);
        SetShown(barGroups[index].get(), "RewardBG", true);
    }
    // Pressing the reward on the last bar moves the tutorial from the reward hand to the
    // back-button hand. The sequence number lets this happen once, and only before the tutorial
    // key is stored.
    if (!StoredSettings::HasKey(StoredKeys::WELCOME_TUTORIAL) &&
        index == static_cast<int>(barGroups.size()) - 1 && tutorialSequenceNumber == 1) {
        tutorialSequenceNumber = 2;
        // Both hand routines share one name. The reward hand is stopped first so that, if it is
        // still waiting, it can't move the hand back to the reward button later.
        StopRoutine("TutorialHand");
        StartRoutine("TutorialHand", BackHandSequence());
    }
}

// The offset is given in multiples of WORLD_UNIT from the target, so {-0.1, 0, 0} shifts the hand
// by a tenth of that unit along negative x. A missing target still shows the group but leaves the
// hand where it was.
void TournamentInfoScreen::PlaceHand(engine::Transform* target, engine::Vector3 offset, int orientation) {
    Show("TutorialGroup", true);
    if (auto* hand = ChildComponent<HandAnimator>("TutorialGroup/Hand"); hand && target) {
        hand->SetPositionAndOrientation(target->position() + offset * HandAnimator::WORLD_UNIT, orientation);
    }
}

void TournamentInfoScreen::ReachTheTopGotItButtonCallback() {
    Show("ReachTheTop", false);
    StartRoutine("TutorialHand", RewardHandSequence());
}

engine::Routine TournamentInfoScreen::RewardHandSequence() {
    co_await engine::WaitForSeconds{1.0f};
    // Looked up after the wait, so the hand goes to the last bar as it stands then.
    // RewardButtonCallback expects a press on that same bar to continue the tutorial.
    if (!barGroups.empty() && barGroups.back()) {
        PlaceHand(barGroups.back()->Find("RewardButton"), {-0.1f, 0.0f, 0.0f}, 1);
    }
}

engine::Routine TournamentInfoScreen::BackHandSequence() {
    // Hides the hand during the one-second wait, so it doesn't keep pointing at the reward that
    // was just pressed; PlaceHand shows it again.
    Show("TutorialGroup", false);
    co_await engine::WaitForSeconds{1.0f};
    PlaceHand(Child("BackButtonTop"), {0.5f, -0.25f, 0.0f}, 2);
}

void TournamentInfoScreen::BackButtonCallback() {
    GameStateManager* state = State();
    if (screenType == 1) {
        if (menuController) {
            menuController->BackButtonCallback("");
        }
    } else if (state) {
        // In the celebration mode the open item panel marks the second press. The first press ends
        // up in ShowUnlockedItem if there is an item to reveal, and the next one finds the panel
        // active and goes to customization.
        engine::Transform* panel = Child("NewUnlocked");
        if (panel && panel->gameObject()->activeSelf()) {
            LetMeSeeButtonCallback();
        } else if (state->GetCityUnlockType() == CityUnlockType::None || state->GetFirstTimeTourFinished()) {
            // A completed tour is reset before the main menu is shown.
            if (state->GetCurrentTour().IsTourCompleted()) {
                state->ResetTour();
            }
            if (menuController) {
                menuController->ShowMenu(MenuType::MainMenuScreen, "");
            }
            // Cleared last, after the branch condition has read the unlock type that decides
            // between leaving and revealing the item.
            state->ResetCityUnlockVariables();
        } else {
            ShowUnlockedItem();
        }
    }
    // Reached from every branch above, so pressing back in either mode ends the hand tutorial for
    // good, even when the screen stays open to reveal an item.
    StopRoutine("TutorialHand");
    Show("TutorialGroup", false);
    StoredSettings::SetInt(StoredKeys::WELCOME_TUTORIAL, 1);
    StoredSettings::Save();
}

void TournamentInfoScreen::ShowUnlockedItem() {
    GameStateManager* state = State();
    if (!state) {
        return;
    }
    bool hoop = state->GetCityUnlockType() == CityUnlockType::Hoop;
    Show("TourCompleted", false);
    Show("NewUnlocked", true);
    SetText("NewUnlocked/PanelHolder/Title1", hoop ? "HOOP" : "CHARACTER");
    SetText("NewUnlocked/PanelHolder/Description2",
            std::string("You gained a new ") + (hoop ? "hoop" : "character") + " to play with");
    const Tour& tour = state->GetCurrentTour();
    // The tour has already moved on at this point, so the city that earned the item is the
    // previous one.
    const City& previous = tour.GetPreviousCity();
    int required = previous.GetNumGoldTrophiesRequired();
    SetText("NewUnlocked/PanelHolder/Trophies/Value",
            std::to_string(required) + "/" + std::to_string(required));
    SetText("NewUnlocked/PanelHolder/Trophies/CityName", previous.GetName());
    ShowPicture(ChildComponent<engine::RawImage>("NewUnlocked/PanelHolder/Trophies/Flag"),
                tour.GetFlagTexture());
    // Enable shows this button again the next time the screen opens in celebration mode.
    SetShown(continueButton, false);
    PlaySound("TrophyTrumpet");
    StartRoutine("GrowNewUnlocked", GrowNewUnlocked());
}

engine::Routine TournamentInfoScreen::GrowNewUnlocked() {
    engine::Transform* panel = Child("NewUnlocked");
    if (!panel) {
        co_return;
    }
    panel->SetLocalScale({0.05f, 0.05f, 0.05f});
    // Progress per second: at the fallback of 0.75 the growth takes about 1.33 seconds.
    float speed = menuController ? menuController->GetMenuAnimationSpeed() : 0.75f;
    float t = 0.0f;
    while (t < 1.0f) {
        float s = MyMath::EaseOutElastic(t);
        panel->SetLocalScale({s, s, s});
        t += engine::Time::deltaTime() * speed;
        co_await engine::NextFrame{};
    }
    // The loop stops once t reaches 1 without drawing that value, so the full size is set
    // explicitly.
    panel->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void TournamentInfoScreen::LetMeSeeButtonCallback() {
    if (menuController) {
        // The argument asks the customization screen for the item just unlocked; this screen
        // passes no item index.
        menuController->ShowMenu(MenuType::CustomizationScreen, "showunlocked");
    }
}
