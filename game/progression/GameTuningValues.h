#pragma once

#include "engine/core/Component.h"

#include <array>
#include <string>
#include <vector>

/// The game's economy constants (prices, trophy rewards, reward-ad limits) and the AI opponents' names.
/// The values are the game's own: they are set when the object starts, whatever the scene held.
class GameTuningValues : public engine::Component {
public:
    /// Set when the object starts.
    static GameTuningValues* instance;

    /// Where the AI names are read from: one name a line, in the first column.
    static constexpr const char* AI_NAMES_RESOURCE = "CSVs/AINames";
    /// The default tournament draws three different names.
    static constexpr int MIN_AI_NAMES = 3;

    std::vector<std::string> allAINames;
    /// Indexed by the place of an unlock within its rarity group, not by item.
    std::vector<int> characterPrices;
    std::vector<int> hoopPrices;
    int bronzeLow = 0;
    int bronzeHigh = 0;
    int silverLow = 0;
    int silverHigh = 0;
    int goldLow = 0;
    int goldHigh = 0;
    /// Every this many diamond reward screens, the reward is five times instead of two times.
    int diamond5xRate = 0;
    int customizationScreenAdReward = 0;
    int customizationScreenAdLimit = 0;
    /// Seconds.
    int customizationScreenAdCooldown = 0;
    int crossPromoDiamonds = 0;

    void Start() override;
    void OnDestroy() override;

    /// Three different entries of the name list, in random order.
    std::array<std::string, 3> GetThreeRandomAINames() const;
    /// The diamonds of a trophy by the rounds won: 1 bronze, 2 silver, 3 gold; 0 for any other number.
    int GetTrophyDiamonds(int trophyNumber) const;

    int GetDiamond5xRate() const { return diamond5xRate; }
    int GetCustomizationScreenAdReward() const { return customizationScreenAdReward; }
    int GetCustomizationScreenAdLimit() const { return customizationScreenAdLimit; }
    int GetCustomizationScreenAdCooldown() const { return customizationScreenAdCooldown; }
    int GetCrossPromoDiamonds() const { return crossPromoDiamonds; }
    const std::vector<int>& GetCharacterPrices() const { return characterPrices; }
    const std::vector<int>& GetHoopPrices() const { return hoopPrices; }

private:
    void LoadAINames();
};
