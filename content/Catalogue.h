#pragma once

class GameData;

/// Fills the catalogue with the game's characters, hoops and pets (simple named templates that carry
/// their descriptions and icons), the empty-slot icons, the tour flag and the modifiers' names and icons.
void FillCatalogue(GameData& data);
