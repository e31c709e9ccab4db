#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// What an advertising mediation service offers the game: banners, interstitials and rewarded videos by
/// placement name, consent to personalised ads, and reports of what happened. A phone build puts the real
/// SDK behind it. Reports arrive on the main thread.
class AdProvider {
public:
    /// The service's reports; any may be left empty.
    struct Callbacks {
        std::function<void()> interstitialLoadFailed;
        std::function<void()> interstitialShowFailed;
        std::function<void()> interstitialOpened;
        std::function<void()> interstitialClosed;
        std::function<void()> rewardedVideoShowFailed;
        std::function<void()> rewardedVideoOpened;
        std::function<void()> rewardedVideoRewarded;
        std::function<void()> rewardedVideoClosed;
        std::function<void()> bannerLoaded;
        std::function<void()> bannerClicked;
    };

    virtual ~AdProvider() = default;

    /// Starts the service with the game's application key and the ad units it will ask for.
    virtual void Init(const std::string& appKey, const std::string& adUnits) = 0;
    virtual void SetCallbacks(Callbacks callbacks) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetNetworkTracking(bool on) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    /// A standard banner at the bottom of the screen.
    virtual void LoadBanner(const std::string& placement) = 0;
    virtual void DisplayBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    /// Whether a full-screen ad is on screen now.
    virtual bool IsShowing() const = 0;
};

} // namespace engine
