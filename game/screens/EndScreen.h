#pragma once

#include "game/screens/BaseMenu.h"

#include <memory>
#include <vector>

namespace engine {
class Texture;
}

/// Shown as soon as a match is decided: a won or lost banner in the city's colours and the score; after
/// 2.5 s it may show an interstitial, and 0.5 s later it moves on to the diamond reward (when diamonds were
/// collected) or to the bracket. The back key does nothing here.
class EndScreen : public BaseMenu {
public:
    /// Shown for a won or drawn match; has an image child "Banner".
    engine::Ref<engine::GameObject> winGroup;
    /// Shown for a lost match; has an image child "Banner".
    engine::Ref<engine::GameObject> lostGroup;
    /// A banner per environment type, index = environment type - 1.
    std::vector<std::shared_ptr<engine::Texture>> winBannerImages;
    std::vector<std::shared_ptr<engine::Texture>> loseBannerImages;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void HandleBackButton() override {}
    void BackButtonCallback() {}

    engine::Routine ShowDiamondsScreenAfterSomeTime();
    /// The interstitial after a match, by the tournaments already finished and the round just played.
    void ShowAd();
    /// Whether that rule shows an interstitial after this round (1 to 3).
    static bool InterstitialAfter(int tournamentsPlayed, int round);
};
