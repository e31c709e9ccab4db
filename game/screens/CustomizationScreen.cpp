/*
 * Lets the player browse characters, hoops and pets, equip an unlocked one, buy a random locked
 * one for diamonds and earn diamonds from an ad. The view follows from two numbers: screenInFront
 * is the tab (1 characters, 2 hoops, 3 pets) and rarityInFront the page, counted from 1. PageGroup
 * and ItemOfSlot turn them into item numbers, so a slot has no fixed item. SetScreen redraws
 * everything, while OnRarityChanged and SetBottomButtons refresh what depends on the page alone.
 * Update follows the scroller, and unlockRunning turns away tab, item, purchase, ad and back
 * presses while a purchase plays out.
 */
#include "game/screens/CustomizationScreen.h"

#include "game/match/GameplayManager.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/progression/StoredKeys.h"
#include "game/screens/ItemButton.h"
#include "game/screens/MenuController.h"
#include "game/screens/ScreenPictures.h"
#include "game/screens/ScrollSnapper.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/util/Trace.h"
#include "game/extras/FXManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

using engine::StoredSettings;

// Both paths end in a slash so that a child's name can be appended directly, as in CONTENT +
// "Group2/ItemGroup7".
constexpr const char* CONTENT = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/";
constexpr const char* DOTS = "Panel/PanelObjectsGroup/DotsGroup/";

void Place(engine::Transform* t, float x, float y) {
    if (!t) {
        return;
    }
    // An element with a RectTransform is placed relative to its anchors; a plain one gets a local
    // position and keeps its depth.
    if (engine::RectTransform* rect = t->gameObject()->rectTransform()) {
        rect->SetAnchoredPosition({x, y});
    } else {
        t->SetLocalPosition({x, y, t->localPosition().z});
    }
}

// A missing parent or child is passed over silently, unlike in Show, which goes through Child and
// logs an error. It suits parts that a slot or holder may lack.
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

void PlaySound(std::string_view name) {
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect(name);
    }
}

// A preview is only looked at: its bodies, colliders and joints go, so it never reaches into the match.
void StripPhysics(engine::GameObject* preview) {
    // Joints go before the bodies they connect, so no joint is left holding on to a body that is
    // already gone.
    for (auto* joint : preview->GetComponentsInChildren<engine::Joint>(true)) {
        engine::Destroy(joint);
    }
    for (auto* collider : preview->GetComponentsInChildren<engine::Collider>(true)) {
        engine::Destroy(collider);
    }
    for (auto* body : preview->GetComponentsInChildren<engine::Rigidbody>(true)) {
        engine::Destroy(body);
    }
}

// The flag starts out true and is set again after each whitespace character, so "NEW YORK" becomes
// "New York".
std::string TitleCase(std::string text) {
    bool start = true;
    for (char& c : text) {
        // The character functions are undefined for negative values, which a plain char can hold,
        // hence the cast.
        unsigned char u = static_cast<unsigned char>(c);
        c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        start = std::isspace(u) != 0;
    }
    return text;
}

void ReadyIn(engine::Text* text, std::int64_t remaining) {
    if (!text) {
        return;
    }
    // A time already past shows as 00:00 instead of negative digits; 125 seconds show as 02:05.
    std::int64_t clamped = std::max<std::int64_t>(0, remaining);
    char line[32];
    std::snprintf(line, sizeof line, "READY IN\n%02d:%02d", static_cast<int>((clamped / 60) % 60),
                  static_cast<int>(clamped % 60));
    text->text = line;
}

} // namespace

// Gives the page on which a character stands: 0 to 5 on page 1, 6 to 11 on page 2, later ones up
// to the tour base on page 3, tour characters on page 4. PageGroup works out the same borders from
// the catalogue's lengths, so a change in the number of common or rare characters must be made
// here too.
int CustomizationScreen::CharacterRarity(int item) {
    return item < 6 ? 1 : item < 12 ? 2 : item < GameData::TOUR_INDEX_BASE ? 3 : 4;
}

// The rare hoops end sooner than the rare characters: hoop 10 is on page 3, while character 10 is
// still on page 2. These limits have to match the hoop lengths used by PageGroup.
int CustomizationScreen::HoopRarity(int item) {
    return item < 6 ? 1 : item < 10 ? 2 : item < GameData::TOUR_INDEX_BASE ? 3 : 4;
}

void CustomizationScreen::Show(std::string_view path, bool shown) {
    if (engine::Transform* child = Child(path)) {
        child->gameObject()->SetActive(shown);
    }
}

// Slots are counted from 1 and the array from 0; a number outside the range gives null, which
// SetScreen skips.
engine::Transform* CustomizationScreen::Slot(int slot) const {
    return slot >= 1 && slot <= SLOT_COUNT ? items[slot - 1].get() : nullptr;
}

bool CustomizationScreen::TutorialVisible() const {
    // Looked up with Find rather than Child, so a scene without the tutorial does not log an error
    // at each call.
    engine::Transform* tutorial = transform()->Find("TutorialGroup");
    return tutorial && tutorial->gameObject()->activeSelf();
}

