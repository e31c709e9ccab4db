#include "content/Catalogue.h"
#include "content/Pictures.h"

#include "game/extras/PetInfo.h"
#include "game/match/HoopInfo.h"
#include "game/match/PlayerInfo.h"
#include "game/progression/GameData.h"

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

using engine::Color;

namespace {

struct CharacterLook {
    const char* name;
    unsigned background;
    unsigned skin;
    unsigned jersey;
};

struct HoopLook {
    const char* name;
    unsigned board;
    unsigned ring;
};

// A template whose root is named after the item and carries the same description as the catalogue entry.
template <class Info> CatalogueItem MakeItem(const std::string& name, PictureRef icon, PictureRef smallIcon) {
    CatalogueItem item;
    item.name = name;
    item.icon = icon;
    item.smallIcon = smallIcon;
    item.prefab = engine::Prefab(name, [name, icon, smallIcon](engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create(name, parent);
        Info* info = root->AddComponent<Info>();
        info->name = name;
        info->icon = icon;
        info->smallIcon = smallIcon;
        return root;
    });
    return item;
}

std::vector<CharacterTemplate> Characters(std::initializer_list<CharacterLook> looks) {
    std::vector<CharacterTemplate> items;
    for (const CharacterLook& look : looks) {
        auto icon = [&](int size, const char* kind) {
            return Pictures::CharacterIcon(std::string(kind) + look.name, Color::Hex(look.background),
                                           Color::Hex(look.skin), Color::Hex(look.jersey), size);
        };
        items.push_back(MakeItem<PlayerInfo>(look.name, icon(Pictures::ICON_SIZE, "icon/character/"),
                                             icon(Pictures::SMALL_ICON_SIZE, "smallIcon/character/")));
    }
    return items;
}

std::vector<HoopTemplate> Hoops(std::initializer_list<HoopLook> looks) {
    std::vector<HoopTemplate> items;
    for (const HoopLook& look : looks) {
        auto icon = [&](int size, const char* kind) {
            return Pictures::HoopIcon(std::string(kind) + look.name, Color::Hex(look.board),
                                      Color::Hex(look.ring), size);
        };
        items.push_back(MakeItem<HoopInfo>(look.name, icon(Pictures::ICON_SIZE, "icon/hoop/"),
                                           icon(Pictures::SMALL_ICON_SIZE, "smallIcon/hoop/")));
    }
    return items;
}

PetTemplate MakePet(const char* name, unsigned body) {
    return MakeItem<PetInfo>(
        name, Pictures::PetIcon(std::string("icon/pet/") + name, Color::Hex(body), Pictures::ICON_SIZE),
        Pictures::PetIcon(std::string("smallIcon/pet/") + name, Color::Hex(body), Pictures::SMALL_ICON_SIZE));
}

} // namespace

void FillCatalogue(GameData& data) {
    data.charactersCommon = Characters({
        {"Rookie Ray", 0x6FA8DC, 0xF1C27D, 0x1F5FAF},
        {"Dizzy Dee", 0xF6B26B, 0xC68642, 0xD9481F},
        {"Bouncy Bo", 0x93C47D, 0xE0AC69, 0x2E7D32},
        {"Lanky Lou", 0xB4A7D6, 0x8D5524, 0x5E35B1},
        {"Noodle Ned", 0xFFD966, 0xFFDBAC, 0xF9A825},
        {"Wobbly Wen", 0xEA9999, 0xA0662F, 0xC62828},
    });
    data.charactersRare = Characters({
        {"Slam Sal", 0x76A5AF, 0xF1C27D, 0x00695C},
        {"Hopper Hank", 0xD5A6BD, 0x6B4226, 0xAD1457},
        {"Twisty Tia", 0xA4C2F4, 0xE8B98A, 0x283593},
        {"Jumbo Jo", 0xB6D7A8, 0x9C6B3F, 0x558B2F},
        {"Flip Fran", 0xF9CB9C, 0xFFE0BD, 0xEF6C00},
        {"Zippy Zed", 0xCFE2F3, 0x7A4E2D, 0x0277BD},
    });
    data.charactersLegendary = Characters({
        {"Sky Queen", 0xFFE599, 0xD7A16B, 0xBF9000},
        {"Captain Dunk", 0xE6B8AF, 0xF3CFA0, 0x990000},
        {"The Floppinator", 0x999999, 0x8A5A34, 0x212121},
        {"Golden Gus", 0xFFF2CC, 0xEAC086, 0xFFB300},
    });
    data.charactersTour = Characters({
        {"Harbor Hal", 0x9FC5E8, 0xE5B887, 0x0B3D91},
        {"Starlet Stella", 0xF4CCCC, 0xCF9B6A, 0x8E24AA},
    });
    data.hoopsCommon = Hoops({
        {"Driveway", 0xFFFFFF, 0xE65100},
        {"Schoolyard", 0xD9D9D9, 0xC62828},
        {"Park Classic", 0xE8F5E9, 0x2E7D32},
        {"Red Rim", 0xFFFFFF, 0xB71C1C},
        {"Blue Board", 0xBBDEFB, 0xFF6F00},
        {"Green Net", 0xC8E6C9, 0x1B5E20},
    });
    data.hoopsRare = Hoops({
        {"Neon Glow", 0x263238, 0x00E5FF},
        {"Street Cage", 0x9E9E9E, 0x424242},
        {"Ice Rink", 0xE1F5FE, 0x4FC3F7},
        {"Sun Beam", 0xFFF8E1, 0xFFA000},
    });
    data.hoopsLegendary = Hoops({
        {"Golden Crown", 0xFFF59D, 0xFFC400},
        {"Starlight", 0x1A237E, 0xFFFFFF},
    });
    data.hoopsTour = Hoops({
        {"Windy City", 0xCFD8DC, 0x0D47A1},
        {"Jackpot", 0x212121, 0xFFD600},
    });
    data.pets = {MakePet("No Pet", 0x9A9AA6), MakePet("Pembo", 0xC8A27A), MakePet("Quillo", 0x7FB3D5)};

    data.emptyCharacterIcon = Pictures::EmptySlotIcon("icon/empty/character", Pictures::ICON_SIZE);
    data.emptyHoopIcon = Pictures::EmptySlotIcon("icon/empty/hoop", Pictures::ICON_SIZE);
    data.emptyPetIcon = Pictures::EmptySlotIcon("icon/empty/pet", Pictures::ICON_SIZE);
    data.flags = {Pictures::StripesFlag("flag/USA", 96, 64)};

    data.modifierNames = {"No Modifier",    "Boxing Glove", "Wind",
                          "Bouncing Balls", "Anti-Gravity", "Moving Hoop"};
    for (int i = 0; i < MODIFIER_TYPE_COUNT; ++i) {
        data.modifierIcons[static_cast<std::size_t>(i)] =
            Pictures::ModifierIcon(static_cast<ModifierType>(i), Pictures::ICON_SIZE);
    }
}
