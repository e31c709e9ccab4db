/*
 * Declares builders that each create one menu or popup under a canvas and hand back its concrete
 * screen type. Forward declarations are enough to pass these pointers about; code that calls a
 * member or converts one to BaseMenu needs that screen's own header.
 */
#pragma once

namespace engine {
class Transform;
}

class MainMenu;
class TournamentInfoScreen;
class CustomizationScreen;
class SettingsScreen;
class NameScreen;
class QuitPopup;
class NotEnoughDiamondsPopup;
class RatePopupScreen;
class PersonalizedAdScreen;
class CrossPromoScreen;

/// Each builds its screen under the canvas, inactive until the menu controller shows it.
MainMenu* BuildMainMenu(engine::Transform* canvas);
TournamentInfoScreen* BuildTournamentInfoScreen(engine::Transform* canvas);
CustomizationScreen* BuildCustomizationScreen(engine::Transform* canvas);
SettingsScreen* BuildSettingsScreen(engine::Transform* canvas);
NameScreen* BuildNameScreen(engine::Transform* canvas);
QuitPopup* BuildQuitPopup(engine::Transform* canvas);
NotEnoughDiamondsPopup* BuildNotEnoughDiamondsPopup(engine::Transform* canvas);
RatePopupScreen* BuildRatePopupScreen(engine::Transform* canvas);
// The main menu has to be built first, because the new screen stores its pointer.
PersonalizedAdScreen* BuildPersonalizedAdScreen(engine::Transform* canvas, MainMenu* mainMenu);
CrossPromoScreen* BuildCrossPromoScreen(engine::Transform* canvas);