void CustomizationScreen::Init() {
    // The notched layout is set before BaseMenu::Init, which takes the positions it finds as the
    // end of the entry animation.
    if (GameplayManager::instance && GameplayManager::instance->GetNotch()) {
        if (charGroup) {
            charGroup->SetLocalScale({120.0f, 120.0f, 120.0f});
        }
        if (engine::Transform* group = Child("Panel/PanelObjectsGroup")) {
            group->SetLocalPosition({0.0f, 30.0f, 0.0f});
        }
        if (name) {
            name->transform()->SetLocalPosition({0.0f, 65.0f, 0.0f});
        }
    }
    AdjustElementsAffectedByNotch();

    // The scene supplies one page with one slot, and the rest is copied from them. The first page
    // is filled with its six slots before it is copied, so that the copies bring theirs along.
    engine::Transform* page = firstItemGroup.get();
    engine::Transform* slot = firstItem.get();
    if (page && slot) {
        Place(page, -160.0f - itemsGroupOffset, 0.0f);
        const float places[6][2] = {{-itemX, itemTopY},    {0.0f, itemTopY},    {itemX, itemTopY},
                                    {-itemX, itemBottomY}, {0.0f, itemBottomY}, {itemX, itemBottomY}};
        slot->gameObject()->SetName("ItemGroup1");
        Place(slot, places[0][0], places[0][1]);
        for (int i = 1; i < 6; ++i) {
            engine::GameObject* copy = engine::Instantiate(*slot->gameObject(), page);
            copy->SetName("ItemGroup" + std::to_string(i + 1));
            Place(copy->transform(), places[i][0], places[i][1]);
        }
        for (int p = 1; p < PAGE_COUNT; ++p) {
            engine::GameObject* copy = engine::Instantiate(*page->gameObject(), page->parent());
            copy->SetName("Group" + std::to_string(p + 1));
            // Pages stand one offset apart, starting with the first at -160 - offset. With an
            // offset of 400 they are at -560, -160, 240 and so on.
            Place(copy->transform(), static_cast<float>(p - 1) * itemsGroupOffset - 160.0f, 0.0f);
            for (int i = 1; i <= 6; ++i) {
                if (engine::Transform* copied = copy->transform()->Find("ItemGroup" + std::to_string(i))) {
                    // A copied page arrives with the names ItemGroup1 to ItemGroup6. Its slots are
                    // renumbered to run on across pages: the fourth slot of the third page (p = 2)
                    // becomes ItemGroup16. New numbers start at 7, so a rename cannot produce a
                    // name this loop still has to look up.
                    copied->gameObject()->SetName("ItemGroup" + std::to_string(p * 6 + i));
                }
            }
        }
        for (int s = 1; s <= SLOT_COUNT; ++s) {
            // Slot 6 gives page 1 and slot 7 page 2. The first page is not renamed above, so it
            // must already be called Group1 in the scene for this path to find it.
            int p = (s - 1) / 6 + 1;
            items[s - 1] =
                Child(std::string(CONTENT) + "Group" + std::to_string(p) + "/ItemGroup" + std::to_string(s));
            if (engine::Transform* button = items[s - 1] ? items[s - 1]->Find("Button") : nullptr) {
                if (auto* item = button->gameObject()->GetComponent<ItemButton>()) {
                    // The button is given its slot number, not an item number, because the item
                    // behind a slot changes with the tab; ItemButtonCallback does the translation.
                    item->SetIndex(s);
                }
            }
        }
    }
    BaseMenu::Init();

    if (GameData* data = GameData::instance) {
        characterPrices = data->characterPrices;
        hoopPrices = data->hoopPrices;
    }
    if (engine::Transform* dot = Child(std::string(DOTS) + "FilledDot1")) {
        // Kept because the pet tab moves this dot; OnRarityChanged works out both of its places
        // from the saved one.
        savedDot1Value = dot->localPosition();
    }
    // The video button tells what it pays.
    if (auto* reward = transform()->Find("PlayAd/BG/Value"); reward && GameTuningValues::instance) {
        if (auto* text = reward->gameObject()->GetComponent<engine::Text>()) {
            text->text = "+" + std::to_string(GameTuningValues::instance->GetCustomizationScreenAdReward());
        }
    }
    if (AdsManager::instance) {
        Listen(AdsManager::instance->CustomizationScreenAdFinished,
               [this](bool value) { CustomizationScreenAdFinished(value); });
    }
}

// The label does not follow the balance by itself, so code here that adds or takes diamonds calls
// this afterwards.
void CustomizationScreen::DrawDiamonds() {
    if (diamondValue && GameStateManager::instance) {
        diamondValue->text = std::to_string(GameStateManager::instance->GetCurrentDiamonds());
    }
}

void CustomizationScreen::SetAdButtonEnabled(bool enabled) {
    if (engine::Transform* group = playAdGroup.get()) {
        // The button is covered and blocked together; the cover alone would not keep it from being
        // pressed.
        SetShown(group, "DisabledIcon", !enabled);
        if (engine::Transform* bg = group->Find("BG")) {
            if (auto* button = bg->gameObject()->GetComponent<engine::Button>()) {
                button->SetInteractable(enabled);
            }
        }
    }
}

void CustomizationScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    Trace::Event("customization", {{"arguments", arguments}});
    int cooldown =
        GameTuningValues::instance ? GameTuningValues::instance->GetCustomizationScreenAdCooldown() : 0;
    if (!StoredSettings::HasKey(StoredKeys::AD_BUTTON_LAST_DISABLED_TIME)) {
        // A stored 0 counts as a disabling long past, so later showings find the cooldown over and
        // enable the button.
        StoredSettings::SetInt(StoredKeys::AD_BUTTON_LAST_DISABLED_TIME, 0);
        StoredSettings::Save();
        SetAdButtonEnabled(true);
    } else {
        std::int64_t now = engine::DateTime::SecondsSinceNov2019Local();
        std::int64_t disabledAt = StoredSettings::GetInt(StoredKeys::AD_BUTTON_LAST_DISABLED_TIME);
        // The time is stored, so a cooldown goes on while the game is closed. With a cooldown of
        // 600 and a disabling at 1000, the button is free from 1601; at exactly 1600 the countdown
        // starts, shows 00:00 and then enables it.
        if (now - disabledAt > cooldown) {
            SetAdButtonEnabled(true);
        } else {
            SetAdButtonEnabled(false);
            StartRoutine("Countdown", Countdown());
        }
    }
    DrawDiamonds();
    engine::Transform* tip = trophyBarFill ? trophyBarFill->transform()->Find("Mask/Triangle") : nullptr;
    DrawCityProgress(trophiesValue.get(), trophyBarFill.get(), tip);

    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    // Every showing opens on the characters, at the page that holds the equipped one, unless a
    // tour unlock below chooses otherwise.
    screenInFront = 1;
    charRarity = CharacterRarity(state->GetCurrentPlayerSkin());
    hoopRarity = HoopRarity(state->GetCurrentHoop());
    if (state->GetCurrentPet() <= 5) {
        petRarity = 1;
    }
    if (arguments == "showunlocked") {
        // The index counts among tour items alone, so the tour base is added to turn it into an
        // item number. The new item is equipped as well as shown, on page 4 of its tab.
        int index = state->GetNewUnlockIndex();
        if (state->GetCityUnlockType() == CityUnlockType::Character) {
            screenInFront = 1;
            charRarity = 4;
            state->SetCurrentPlayerSkin(GameData::TOUR_INDEX_BASE + index);
        } else {
            screenInFront = 2;
            hoopRarity = 4;
            state->SetCurrentHoop(GameData::TOUR_INDEX_BASE + index);
        }
        if (GameplayManager::instance) {
            // Each place in this class that changes the equipped item calls this afterwards; a new
            // one has to do the same.
            GameplayManager::instance->Init();
        }
        SetScreen();
        if (state->GetCurrentTour().IsTourCompleted()) {
            state->SetFirstTimeTourFinished(true);
        }
        // Cleared last, after the index and the kind of the unlock have been read above.
        state->ResetCityUnlockVariables();
    }
    rarityInFront = screenInFront == 1 ? charRarity : screenInFront == 2 ? hoopRarity : petRarity;
    if (scrollSnapper) {
        // The scroller counts pages from 0, so page 4 is index 3. Update copies the scroller's
        // page into rarityInFront, so without this snap a later frame would replace the page
        // chosen here.
        scrollSnapper->SnapToIndex(rarityInFront - 1);
    }
    SetScreen();
    // A status of 1 means that the tutorial is still to be confirmed. This follows SetScreen,
    // which has just shown the shadow because the tutorial was not yet visible.
    if (StoredSettings::GetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 0) == 1) {
        Show("TutorialGroup", true);
        SetShown(charGroup.get(), "Shadow", false);
    }
}

// Gives the first item number on a page and how many items it holds for the current tab. Pages 1
// to 3 follow on from each other: with six common and six rare items, page 3 starts at 12. Tour
// items have their own range from TOUR_INDEX_BASE, which must stay above all ordinary numbers.
// Pets fill page 1 alone.
CustomizationScreen::Group CustomizationScreen::PageGroup(int page) const {
    GameData* data = GameData::instance;
    if (!data) {
        return {};
    }
    if (screenInFront == 3) {
        return page == 1 ? Group{0, data->GetPetsLength()} : Group{};
    }
    bool hoops = screenInFront == 2;
    int common = hoops ? data->GetCommonHoopsLength() : data->GetCommonCharactersLength();
    int rare = hoops ? data->GetRareHoopsLength() : data->GetRareCharactersLength();
    int legendary = hoops ? data->GetLegendaryHoopsLength() : data->GetLegendaryCharactersLength();
    int tour = hoops ? data->GetTourHoopsLength() : data->GetTourCharactersLength();
    switch (page) {
    case 1:
        return {0, common};
    case 2:
        return {common, rare};
    case 3:
        return {common + rare, legendary};
    case 4:
        return {GameData::TOUR_INDEX_BASE, tour};
    default:
        return {};
    }
}

