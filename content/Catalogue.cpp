/*
 * Turns tables of names, colours and style options into the lists of characters, hoops and pets
 * held in GameData. FillCatalogue hands each table to Characters or Hoops, which draw two icons
 * per row and pair them with a prefab from the template makers, while MakePet does the same for
 * one pet at a time. The name given in a table goes into the item, its icon keys and its prefab. A
 * character's name also has to be unique, because the meshes behind its prefab are shared under
 * that name.
 */
#include "content/Catalogue.h"
#include "content/CharacterTemplates.h"
#include "content/HoopTemplates.h"
#include "content/PetTemplates.h"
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

// One row of a character table, filled by position. Reordering the fields here or in
// CharacterStyle shifts the values in every row, and since many neighbours are plain numbers, a
// wrong order can still compile.
struct CharacterLook {
    const char* name;
    // Goes into the two icons only; the model is built without it.
    unsigned background;
    CharacterStyle style;
};

// One row of a hoop table, filled by position too. It has no background colour, as Hoops draws the
// icons from the board and ring colours in the style.
struct HoopLook {
    const char* name;
    HoopStyle style;
};

// A template whose root is named after the item and carries the same description as the catalogue entry.
template <class Info> CatalogueItem MakeItem(const std::string& name, PictureRef icon, PictureRef smallIcon) {
    // Info can be any component with name, icon and smallIcon members, which the recipe below
    // fills in. MakePet uses it with PetInfo.
    CatalogueItem item;
    item.name = name;
    item.icon = icon;
    item.smallIcon = smallIcon;
    // The captures are copies because the recipe can run after this call has returned, when the
    // arguments are gone. MakePet, for one, passes a name that lives only as a temporary string.
    item.prefab = engine::Prefab(name, [name, icon, smallIcon](engine::Transform* parent) {
        // The root carries the description and nothing to draw, so even an item without a model
        // can be spawned and asked for its name and icons.
        engine::GameObject* root = engine::GameObject::Create(name, parent);
        Info* info = root->AddComponent<Info>();
        info->name = name;
        info->icon = icon;
        info->smallIcon = smallIcon;
        return root;
    });
    return item;
}

// Makes one item per row and keeps the order of the rows, so a row's place in the table is its
// index in the finished list. A row inserted in the middle moves every later index; one added at
// the end moves none.
std::vector<CharacterTemplate> Characters(std::initializer_list<CharacterLook> looks) {
    std::vector<CharacterTemplate> items;
    for (const CharacterLook& look : looks) {
        // Draws one picture of the current row at the given size. The key joins the kind and the
        // name, as in "icon/character/Rookie Ray", so the large and the small picture have
        // different keys. Capturing by reference holds because the lambda is called only within
        // the same turn of the loop.
        auto icon = [&](int size, const char* kind) {
            return Pictures::CharacterIcon(std::string(kind) + look.name, Color::Hex(look.background),
                                           Color::Hex(look.style.skin), Color::Hex(look.style.jersey), size);
        };
        CatalogueItem item;
        item.name = look.name;
        item.icon = icon(Pictures::ICON_SIZE, "icon/character/");
        item.smallIcon = icon(Pictures::SMALL_ICON_SIZE, "smallIcon/character/");
        // The icons have to be set before this line: the prefab is given the ones just stored in
        // the item, so a spawned character and its list entry show the same pictures.
        item.prefab = MakeCharacterPrefab(look.name, look.style, item.icon, item.smallIcon);
        items.push_back(std::move(item));
    }
    return items;
}

// Goes through the same steps as Characters for a hoop table: both icons first, then the prefab
// that takes them, one item per row in the order of the rows.
std::vector<HoopTemplate> Hoops(std::initializer_list<HoopLook> looks) {
    std::vector<HoopTemplate> items;
    for (const HoopLook& look : looks) {
        // Only the board and ring colours of the style reach the picture, so two hoops that differ
        // just in pole, net or decoration get icons that differ in their key alone.
        // "icon/hoop/Driveway" is such a key.
        auto icon = [&](int size, const char* kind) {
            return Pictures::HoopIcon(std::string(kind) + look.name, Color::Hex(look.style.board),
                                      Color::Hex(look.style.ring), size);
        };
        CatalogueItem item;
        item.name = look.name;
        item.icon = icon(Pictures::ICON_SIZE, "icon/hoop/");
        item.smallIcon = icon(Pictures::SMALL_ICON_SIZE, "smallIcon/hoop/");
        item.prefab = MakeHoopPrefab(look.name, look.style, item.icon, item.smallIcon);
        items.push_back(std::move(item));
    }
    return items;
}

