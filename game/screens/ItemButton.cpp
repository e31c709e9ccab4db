/*
 * Passes a button click, with this object's index, to the customisation screen or the tour map.
 */
#include "game/screens/ItemButton.h"

#include "game/screens/CustomizationScreen.h"
#include "game/screens/TournamentInfoScreen.h"

#include "engine/ui/Button.h"

void ItemButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        Listen(button->onClick, [this] {
            // The screens are looked up at click time, so they may be set after Awake; when both
            // are set, the customisation screen gets the click.
            if (customizationScreen) {
                ButtonClicked();
            } else if (tournamentInfoScreen) {
                CityRewardButtonClicked();
            }
        });
    }
}

void ItemButton::ButtonClicked() {
    if (CustomizationScreen* screen = customizationScreen.get()) {
        screen->ItemButtonCallback(index);
    }
}

void ItemButton::CityRewardButtonClicked() {
    if (TournamentInfoScreen* screen = tournamentInfoScreen.get()) {
        screen->RewardButtonCallback(index);
    }
}
