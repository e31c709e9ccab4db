#pragma once

#include "engine/platform/AdProvider.h"

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Texture;

/// How the local ad service fills requests, for trying every path of the game.
enum class AdFill {
    /// Every interstitial and rewarded video is ready and plays.
    Ready,
    /// Nothing is ever ready (no fill).
    None,
    /// Ads report ready, but showing one fails.
    Fail,
};

/// One house ad: a picture from the game itself and a line about it.
struct HouseAd {
    std::shared_ptr<Texture> picture;
    std::string headline;
    std::string line;
};

/// An ad service without a network: the game's own house ads drawn over everything on their own canvas,
/// honestly labelled "AD". A rewarded video counts down and reports its reward when the count ends, then
/// offers its close button; an interstitial offers its close button after a shorter count. The banner is
/// a strip at the bottom of the frame.
class LocalAdProvider : public AdProvider {
public:
    LocalAdProvider(AdFill fill, std::vector<HouseAd> ads);
    ~LocalAdProvider() override;

    /// Seconds a rewarded video plays before its reward and its close button.
    float rewardedSeconds = 5.0f;
    /// Seconds before an interstitial can be closed.
    float interstitialSeconds = 3.0f;

    void Init(const std::string& appKey, const std::string& adUnits) override;
    void SetCallbacks(Callbacks reports) override { callbacks = std::move(reports); }
    void SetConsent(bool consent) override { consentGiven = consent; }
    void SetNetworkTracking(bool) override {}
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(const std::string& placement) override;
    void LoadBanner(const std::string& placement) override;
    void DisplayBanner() override;
    void DestroyBanner() override;
    void OnApplicationPause(bool paused) override { pausedNow = paused; }
    bool IsShowing() const override;

    bool consent() const { return consentGiven; }
    bool bannerShown() const;
    /// The full-screen ad's root while one is shown (its close button is "Card/Close"), else null.
    GameObject* shownAd() const;

private:
    class AdView;
    friend class AdView;

    void Open(bool rewarded, const std::string& placement);
    void Finished(bool rewarded, bool earned);

    AdFill fill;
    std::vector<HouseAd> ads;
    Callbacks callbacks;
    bool consentGiven = false;
    bool pausedNow = false;
    bool interstitialLoaded = false;
    bool initialised = false;
    std::size_t nextAd = 0;
    Ref<GameObject> adRoot;
    Ref<GameObject> banner;
    std::shared_ptr<bool> alive;
};

} // namespace engine
