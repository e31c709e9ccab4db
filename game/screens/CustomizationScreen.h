#pragma once

#include "game/screens/BaseMenu.h"

#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

#include <array>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

class ScrollSnapper;

/// Where the user chooses the character, hoop and pet and spends diamonds on random unlocks: three tabs,
/// four pages by rarity (one for pets), a live preview of the current item, a reward-video button with a
/// limit and a cooldown, and on the tour page the city that unlocks the next tour item.
class CustomizationScreen : public BaseMenu {
public:
    static constexpr int SLOT_COUNT = 24;
    static constexpr int PAGE_COUNT = 4;

    engine::Ref<engine::Text> diamondValue;
    engine::Ref<engine::Text> trophiesValue;
    engine::Ref<engine::Image> trophyBarFill;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> rarity;
    /// Preview holders; charGroup and petGroup each have a child "Shadow".
    engine::Ref<engine::Transform> charGroup;
    engine::Ref<engine::Transform> hoopGroup;
    engine::Ref<engine::Transform> petGroup;
    /// Children "DisabledIcon" and "BG" (the button itself).
    engine::Ref<engine::Transform> playAdGroup;
    /// Child "Value" shows the price.
    engine::Ref<engine::Transform> unlockRandomGroup;
    engine::Ref<engine::GameObject> bgChars;
    engine::Ref<engine::GameObject> bgHoops;
    engine::Ref<engine::GameObject> bgPets;
    engine::Ref<engine::GameObject> panelChars;
    engine::Ref<engine::GameObject> panelHoops;
    engine::Ref<engine::GameObject> panelPets;
    /// 1 characters, 2 hoops, 3 pets.
    int screenInFront = 1;
    /// The page shown, 1-4.
    int rarityInFront = 1;
    engine::Ref<engine::Transform> currentSpawned;
    std::vector<int> characterPrices;
    std::vector<int> hoopPrices;
    float itemX = 100.0f;
    float itemTopY = 32.0f;
    float itemBottomY = -53.0f;
    float itemsGroupOffset = 320.0f;
    std::array<engine::Ref<engine::Transform>, SLOT_COUNT> items;
    engine::Ref<engine::Transform> firstItem;
    engine::Ref<engine::Transform> firstItemGroup;
    engine::Ref<ScrollSnapper> scrollSnapper;
    engine::Ref<engine::GameObject> leftArrow;
    engine::Ref<engine::GameObject> rightArrow;
    /// Child "Desc".
    engine::Ref<engine::Transform> bgBottom;
    engine::Ref<engine::Text> disabledAdButtonText;
    engine::Ref<engine::Transform> playerPetShadow;
    int charRarity = 1;
    int hoopRarity = 1;
    int petRarity = 1;
    /// Rewarded videos closed since the last cooldown began; not stored.
    int adsShownCount = 0;
    engine::Vector3 savedDot1Value;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void UpdateValues() override { SetScreen(); }
    void Update() override;
    void HandleBackButton() override { BackButtonCallback(); }

    void CharactersButtonCallback();
    void HoopsButtonCallback();
    void PetsButtonCallback();
    void LeftRightArrowButtonCallback(int direction);
    void ItemButtonCallback(int index);
    void UnlockRandomCallback();
    void PlayAdButtonCallback();
    void TrophyInfoCallback();
    void TutorialOkButton();
    void BackButtonCallback();
    void CustomizationScreenAdFinished(bool value);

    void SetScreen();
    void OnRarityChanged();
    void SetBottomButtons();
    /// The price of the next random unlock on this page, or -1 when nothing there is for sale.
    int GetNextUnlockItemPrice() const;
    bool UnlockRunning() const { return unlockRunning; }
    /// The item a slot (1-24) shows on the current tab; -1 for a slot the tab does not use.
    int ItemOfSlot(int slot) const;
    /// Rarity (page 1-4) of an item on a tab.
    static int CharacterRarity(int item);
    static int HoopRarity(int item);

private:
    struct Group {
        int first = 0;
        int size = 0;
    };
    /// The catalogue group of a page on the characters or hoops tab.
    Group PageGroup(int page) const;
    bool IsUnlocked(int item) const;
    int CurrentItem() const;
    void SetAdButtonEnabled(bool enabled);
    void Show(std::string_view path, bool shown);
    engine::Transform* Slot(int slot) const;
    engine::Routine UnlockRoutine(int price);
    engine::Routine PopSlot(engine::Ref<engine::Transform> slot);
    engine::Routine Countdown();
    void DrawDiamonds();
    bool TutorialVisible() const;

    bool unlockRunning = false;
};