// Slot 9 is on page 2 at place 2 (counted from 0), so with six common items it stands for item 8.
// The result is -1 for a slot out of range or beyond the last item of its page. It depends on
// screenInFront, so it must be asked again after a change of tab.
int CustomizationScreen::ItemOfSlot(int slot) const {
    if (slot < 1 || slot > SLOT_COUNT) {
        return -1;
    }
    int page = (slot - 1) / 6 + 1;
    int place = (slot - 1) % 6;
    Group group = PageGroup(page);
    return place < group.size ? group.first + place : -1;
}

bool CustomizationScreen::IsUnlocked(int item) const {
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return false;
    }
    // Tour items have a status list of their own that starts at 0, so the base is taken off first.
    // Pets have no lock at all. Without a game state everything counts as locked.
    switch (screenInFront) {
    case 1:
        return item >= GameData::TOUR_INDEX_BASE
                   ? state->GetCharacterTourUnlockedStatus(item - GameData::TOUR_INDEX_BASE)
                   : state->GetCharacterUnlockedStatus(item);
    case 2:
        return item >= GameData::TOUR_INDEX_BASE
                   ? state->GetHoopTourUnlockedStatus(item - GameData::TOUR_INDEX_BASE)
                   : state->GetHoopUnlockedStatus(item);
    default:
        return true;
    }
}

int CustomizationScreen::CurrentItem() const {
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return 0;
    }
    return screenInFront == 1   ? state->GetCurrentPlayerSkin()
           : screenInFront == 2 ? state->GetCurrentHoop()
                                : state->GetCurrentPet();
}

// Rebuilds the preview, the panels and all slots from the tab, the page and the game state. The
// preview shows the equipped item, which need not be on the visible page.
void CustomizationScreen::SetScreen() {
    rarityInFront = std::clamp(rarityInFront, 1, PAGE_COUNT);
    SetBottomButtons();
    GameStateManager* state = GameStateManager::instance;
    GameData* data = GameData::instance;
    if (!state || !data) {
        return;
    }
    if (engine::Transform* old = currentSpawned.get()) {
        engine::Destroy(old->gameObject());
    }
    // Cleared at once, so that nothing refers to the destroyed preview when no new one can be made
    // below.
    currentSpawned = nullptr;
    int current = CurrentItem();
    const CatalogueItem* item = screenInFront == 1   ? data->GetCharacter(current)
                                : screenInFront == 2 ? data->GetHoop(current)
                                                     : data->GetPet(current);
    engine::Transform* holder = screenInFront == 1   ? charGroup.get()
                                : screenInFront == 2 ? hoopGroup.get()
                                                     : petGroup.get();
    if (item && holder) {
        engine::GameObject* preview = engine::Instantiate(item->prefab, holder);
        if (preview) {
            StripPhysics(preview);
            // The prefab's own placement is replaced by a neutral one, so the holder alone decides
            // position and size, such as the scale of 120 that Init gives charGroup on notched
            // displays.
            preview->transform()->SetLocalPosition({});
            preview->transform()->SetLocalRotation(engine::Quaternion::identity());
            preview->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            currentSpawned = preview->transform();
        }
    }
    if (name) {
        name->text = item ? item->name : std::string();
    }
    if (screenInFront == 1) {
        // The shadow stays hidden while the tutorial is up; TutorialOkButton brings it back.
        SetShown(charGroup.get(), "Shadow", !TutorialVisible());
        if (currentSpawned) {
            SetShown(currentSpawned.get(), "Group/Main", false);
        }
        engine::Log::Message("Current Character : " + std::to_string(current));
    } else if (screenInFront == 2) {
        SetShown(charGroup.get(), "Shadow", false);
        engine::Log::Message("Current Hoop : " + std::to_string(current));
    } else {
        SetShown(charGroup.get(), "Shadow", false);
        engine::Transform* shadow = petGroup ? petGroup->Find("Shadow") : nullptr;
        if (current == 0) {
            if (shadow) {
                shadow->gameObject()->SetActive(false);
            }
            if (playerPetShadow) {
                playerPetShadow->gameObject()->SetActive(false);
            }
        } else if (current == 1 || current == 2) {
            if (shadow) {
                shadow->gameObject()->SetActive(true);
                // Pets 1 and 2 share one shadow object, so it is resized for whichever is
                // equipped; pet 0 goes without.
                float s = current == 1 ? 0.09f : 0.11f;
                shadow->SetLocalScale({s, s, 0.1f});
            }
            if (playerPetShadow) {
                playerPetShadow->gameObject()->SetActive(true);
            }
        }
        engine::Log::Message("Current Pet : " + std::to_string(current));
    }
    SetShown(bgChars, screenInFront == 1);
    SetShown(bgHoops, screenInFront == 2);
    SetShown(bgPets, screenInFront == 3);
    if (charGroup) {
        charGroup->gameObject()->SetActive(screenInFront == 1);
    }
    if (hoopGroup) {
        hoopGroup->gameObject()->SetActive(screenInFront == 2);
    }
    if (petGroup) {
        petGroup->gameObject()->SetActive(screenInFront == 3);
    }
    SetShown(panelChars, screenInFront == 1);
    SetShown(panelHoops, screenInFront == 2);
    SetShown(panelPets, screenInFront == 3);
    if (scrollSnapper) {
        // Pets have a single page, so there is nothing to scroll to.
        scrollSnapper->SetShouldScroll(screenInFront != 3);
    }

    PictureRef empty = screenInFront == 1   ? data->GetEmptyCharacterIcon()
                       : screenInFront == 2 ? data->GetEmptyHoopIcon()
                                            : data->GetEmptyPetIcon();
    // The slots of all pages are filled, not just those in view, because a swipe or an arrow moves
    // to another page without calling SetScreen.
    for (int s = 1; s <= SLOT_COUNT; ++s) {
        engine::Transform* slot = Slot(s);
        if (!slot) {
            continue;
        }
        int n = ItemOfSlot(s);
        // A place without an item is hidden, so a page with four items shows four slots.
        slot->gameObject()->SetActive(n >= 0);
        if (n < 0) {
            continue;
        }
        auto* icon =
            slot->Find("Icon") ? slot->Find("Icon")->gameObject()->GetComponent<engine::RawImage>() : nullptr;
        // Locked items share one placeholder picture, so the player cannot tell which they are,
        // and with the button hidden they cannot be chosen.
        if (!IsUnlocked(n)) {
            SetShown(slot, "BGLocked", true);
            SetShown(slot, "BGUnlocked", false);
            SetShown(slot, "BGSelected", false);
            SetShown(slot, "Button", false);
            SetShown(slot, "Icon", true);
            SetShown(slot, "TextReplace", false);
            ShowPicture(icon, empty);
            continue;
        }
        // Slots are reused between tabs, so what the locked branch switched must be switched back
        // here: the same slot may be locked for characters and open for hoops.
        SetShown(slot, "BGLocked", false);
        SetShown(slot, "Button", true);
        const CatalogueItem* shown = screenInFront == 1   ? data->GetCharacter(n)
                                     : screenInFront == 2 ? data->GetHoop(n)
                                                          : data->GetPet(n);
        bool hasIcon = shown && shown->icon;
        SetShown(slot, "Icon", hasIcon);
        // An item without a picture shows its name instead, so exactly one of the two is visible.
        SetShown(slot, "TextReplace", !hasIcon);
        if (hasIcon) {
            ShowPicture(icon, shown->icon);
        } else {
            if (auto* replace = slot->Find("TextReplace")) {
                if (auto* text = replace->gameObject()->GetComponent<engine::Text>()) {
                    text->text = shown ? shown->name : std::string();
                }
            }
            if (screenInFront == 3) {
                engine::Log::Message("Couldnt find an icon");
            }
        }
        // A tour item is current only on the tour page.
        bool selected = n == current;
        SetShown(slot, "BGSelected", selected);
        SetShown(slot, "BGUnlocked", !selected);
    }
    OnRarityChanged();
}

