#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine {
class AdProvider;
}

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

/// The game's one front to the ad service: consent, the bottom banner, interstitials after some matches
/// and rewarded videos, whose outcome goes to the screen that asked through one event per placement.
/// Lives on the services object, which survives scene loads. In developer mode (the game's "editor") no
/// service is called and every request completes at once as a watched video.
class AdsManager : public engine::Component {
public:
    /// Set when the object starts.
    static AdsManager* instance;

    /// The kinds of ad, as the service names its ad units.
    static constexpr const char* REWARDED_VIDEO = "rewardedvideo";
    static constexpr const char* INTERSTITIAL = "interstitial";
    static constexpr const char* BANNER = "banner";
    /// Stored consent to personalised ads: 1 given, anything else not.
    static constexpr const char* ADS_CONSENT_KEY = "AdsConsent";
    /// The stored setting that holds the service's application key.
    static constexpr const char* APP_KEY_SETTING = "AdsAppKey";

    AdPlacement lastAdPlacement = AdPlacement::None;
    bool rewardedVideoSuccess = false;
    bool adsConsent = false;
    /// Test switch: every request is answered at once as a completed rewarded video and no ad is shown.
    bool debugNoAds = false;
    engine::Event<bool> DiamondsScreenAdFinished;
    engine::Event<bool> TrophyScreenAdFinished;
    engine::Event<bool> CustomizationScreenAdFinished;

    AdsManager();
    ~AdsManager() override;

    /// The service this front talks to; set by the scene before the object starts. Without one, requests
    /// find no ad.
    void SetProvider(std::unique_ptr<engine::AdProvider> adProvider);
    engine::AdProvider* GetProvider() const { return provider.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Requests an ad of a kind ("rewardedvideo", "interstitial", "banner") for a placement.
    void ShowAd(const std::string& _adType, AdPlacement _placement);
    /// Whether an ad of the kind is ready; true for other kinds and always in developer mode.
    bool IsAdLoaded(const std::string& _adType) const;
    /// Asks for a standard banner at the bottom of the screen under the placement "Banner".
    void LoadBanner();
    void HideBanner();
    /// Stores the consent at once and passes it to the service.
    void SetConsent(bool value);
    /// The stored consent; a first start stores "no consent".
    bool GetConsent();
    /// Passes the application's pause state on to the service.
    void OnApplicationPause(bool paused);

    /// How many banners have been asked for since the object started.
    int GetBannerLoadRequests() const { return bannerLoadRequests; }

private:
    bool InEditor() const;
    void Subscribe();
    void RewardedVideoCompleted(bool success);
    engine::Routine CompleteAfterClose();

    std::unique_ptr<engine::AdProvider> provider;
    int bannerLoadRequests = 0;
    std::string lastInterstitialPlacement;
};
