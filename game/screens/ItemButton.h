#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CustomizationScreen;
class TournamentInfoScreen;

/// A slot's button on the customisation screen, or a city bar's reward button on the tour map: it reports
/// its index to its screen when the button on its object is clicked.
class ItemButton : public engine::Component {
public:
    /// The slot number 1-24, or the bar's city index.
    int index = 0;
    engine::Ref<CustomizationScreen> customizationScreen;
    engine::Ref<TournamentInfoScreen> tournamentInfoScreen;

    /// Wires the object's button (copies made of a slot wire themselves too).
    void Awake() override;

    void ButtonClicked();
    void CityRewardButtonClicked();
    void SetIndex(int value) { index = value; }
    int GetIndex() const { return index; }
};
