#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string_view>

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

    /// The user's consent to personalised ads, mirrored in the store under "AdsConsent".
    bool adsConsent = false;
    /// Stores the consent at once and holds it.
    void SetConsent(bool value);
    /// The customisation screen's rewarded video ended: true when it was watched to its reward.
    engine::Event<bool> CustomizationScreenAdFinished;
    /// Shows an ad of `kind` ("banner", "interstitial", "rewardedvideo") for `placement`. Until the ad
    /// service is in, a rewarded video completes at once with its reward.
    void ShowAd(std::string_view kind, AdPlacement placement);

private:
    int bannerLoadRequests = 0;
};