// Style fields in order: skin, jersey, trim, shorts, hair, hair style, shoes, socks, number, headband,
// headband colour, sleeves, head scale, build, eyes, brows, mouth, nose, facial hair, glasses, flourish and
// its colour. The jerseys go round the colour wheel and vary in lightness, so no two sides look alike.
using H = HairStyle;
// Hoop fields in order: board, frame, ring, pole, net, shape, decoration, decoration colour, net, glow.
using B = BoardShape;
using D = HoopDecoration;

// The index chooses the model, not the name or the colour: 1 gives Pembo and 2 gives Quillo. With
// another index the pet keeps the bare template from MakeItem, so a new pet with a model needs its
// own branch here.
PetTemplate MakePet(const char* name, unsigned body, int index) {
    // MakeItem gives the pet a usable prefab straight away, and the branches below only replace
    // it. The body colour ends in these two icons; the models are not told about it.
    PetTemplate pet = MakeItem<PetInfo>(
        name, Pictures::PetIcon(std::string("icon/pet/") + name, Color::Hex(body), Pictures::ICON_SIZE),
        Pictures::PetIcon(std::string("smallIcon/pet/") + name, Color::Hex(body), Pictures::SMALL_ICON_SIZE));
    // Entry 0 stands for no pet and keeps its empty template.
    if (index == 1) {
        // The new prefab takes the name and icons already in the entry, so that the list and the
        // spawned pet agree.
        pet.prefab = PetTemplates::Pembo(pet.name, pet.icon, pet.smallIcon);
    } else if (index == 2) {
        pet.prefab = PetTemplates::Quillo(pet.name, pet.icon, pet.smallIcon);
    }
    return pet;
}

} // namespace