// Refreshes the label, arrows, dots and ad button for the current page without touching the slots
// or the preview, which makes it cheap enough for page changes. The pet tab has one fixed look and
// returns early.
void CustomizationScreen::OnRarityChanged() {
    if (screenInFront == 3) {
        if (rarity) {
            rarity->text = "PREMIUM";
        }
        SetShown(leftArrow, false);
        SetShown(rightArrow, false);
        if (playAdGroup) {
            playAdGroup->gameObject()->SetActive(false);
        }
        for (int d = 1; d <= PAGE_COUNT; ++d) {
            Show(std::string(DOTS) + "EmptyDot" + std::to_string(d), false);
            Show(std::string(DOTS) + "FilledDot" + std::to_string(d), d == 1);
        }
        if (engine::Transform* dot = Child(std::string(DOTS) + "FilledDot1")) {
            // Worked out from the saved place, not the current one, so repeated calls do not push
            // the dot further each time.
            dot->SetLocalPosition(savedDot1Value + engine::Vector3{30.0f, 0.0f, 0.0f});
        }
        if (bgBottom) {
            if (auto* desc = bgBottom->Find("Desc")) {
                if (auto* text = desc->gameObject()->GetComponent<engine::Text>()) {
                    text->text = "All pets unlocked";
                }
            }
            bgBottom->gameObject()->SetActive(true);
        }
        return;
    }
    for (int d = 1; d <= PAGE_COUNT; ++d) {
        Show(std::string(DOTS) + "EmptyDot" + std::to_string(d), d != rarityInFront);
        Show(std::string(DOTS) + "FilledDot" + std::to_string(d), d == rarityInFront);
    }
    if (engine::Transform* dot = Child(std::string(DOTS) + "FilledDot1")) {
        // Undoes the shift made for the pet tab.
        dot->SetLocalPosition(savedDot1Value);
    }
    if (playAdGroup) {
        // The ad button belongs to the pages where diamonds buy something; tour items are not for
        // sale.
        playAdGroup->gameObject()->SetActive(rarityInFront <= 3);
    }
    // The arrows vanish at the first and the last page, where they would lead nowhere.
    SetShown(leftArrow, rarityInFront != 1);
    SetShown(rightArrow, rarityInFront != 4);
    static const char* const LABELS[] = {"COMMON", "RARE", "LEGENDARY", "WORLD TOUR"};
    if (rarity) {
        rarity->text = LABELS[std::clamp(rarityInFront, 1, 4) - 1];
    }
}

