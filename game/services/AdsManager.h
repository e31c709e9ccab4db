#pragma once

#include "engine/core/Component.h"

/// Where an ad is shown; the member's name is the placement name sent to the ad service.
enum class AdPlacement {
    Banner = 0,
    GameEndInterstitial = 1,
    DiamondScreenRewardedAd = 2,
    OpenTrophyRewardedAd = 3,
    Continue = 4,
    MysteryBoxDoubler = 5,
    MainMenu = 6,
    DeathMenu = 7,
    CustomizationScreenRewardedAd = 8,
    None = 9
};

/// The placement's name, letter for letter.
const char* AdPlacementName(AdPlacement placement);

/// The game's one front to the ad service. Lives on the services object, which survives scene loads.
class AdsManager : public engine::Component {
public:
    /// Set when the object starts.
    static AdsManager* instance;

    void Start() override;
    void OnDestroy() override;

    /// Asks for a standard banner at the bottom of the screen under the placement "Banner".
    void LoadBanner();
    /// How many banners have been asked for since the object started.
    int GetBannerLoadRequests() const { return bannerLoadRequests; }

private:
    int bannerLoadRequests = 0;
};