// Each list is assigned whole and not added to, so a second call replaces the entries of the first
// instead of doubling them. Members of data that are not named here keep their values.
void FillCatalogue(GameData& data) {
    // None of the common characters has a flourish, so the last colour of each row only fills its
    // place. The headband colour works the same way: Rookie Ray's flag is false and his 0x000000
    // is not drawn, while Lanky Lou's is true and his band is 0xFFFFFF.
    data.charactersCommon = Characters({
        {"Rookie Ray",
         0x6FA8DC,
         {0xF1C27D,
          0x1E63D6,
          0xFFFFFF,
          0x123A80,
          0x3B2417,
          H::Short,
          0xF04E37,
          0xFFFFFF,
          7,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Regular,
          Eyes::Round,
          Brows::Flat,
          Mouth::Open,
          Nose::Button,
          FacialHair::None,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Dizzy Dee",
         0xF6B26B,
         {0xC68642,
          0xF26B1D,
          0xFFE082,
          0x4E342E,
          0x1B1B1B,
          H::Afro,
          0xFFFFFF,
          0xF26B1D,
          13,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Regular,
          Eyes::Wide,
          Brows::Raised,
          Mouth::Grin,
          Nose::Button,
          FacialHair::None,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Bouncy Bo",
         0x93C47D,
         {0xE0AC69,
          0x2E9E44,
          0xFFEB3B,
          0x1B5E20,
          0x5D4037,
          H::Spiky,
          0xFFEB3B,
          0xFFFFFF,
          22,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Round,
          Eyes::Dots,
          Brows::Thick,
          Mouth::Smile,
          Nose::Big,
          FacialHair::None,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Lanky Lou",
         0xB4A7D6,
         {0x8D5524,
          0x6A3FD1,
          0xFFFFFF,
          0x311B92,
          0x1B1B1B,
          H::Bald,
          0x212121,
          0xFFFFFF,
          33,
          true,
          0xFFFFFF,
          false,
          1.0f,
          BodyBuild::Tall,
          Eyes::Sleepy,
          Brows::Flat,
          Mouth::Flat,
          Nose::Long,
          FacialHair::Goatee,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Noodle Ned",
         0xFFD966,
         {0xFFDBAC,
          0x8D5A2B,
          0xFFE0B2,
          0x3E2723,
          0xE65100,
          H::Curly,
          0x42A5F5,
          0xFFFFFF,
          4,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Round,
          Eyes::Round,
          Brows::Raised,
          Mouth::Open,
          Nose::Button,
          FacialHair::None,
          Glasses::Round,
          Flourish::None,
          0xFFD23F}},
        {"Wobbly Wen",
         0xEA9999,
         {0xA0662F,
          0xE0336B,
          0xFFFFFF,
          0xFFFFFF,
          0x212121,
          H::Ponytail,
          0xE0336B,
          0xFFFFFF,
          9,
          false,
          0x000000,
          true,
          1.0f,
          BodyBuild::Regular,
          Eyes::Wide,
          Brows::Flat,
          Mouth::Smile,
          Nose::Button,
          FacialHair::None,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
    });
    // The rare characters have no flourish either. Jumbo Jo's head scale of 1.1 multiplies the
    // head size that the Round build already gives, so the two factors add up to one larger head.
    data.charactersRare = Characters({
        {"Slam Sal",
         0x76A5AF,
         {0xF1C27D,
          0x0FA3A3,
          0xFFD54F,
          0x00504D,
          0xFFCA28,
          H::Long,
          0xFFD54F,
          0xFFFFFF,
          11,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Broad,
          Eyes::Round,
          Brows::Angry,
          Mouth::Grin,
          Nose::Button,
          FacialHair::None,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Hopper Hank",
         0xD5A6BD,
         {0x6B4226,
          0x9CCC3C,
          0x1B1B1B,
          0x33691E,
          0x111111,
          H::Mohawk,
          0xFFFFFF,
          0x9CCC3C,
          15,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Broad,
          Eyes::Dots,
          Brows::Angry,
          Mouth::Flat,
          Nose::Big,
          FacialHair::Beard,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Twisty Tia",
         0xA4C2F4,
         {0xE8B98A,
          0xF7A1C4,
          0xFFFFFF,
          0xC2185B,
          0x4E342E,
          H::Buns,
          0xFFFFFF,
          0xF7A1C4,
          8,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Tall,
          Eyes::Wide,
          Brows::Raised,
          Mouth::Smile,
          Nose::Button,
          FacialHair::None,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Jumbo Jo",
         0xB6D7A8,
         {0x9C6B3F,
          0x7D7A1E,
          0xFFFFFF,
          0x4A4812,
          0xFFFFFF,
          H::Cap,
          0x33691E,
          0xFFFFFF,
          50,
          false,
          0x000000,
          true,
          1.1f,
          BodyBuild::Round,
          Eyes::Sleepy,
          Brows::Thick,
          Mouth::Grin,
          Nose::Big,
          FacialHair::Moustache,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Flip Fran",
         0xF9CB9C,
         {0xFFE0BD,
          0x5BC8F5,
          0xFFFFFF,
          0x0D47A1,
          0xD84315,
          H::Ponytail,
          0xFFFFFF,
          0x5BC8F5,
          3,
          true,
          0xFFFFFF,
          false,
          1.0f,
          BodyBuild::Tall,
          Eyes::Round,
          Brows::Flat,
          Mouth::Open,
          Nose::Long,
          FacialHair::None,
          Glasses::None,
          Flourish::None,
          0xFFD23F}},
        {"Zippy Zed",
         0xCFE2F3,
         {0x7A4E2D,
          0xB0259F,
          0xFFFFFF,
          0x4A0E44,
          0x212121,
          H::Short,
          0x00E5FF,
          0xFFFFFF,
          1,
          true,
          0x00E5FF,
          true,
          1.0f,
          BodyBuild::Regular,
          Eyes::Sleepy,
          Brows::Angry,
          Mouth::Smile,
          Nose::Button,
          FacialHair::Goatee,
          Glasses::Shades,
          Flourish::None,
          0xFFD23F}},
    });
    // Every legendary character has a flourish, so here the last colour counts: it tints Sky
    // Queen's crown and halo, Captain Dunk's cape, The Floppinator's halo and Golden Gus's crown.
    // The Floppinator's number 0 is a number like the others and is written on the chest as "0".
    data.charactersLegendary = Characters({
        {"Sky Queen",
         0xFFE599,
         {0xD7A16B,
          0xF1F3FA,
          0xE0A800,
          0xE0A800,
          0x3E2723,
          H::Afro,
          0xFFFFFF,
          0xE0A800,
          23,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Tall,
          Eyes::Wide,
          Brows::Raised,
          Mouth::Smile,
          Nose::Button,
          FacialHair::None,
          Glasses::None,
          Flourish::CrownAndGlow,
          0xFFC83D}},
        {"Captain Dunk",
         0xE6B8AF,
         {0xF3CFA0,
          0xB71C1C,
          0xFFD700,
          0x1A1A1A,
          0x5A1010,
          H::Cap,
          0xFFD700,
          0x1A1A1A,
          32,
          false,
          0x000000,
          true,
          1.0f,
          BodyBuild::Broad,
          Eyes::Round,
          Brows::Angry,
          Mouth::Grin,
          Nose::Big,
          FacialHair::Moustache,
          Glasses::None,
          Flourish::Cape,
          0x1A3A8F}},
        {"The Floppinator",
         0x999999,
         {0x8A5A34,
          0x1E1E24,
          0xFF1744,
          0x1E1E24,
          0xFF1744,
          H::Mohawk,
          0xFF1744,
          0x1E1E24,
          0,
          false,
          0x000000,
          false,
          1.08f,
          BodyBuild::Broad,
          Eyes::Dots,
          Brows::Angry,
          Mouth::Flat,
          Nose::Button,
          FacialHair::Goatee,
          Glasses::Shades,
          Flourish::Glow,
          0xFF3355}},
        {"Golden Gus",
         0xFFF2CC,
         {0xEAC086,
          0xE6B422,
          0xFFFFFF,
          0xB8860B,
          0xFFF59D,
          H::Spiky,
          0xFFD600,
          0xFFFFFF,
          24,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Round,
          Eyes::Wide,
          Brows::Raised,
          Mouth::Grin,
          Nose::Button,
          FacialHair::Beard,
          Glasses::None,
          Flourish::Crown,
          0xFFD23F}},
    });
    // Harbor Hal's medal comes with three bands round the jersey in the trim colour, so his trim
    // of 0xFFFFFF makes them white and the flourish colour tints only the medal's disc. Starlet
    // Stella's last colour is that of her cape.
    data.charactersTour = Characters({
        {"Harbor Hal",
         0x9FC5E8,
         {0xE5B887,
          0x13245C,
          0xFFFFFF,
          0xFFFFFF,
          0xB0BEC5,
          H::Cap,
          0x13245C,
          0xFFFFFF,
          10,
          false,
          0x000000,
          false,
          1.0f,
          BodyBuild::Broad,
          Eyes::Sleepy,
          Brows::Thick,
          Mouth::Smile,
          Nose::Big,
          FacialHair::Moustache,
          Glasses::None,
          Flourish::Medal,
          0xFFC83D}},
        {"Starlet Stella",
         0xF4CCCC,
         {0xCF9B6A,
          0xC9A0FF,
          0xFFD54F,
          0x5E35B1,
          0x1B1B1B,
          H::Long,
          0xFFD54F,
          0xFFFFFF,
          21,
          true,
          0xFFD54F,
          false,
          1.0f,
          BodyBuild::Tall,
          Eyes::Wide,
          Brows::Raised,
          Mouth::Smile,
          Nose::Button,
          FacialHair::None,
          Glasses::Round,
          Flourish::Cape,
          0xFFC83D}},
    });
    // After D::None, the 0 only fills the place of the decoration colour. The two flags that end a
    // row are the net and the glow: every common hoop has a net and none glows.
    data.hoopsCommon = Hoops({
        {"Driveway",
         {0xFFFFFF, 0x37474F, 0xE65100, 0x546E7A, 0xFFFFFF, B::Rectangle, D::None, 0, true, false}},
        {"Schoolyard",
         {0xD9D9D9, 0xC62828, 0xC62828, 0x455A64, 0xFFFFFF, B::Rounded, D::None, 0, true, false}},
        {"Park Classic",
         {0xE8F5E9, 0x2E7D32, 0x2E7D32, 0x33691E, 0xFFFFFF, B::Rectangle, D::None, 0, true, false}},
        {"Red Rim", {0xFFFFFF, 0xB71C1C, 0xB71C1C, 0x424242, 0xFFFFFF, B::Arch, D::Flames, 0, true, false}},
        {"Blue Board",
         {0xBBDEFB, 0x1565C0, 0xFF6F00, 0x1565C0, 0xFFFFFF, B::Rounded, D::None, 0, true, false}},
        {"Green Net", {0xC8E6C9, 0x1B5E20, 0x1B5E20, 0x2E7D32, 0x66BB6A, B::Disc, D::None, 0, true, false}},
    });
    // Street Cage has its net flag off, so the 0 in the place of the net colour has no net to
    // tint. Neon Glow is the one rare hoop with the glow flag set.
    data.hoopsRare = Hoops({
        {"Neon Glow", {0x263238, 0x00E5FF, 0x00E5FF, 0x37474F, 0x00E5FF, B::Rounded, D::None, 0, true, true}},
        {"Street Cage",
         {0x9E9E9E, 0x616161, 0x424242, 0x424242, 0, B::Rectangle, D::Cage, 0x757575, false, false}},
        {"Ice Rink",
         {0xE1F5FE, 0x81D4FA, 0x4FC3F7, 0x90A4AE, 0xE1F5FE, B::Hexagon, D::Snowflake, 0xFFFFFF, true, false}},
        {"Sun Beam",
         {0xFFF8E1, 0xFF6F00, 0xFFA000, 0x8D6E63, 0xFFFFFF, B::Disc, D::Sun, 0xFFD600, true, false}},
    });
    // Of these two, only Starlight sets the glow flag.
    data.hoopsLegendary = Hoops({
        {"Golden Crown",
         {0xFFF59D, 0xFFB300, 0xFFC400, 0x8D6E63, 0xFFF8E1, B::Arch, D::Crown, 0xFFD600, true, false}},
        {"Starlight",
         {0x1A237E, 0xFFD600, 0xFFFFFF, 0x283593, 0xFFFFFF, B::Rounded, D::Stars, 0xFFD600, true, true}},
    });
    // The tour hoops have their own list, as the tour characters do, so code that picks from one
    // of the rarity lists does not come across them.
    data.hoopsTour = Hoops({
        {"Windy City",
         {0xCFD8DC, 0x0D47A1, 0x0D47A1, 0x455A64, 0xFFFFFF, B::Rectangle, D::Propeller, 0xFFFFFF, true,
          false}},
        {"Jackpot",
         {0x212121, 0xFFD600, 0xFFD600, 0x424242, 0xFFD600, B::Hexagon, D::Coin, 0xFFD600, true, false}},
    });
    // The last argument repeats the pet's place in this list and also selects its model, so keep
    // the two in step when a pet is added or moved.
    data.pets = {MakePet("No Pet", 0x9A9AA6, 0), MakePet("Pembo", 0xC8A27A, 1),
                 MakePet("Quillo", 0x7FB3D5, 2)};

    // Empty slots have the large icon only; no small version is made for them.
    data.emptyCharacterIcon = Pictures::EmptySlotIcon("icon/empty/character", Pictures::ICON_SIZE);
    data.emptyHoopIcon = Pictures::EmptySlotIcon("icon/empty/hoop", Pictures::ICON_SIZE);
    data.emptyPetIcon = Pictures::EmptySlotIcon("icon/empty/pet", Pictures::ICON_SIZE);
    // A list with a single flag, 96 by 64, which is a 3:2 shape.
    data.flags = {Pictures::StripesFlag("flag/USA", 96, 64)};

    // Names are found by their place in this list, while the icons below are stored under the
    // value of the ModifierType. Name and icon number i describe the same modifier only as long as
    // this order follows the enum.
    data.modifierNames = {"No Modifier",    "Boxing Glove", "Wind",
                          "Bouncing Balls", "Anti-Gravity", "Moving Hoop"};
    // Casting the counter needs enum values that run from 0 without gaps up to MODIFIER_TYPE_COUNT
    // - 1. The icons are written by index and the container is not grown here, so it must already
    // have that many places.
    for (int i = 0; i < MODIFIER_TYPE_COUNT; ++i) {
        data.modifierIcons[static_cast<std::size_t>(i)] =
            Pictures::ModifierIcon(static_cast<ModifierType>(i), Pictures::ICON_SIZE);
    }
}