// The price depends on how many items of the page are unlocked, not on which. With six common
// items and one rare item open, the next rare one costs the price at index 7, whichever it turns
// out to be. The result is -1 where nothing can be bought: on the pet tab, on the tour page and on
// a page that is fully unlocked.
int CustomizationScreen::GetNextUnlockItemPrice() const {
    if (screenInFront == 3 || rarityInFront < 1 || rarityInFront > 3) {
        return -1;
    }
    GameData* data = GameData::instance;
    if (!data) {
        return -1;
    }
    Group group = PageGroup(rarityInFront);
    int unlocked = 0;
    for (int i = group.first; i < group.first + group.size; ++i) {
        unlocked += IsUnlocked(i) ? 1 : 0;
    }
    if (unlocked >= group.size) {
        return -1;
    }
    return screenInFront == 1 ? data->GetCharacterPriceByIndex(group.first + unlocked)
                              : data->GetHoopPriceByIndex(group.first + unlocked);
}

// Chooses what stands at the bottom: the purchase button and the ad on pages 1 to 3, or a line of
// text on the tour page. For pets it just hides the purchase button, since OnRarityChanged writes
// their text.
void CustomizationScreen::SetBottomButtons() {
    auto setDesc = [this](const std::string& line) {
        if (bgBottom) {
            if (auto* desc = bgBottom->Find("Desc")) {
                if (auto* text = desc->gameObject()->GetComponent<engine::Text>()) {
                    text->text = line;
                }
            }
        }
    };
    engine::GameObject* unlock = unlockRandomGroup ? unlockRandomGroup->gameObject() : nullptr;
    if (screenInFront == 3) {
        if (unlock) {
            unlock->SetActive(false);
        }
        return;
    }
    if (rarityInFront <= 3) {
        if (playAdGroup) {
            playAdGroup->gameObject()->SetActive(true);
        }
        if (bgBottom) {
            bgBottom->gameObject()->SetActive(false);
        }
        int price = GetNextUnlockItemPrice();
        if (unlock) {
            // The button goes away when the page is complete, so the -1 is not shown as a price.
            unlock->SetActive(price != -1);
            if (auto* value = unlockRandomGroup->Find("Value")) {
                if (auto* text = value->gameObject()->GetComponent<engine::Text>(); text && price != -1) {
                    text->text = std::to_string(price);
                }
            }
        }
        return;
    }
    if (unlock) {
        unlock->SetActive(false);
    }
    if (playAdGroup) {
        playAdGroup->gameObject()->SetActive(false);
    }
    if (bgBottom) {
        bgBottom->gameObject()->SetActive(true);
    }
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    bool hoops = screenInFront == 2;
    // The next city is asked for only while something on the tour page is still locked; otherwise
    // a closing line is shown.
    bool anyLocked = false;
    Group group = PageGroup(4);
    for (int i = group.first; i < group.first + group.size; ++i) {
        anyLocked = anyLocked || !IsUnlocked(i);
    }
    if (anyLocked) {
        std::string city = state->GetCurrentTour().GetNextUnlockValueCityName(
            hoops ? CityUnlockType::Hoop : CityUnlockType::Character);
        setDesc(std::string("Next ") + (hoops ? "hoop" : "character") + " unlocks after completing\n" +
                TitleCase(city));
    } else {
        setDesc(hoops ? "All USA Tour hoops unlocked" : "All USA Tour characters unlocked");
    }
}

// The scroller decides which page is current. When it reports another page, the number is also
// stored for the tab, so that coming back to the tab returns there. The comparison keeps the
// redraw to frames in which the page really changed.
void CustomizationScreen::Update() {
    MyUpdate();
    if (!scrollSnapper) {
        return;
    }
    int page = scrollSnapper->GetScrollIndex() + 1;
    if (rarityInFront != page) {
        rarityInFront = page;
        if (screenInFront == 1) {
            charRarity = page;
        } else if (screenInFront == 2) {
            hoopRarity = page;
        } else {
            petRarity = 1;
            engine::Log::Message("rarity::::1");
        }
        OnRarityChanged();
        SetBottomButtons();
    }
}

// Moves by `direction` pages, so -1 goes left and 1 goes right; on the pet tab the page number
// itself does not move.
void CustomizationScreen::LeftRightArrowButtonCallback(int direction) {
    if (screenInFront == 1) {
        charRarity += direction;
        rarityInFront = charRarity;
    } else if (screenInFront == 2) {
        hoopRarity += direction;
        rarityInFront = hoopRarity;
    }
    rarityInFront = std::clamp(rarityInFront, 1, PAGE_COUNT);
    // The limited value is written back to the tab's own number. Otherwise a press past the last
    // page would leave that number one too high, and the next press left would seem to do nothing.
    if (screenInFront == 1) {
        charRarity = rarityInFront;
    } else if (screenInFront == 2) {
        hoopRarity = rarityInFront;
    }
    if (scrollSnapper) {
        scrollSnapper->SnapToIndex(rarityInFront - 1);
    }
    OnRarityChanged();
    SetBottomButtons();
}

