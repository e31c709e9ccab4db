#pragma once

#include "game/extras/ModifierType.h"
#include "game/progression/Picture.h"

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

#include <array>
#include <string>
#include <vector>

/// An item of the catalogue: the template that builds it, and the description that the template's root
/// carries in its PlayerInfo, HoopInfo or PetInfo, kept here so the screens read it without building the
/// item.
struct CatalogueItem {
    engine::Prefab prefab;
    std::string name;
    PictureRef icon;
    PictureRef smallIcon;
};

/// A character template; its root carries a PlayerInfo.
using CharacterTemplate = CatalogueItem;
/// A hoop template; its root carries a HoopInfo.
using HoopTemplate = CatalogueItem;
/// A pet template; its root carries a PetInfo.
using PetTemplate = CatalogueItem;

/// The catalogue of everything the user can wear, play with or see as an item, looked up by the game's
/// item indices: a regular index counts through the common, rare and legendary groups in this order;
/// 1000 + i is tour item i. The scene fills it.
class GameData : public engine::Component {
public:
    /// Set when the object is created.
    static GameData* instance;

    /// The item index of tour item 0.
    static constexpr int TOUR_INDEX_BASE = 1000;

    std::vector<CharacterTemplate> charactersCommon;
    std::vector<CharacterTemplate> charactersRare;
    std::vector<CharacterTemplate> charactersLegendary;
    std::vector<CharacterTemplate> charactersTour;
    std::vector<HoopTemplate> hoopsCommon;
    std::vector<HoopTemplate> hoopsRare;
    std::vector<HoopTemplate> hoopsLegendary;
    std::vector<HoopTemplate> hoopsTour;
    /// By pet index; entry 0 stands for no pet.
    std::vector<PetTemplate> pets;
    PictureRef emptyCharacterIcon;
    PictureRef emptyHoopIcon;
    PictureRef emptyPetIcon;
    /// By flag index.
    std::vector<PictureRef> flags;
    /// By ModifierType value.
    std::array<PictureRef, MODIFIER_TYPE_COUNT> modifierIcons;
    std::array<std::string, MODIFIER_TYPE_COUNT> modifierNames;
    /// Copies of the tuning values' price tables, taken when the object starts.
    std::vector<int> characterPrices;
    std::vector<int> hoopPrices;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Null for an index outside every group.
    const CharacterTemplate* GetCharacter(int index) const;
    const HoopTemplate* GetHoop(int index) const;
    /// index 0 to the number of pet entries - 1.
    const PetTemplate* GetPet(int index) const;
    /// Null for an index without a flag.
    PictureRef GetFlag(int index) const;
    PictureRef GetModifierIcon(ModifierType modifierType) const {
        return GetModifierIcon(static_cast<int>(modifierType));
    }
    PictureRef GetModifierIcon(int index) const;
    const std::string& GetModifierNames(ModifierType modifierType) const {
        return GetModifierNames(static_cast<int>(modifierType));
    }
    const std::string& GetModifierNames(int index) const;
    /// -1 outside the table.
    int GetCharacterPriceByIndex(int index) const;
    int GetHoopPriceByIndex(int index) const;

    PictureRef GetEmptyCharacterIcon() const { return emptyCharacterIcon; }
    PictureRef GetEmptyHoopIcon() const { return emptyHoopIcon; }
    PictureRef GetEmptyPetIcon() const { return emptyPetIcon; }

    int GetCommonCharactersLength() const { return static_cast<int>(charactersCommon.size()); }
    int GetRareCharactersLength() const { return static_cast<int>(charactersRare.size()); }
    int GetLegendaryCharactersLength() const { return static_cast<int>(charactersLegendary.size()); }
    int GetTourCharactersLength() const { return static_cast<int>(charactersTour.size()); }
    int GetCommonHoopsLength() const { return static_cast<int>(hoopsCommon.size()); }
    int GetRareHoopsLength() const { return static_cast<int>(hoopsRare.size()); }
    int GetLegendaryHoopsLength() const { return static_cast<int>(hoopsLegendary.size()); }
    int GetTourHoopsLength() const { return static_cast<int>(hoopsTour.size()); }
    int GetPetsLength() const { return static_cast<int>(pets.size()); }
};