void CustomizationScreen::CharactersButtonCallback() {
    // Refused during a purchase because UnlockRoutine looks up slots through ItemOfSlot, which
    // depends on the tab.
    if (unlockRunning || screenInFront == 1) {
        return;
    }
    rarityInFront = charRarity;
    if (scrollSnapper) {
        scrollSnapper->SnapToIndex(rarityInFront - 1);
    }
    screenInFront = 1;
    SetScreen();
}

void CustomizationScreen::HoopsButtonCallback() {
    if (unlockRunning || screenInFront == 2) {
        return;
    }
    // Hoops keep their own page, so looking through characters in between does not change where
    // this tab reopens.
    rarityInFront = hoopRarity;
    if (scrollSnapper) {
        scrollSnapper->SnapToIndex(rarityInFront - 1);
    }
    screenInFront = 2;
    SetScreen();
}

void CustomizationScreen::PetsButtonCallback() {
    if (unlockRunning || screenInFront == 3) {
        return;
    }
    // Pets have no page worth remembering, so the scroller goes back to the start.
    rarityInFront = 1;
    if (scrollSnapper) {
        scrollSnapper->SnapToIndex(0);
    }
    screenInFront = 3;
    SetScreen();
}

// `index` is a slot number, translated here for the current tab. Empty slots give -1 and are
// ignored, as are locked items, so nothing locked can be equipped this way.
void CustomizationScreen::ItemButtonCallback(int index) {
    if (unlockRunning) {
        return;
    }
    engine::Log::Message("ButtonInde : " + std::to_string(index));
    GameStateManager* state = GameStateManager::instance;
    int item = ItemOfSlot(index);
    if (!state || item < 0 || !IsUnlocked(item)) {
        return;
    }
    if (screenInFront == 3) {
        state->SetCurrentPet(item);
    } else if (screenInFront == 2) {
        state->SetCurrentHoop(item);
    } else {
        state->SetCurrentPlayerSkin(item);
    }
    if (GameplayManager::instance) {
        GameplayManager::instance->Init();
    }
    SetScreen();
}

// Checks the balance and starts the purchase; the diamonds are taken later, by the routine.
void CustomizationScreen::UnlockRandomCallback() {
    if (unlockRunning) {
        return;
    }
    GameStateManager* state = GameStateManager::instance;
    int price = GetNextUnlockItemPrice();
    if (!state || price < 0) {
        return;
    }
    if (state->GetCurrentDiamonds() < price) {
        if (menuController) {
            menuController->ShowMenu(MenuType::NotEnoughDiamondsPopup, "");
        }
        return;
    }
    // Set before the routine starts, so a second press cannot begin another purchase. The price is
    // handed over because GetNextUnlockItemPrice would name the following item's price once the
    // new one is unlocked.
    unlockRunning = true;
    StartRoutine("UnlockRandom", UnlockRoutine(price));
}

// The item is drawn at the start, and the slots that pop up afterwards are pure show. With items
// 2, 4 and 5 locked and 4 drawn, slots for 2 and 5 pop 0.3 seconds apart, and 4 is unlocked after
// 0.6 seconds. If a single item is left, it is unlocked without a wait.
engine::Routine CustomizationScreen::UnlockRoutine(int price) {
    Group group = PageGroup(rarityInFront);
    std::vector<int> locked;
    for (int i = group.first; i < group.first + group.size; ++i) {
        if (!IsUnlocked(i)) {
            locked.push_back(i);
        }
    }
    if (locked.empty()) {
        // This early exit must clear the flag too, or the screen would go on refusing presses.
        unlockRunning = false;
        co_return;
    }
    // This relies on Range leaving out its upper end, since an index equal to the size would lie
    // outside the list.
    int chosen = locked[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
    // Noted before the waits, so that the item is unlocked in the list it was drawn from.
    int tab = screenInFront;
    for (int item : locked) {
        if (item == chosen) {
            continue;
        }
        for (int s = 1; s <= SLOT_COUNT; ++s) {
            if (ItemOfSlot(s) == item) {
                StartRoutine(PopSlot(items[s - 1]));
                break;
            }
        }
        co_await engine::WaitForSeconds{0.3f};
    }
    GameStateManager* state = GameStateManager::instance;
    if (state) {
        bool hoops = tab == 2;
        if (hoops) {
            state->UnlockHoop(chosen);
        } else {
            state->UnlockCharacter(chosen);
        }
        // Unlocking and paying happen with no wait between them, so the routine cannot be
        // suspended with one done and the other not.
        state->AddDiamonds(-price);
        DrawDiamonds();
        if (hoops) {
            state->SetCurrentHoop(chosen);
        } else {
            state->SetCurrentPlayerSkin(chosen);
        }
        if (GameplayManager::instance) {
            GameplayManager::instance->Init();
        }
        const auto& flags = hoops ? state->GetHoopUnlockedStatuses() : state->GetCharacterUnlockedStatuses();
        // Counted after the unlock, so the new item is included in the logged total.
        int total = static_cast<int>(std::count(flags.begin(), flags.end(), true));
        engine::Log::Message("totalUnlocked : " + std::to_string(total));
        engine::Log::Message("unlockID : " + std::to_string(chosen));
        if (hoops) {
            AnalyticsManager::LogCustomEvent("HoopUnlocked",
                                             {{"TotalUnlockedHoops", total}, {"HoopUnlockedID", chosen}});
        } else {
            AnalyticsManager::LogCustomEvent(
                "CharacterUnlocked", {{"TotalUnlockedCharacters", total}, {"CharUnlockedID", chosen}});
        }
        Trace::Event("unlock", {{"kind", hoops ? "hoop" : "character"}, {"item", std::to_string(chosen)}});
    }
    SetScreen();
    unlockRunning = false;
    PlaySound("TrophyTrumpet");
    if (FXManager::instance) {
        FXManager::instance->CustomizationMenuConfetti();
    }
}

engine::Routine CustomizationScreen::PopSlot(engine::Ref<engine::Transform> slot) {
    if (!slot) {
        co_return;
    }
    slot->SetLocalScale({1.15f, 1.15f, 1.15f});
    float t = 0.0f;
    while (t < 1.0f) {
        co_await engine::NextFrame{};
        // The slot can be destroyed during the wait, so it is checked again before use.
        if (!slot) {
            co_return;
        }
        // Each frame covers a share of the remaining distance, about 8 percent at 60 frames a
        // second. The limit matters for frames longer than 0.2 seconds, where the share would
        // exceed the whole.
        float factor = std::min(1.0f, engine::Time::deltaTime() * 5.0f);
        engine::Vector3 scale = engine::Vector3::Lerp(slot->localScale(), {1.0f, 1.0f, 1.0f}, factor);
        slot->SetLocalScale(scale);
        t += engine::Time::deltaTime();
    }
    // The easing only comes close to full size, so the exact scale is set at the end.
    slot->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void CustomizationScreen::PlayAdButtonCallback() {
    if (unlockRunning) {
        return;
    }
    if (AdsManager::instance) {
        AdsManager::instance->ShowAd("rewardedvideo", AdPlacement::CustomizationScreenRewardedAd);
    }
}

// `value` tells whether the reward is paid, but both outcomes count towards the limit. With a
// limit of 3, the third result stores the time, disables the button, resets the count and starts
// the countdown.
void CustomizationScreen::CustomizationScreenAdFinished(bool value) {
    GameTuningValues* tuning = GameTuningValues::instance;
    if (value) {
        if (FXManager::instance && diamondValue) {
            FXManager::instance->DiamondCollected(diamondValue->transform()->position());
        }
        PlaySound("DiamondScreenReward");
        if (GameStateManager::instance && tuning) {
            GameStateManager::instance->AddDiamonds(tuning->GetCustomizationScreenAdReward());
        }
        DrawDiamonds();
    }
    ++adsShownCount;
    if (tuning && adsShownCount >= tuning->GetCustomizationScreenAdLimit()) {
        StoredSettings::SetInt(StoredKeys::AD_BUTTON_LAST_DISABLED_TIME,
                               static_cast<int>(engine::DateTime::SecondsSinceNov2019Local()));
        StoredSettings::Save();
        SetAdButtonEnabled(false);
        adsShownCount = 0;
        StartRoutine("Countdown", Countdown());
    }
}

// The time left comes from the clock and the stored start, not from counted frames. A start at
// 1000 with a cooldown of 600 leaves 150 seconds at 1450, shown as 02:30. The text is drawn at
// least once, even if the time is already up.
engine::Routine CustomizationScreen::Countdown() {
    int cooldown =
        GameTuningValues::instance ? GameTuningValues::instance->GetCustomizationScreenAdCooldown() : 0;
    std::int64_t remaining = 0;
    do {
        std::int64_t disabledAt = StoredSettings::GetInt(StoredKeys::AD_BUTTON_LAST_DISABLED_TIME);
        remaining = disabledAt + cooldown - engine::DateTime::SecondsSinceNov2019Local();
        ReadyIn(disabledAdButtonText.get(), remaining);
        co_await engine::NextFrame{};
    } while (remaining > 0);
    SetAdButtonEnabled(true);
}

void CustomizationScreen::TrophyInfoCallback() {
    SetShown(charGroup.get(), "Shadow", false);
    if (menuController) {
        menuController->ShowMenu(MenuType::TournamentInfoScreen, "next,solidBG");
    }
}

void CustomizationScreen::TutorialOkButton() {
    Show("TutorialGroup", false);
    SetShown(charGroup.get(), "Shadow", true);
    // Any value but 1 ends the pending state that Enable and BackButtonCallback test for. It is
    // saved at once, so the tutorial does not return after a restart.
    StoredSettings::SetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 100);
    StoredSettings::Save();
}

void CustomizationScreen::BackButtonCallback() {
    // While the tutorial is pending only its own button ends it.
    if (StoredSettings::GetInt(StoredKeys::CUSTOMIZATION_TUTORIAL_STATUS, 0) == 1) {
        return;
    }
    // A tutorial still on screen although no longer pending is closed first, so leaving takes a
    // second press.
    if (TutorialVisible()) {
        TutorialOkButton();
        return;
    }
    // Leaving waits for a running purchase, so the item is granted and paid for before the screen
    // goes.
    if (menuController && menuController->IsOnTop(MenuType::CustomizationScreen) && !unlockRunning) {
        menuController->ShowMenu(MenuType::MainMenuScreen, "");
    }
}
