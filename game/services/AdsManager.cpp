/*
 * Stands between the screens and the ad provider: a screen asks for an ad by type and placement,
 * and a rewarded video's result returns as an event chosen by that placement. The provider has to
 * be set before Start, which initialises it and registers the callbacks. A video then runs from
 * ShowAd through those callbacks and CompleteAfterClose to RewardedVideoCompleted, with
 * lastAdPlacement and rewardedVideoSuccess carrying the state between them. In editor mode or with
 * debugNoAds, ShowAd bypasses the provider and reports success at once.
 */
#include "game/services/AdsManager.h"

#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/util/Trace.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/platform/AdProvider.h"

AdsManager* AdsManager::instance = nullptr;

namespace {

// The application key when the settings hold none: the local service needs no real one.
constexpr const char* LOCAL_APP_KEY = "local";

void TraceAd(const char* kind, AdPlacement placement, const char* what) {
    Trace::Line(std::string("ad ") + kind + " " + AdPlacementName(placement) + " " + what);
}

void StopSounds() {
    if (AudioManager::instance) {
        AudioManager::instance->StopAllSounds();
    }
}

void ResumeSounds() {
    if (AudioManager::instance) {
        AudioManager::instance->ResumeAllSounds();
    }
}

} // namespace

// These names go to the provider as well as to the trace, so changing one also changes the
// placement the provider is asked for.
const char* AdPlacementName(AdPlacement placement) {
    switch (placement) {
    case AdPlacement::Banner:
        return "Banner";
    case AdPlacement::GameEndInterstitial:
        return "GameEndInterstitial";
    case AdPlacement::DiamondScreenRewardedAd:
        return "DiamondScreenRewardedAd";
    case AdPlacement::OpenTrophyRewardedAd:
        return "OpenTrophyRewardedAd";
    case AdPlacement::Continue:
        return "Continue";
    case AdPlacement::MysteryBoxDoubler:
        return "MysteryBoxDoubler";
    case AdPlacement::MainMenu:
        return "MainMenu";
    case AdPlacement::DeathMenu:
        return "DeathMenu";
    case AdPlacement::CustomizationScreenRewardedAd:
        return "CustomizationScreenRewardedAd";
    case AdPlacement::None:
        break;
    }
    return "None";
}

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::SetProvider(std::unique_ptr<engine::AdProvider> adProvider) {
    provider = std::move(adProvider);
}

// Development mode counts as the editor: Start leaves the provider uninitialised, and the other
// methods do not call it.
bool AdsManager::InEditor() const {
    return engine::App::devMode();
}

void AdsManager::Awake() {
    // Reachable from the moment it exists, so screens that start in the same frame can subscribe.
    instance = this;
}

void AdsManager::Start() {
    instance = this;
    adsConsent = GetConsent();
    lastAdPlacement = AdPlacement::None;
    if (InEditor() || !provider) {
        return;
    }
    // Consent is passed on before Init, so the provider already has the user's choice when it
    // starts up.
    provider->SetConsent(adsConsent);
    std::string appKey = engine::StoredSettings::GetString(APP_KEY_SETTING, LOCAL_APP_KEY);
    provider->Init(appKey.empty() ? LOCAL_APP_KEY : appKey, "rewardedvideo,interstitial,banner");
    provider->SetNetworkTracking(true);
    // Callbacks are registered before the first load, so that load's failure can be reported.
    Subscribe();
    provider->LoadInterstitial();
}

void AdsManager::Subscribe() {
    engine::AdProvider::Callbacks callbacks;
    callbacks.interstitialLoadFailed = [] { engine::Log::Message("OnInterstitialFailedToLoad"); };
    // ShowAd has already stopped the sounds by now, so a failed show must resume them just as a
    // close does.
    callbacks.interstitialShowFailed = [] {
        engine::Log::Message("OnInterstitialFailedToLoad");
        TraceAd(INTERSTITIAL, AdPlacement::GameEndInterstitial, "failed");
        ResumeSounds();
    };
    callbacks.interstitialOpened = [] {
        engine::Log::Message("OnInterstitialShown");
        TraceAd(INTERSTITIAL, AdPlacement::GameEndInterstitial, "shown");
    };
    callbacks.interstitialClosed = [this] {
        engine::Log::Message("OnInterstitialClosed");
        TraceAd(INTERSTITIAL, AdPlacement::GameEndInterstitial, "closed");
        // Requests the next interstitial as soon as this one closes, so that one can be ready by
        // the next ShowAd.
        if (provider) {
            provider->LoadInterstitial();
        }
        ResumeSounds();
    };
    callbacks.rewardedVideoShowFailed = [this] {
        engine::Log::Message("OnRewardedVideoFailedToLoad");
        TraceAd(REWARDED_VIDEO, lastAdPlacement, "failed");
        // The screen that asked is waiting for the video's end: it hears that nothing was watched, and the
        // user is told that no video could be shown.
        if (MenuController::instance) {
            MenuController::instance->ShowMenu(MenuType::NoAdsAvailablePopup, "");
        }
        // Reported directly, without the delay used after a close, because a video that failed to
        // show has no reward to wait for.
        RewardedVideoCompleted(false);
    };
    callbacks.rewardedVideoOpened = [this] {
        engine::Log::Message("OnRewardedVideoShown");
        TraceAd(REWARDED_VIDEO, lastAdPlacement, "shown");
    };
    // Only notes the reward. The screen hears of it after the close report, so a video closed
    // without a reward ends as a failure.
    callbacks.rewardedVideoRewarded = [this] {
        engine::Log::Message("OnRewardedVideoFinished");
        TraceAd(REWARDED_VIDEO, lastAdPlacement, "completed");
        rewardedVideoSuccess = true;
    };
    callbacks.rewardedVideoClosed = [this] {
        engine::Log::Message("OnRewardedVideoClosed");
        TraceAd(REWARDED_VIDEO, lastAdPlacement, "closed");
        StartRoutine("CompleteAfterClose", CompleteAfterClose());
    };
    callbacks.bannerLoaded = [] { engine::Log::Message("OnBannerAdLoadedEvent"); };
    callbacks.bannerClicked = [] { engine::Log::Message("OnBannerAdClickedEvent"); };
    provider->SetCallbacks(std::move(callbacks));
}

void AdsManager::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so a manager that has since taken
    // over stays reachable.
    if (instance == this) {
        instance = nullptr;
    }
}

// If no choice is stored, a refusal is written and returned, so the key exists from then on and
// consent is never assumed.
bool AdsManager::GetConsent() {
    if (!engine::StoredSettings::HasKey(ADS_CONSENT_KEY)) {
        SetConsent(false);
        return false;
    }
    return engine::StoredSettings::GetInt(ADS_CONSENT_KEY) == 1;
}

void AdsManager::SetConsent(bool value) {
    engine::StoredSettings::SetInt(ADS_CONSENT_KEY, value ? 1 : 0);
    engine::StoredSettings::Save();
    adsConsent = value;
    // Passes a change made during play straight to the provider instead of leaving it for the next
    // Start.
    if (provider && !InEditor()) {
        provider->SetConsent(value);
    }
}

// Only interstitials and rewarded videos are checked with the provider; any other type, such as a
// banner, counts as loaded.
bool AdsManager::IsAdLoaded(const std::string& _adType) const {
    if (InEditor()) {
        return true;
    }
    if (_adType == INTERSTITIAL) {
        return provider && provider->IsInterstitialReady();
    }
    if (_adType == REWARDED_VIDEO) {
        return provider && provider->IsRewardedVideoAvailable();
    }
    return true;
}

void AdsManager::ShowAd(const std::string& _adType, AdPlacement _placement) {
    // Switching ads off suppresses interstitials and banners but not rewarded videos, which the
    // player asks for. Without a game state, ads count as enabled.
    bool adsEnabled = !GameStateManager::instance || GameStateManager::instance->GetAdsEnabled();
    if ((_adType == INTERSTITIAL || _adType == BANNER) && !adsEnabled) {
        return;
    }
    // Simulates a fully watched ad. The placement is stored first so that the event reaches the
    // right screen, and that event fires before ShowAd returns, so callers must have their own
    // state ready.
    if (InEditor() || debugNoAds) {
        lastAdPlacement = _placement;
        TraceAd(_adType.c_str(), _placement, "completed");
        RewardedVideoCompleted(true);
        return;
    }
    if (_adType == INTERSTITIAL) {
        // An interstitial that is not ready is skipped silently, and the sounds are left playing.
        if (provider && provider->IsInterstitialReady()) {
            StopSounds();
            lastInterstitialPlacement = AdPlacementName(_placement);
            provider->ShowInterstitial(lastInterstitialPlacement);
        }
        return;
    }
    if (_adType == REWARDED_VIDEO) {
        if (provider && provider->IsRewardedVideoAvailable()) {
            StopSounds();
            // Both values are set before the show because the callbacks read them. Without the
            // reset, a reward from an earlier video would also count for this one when it is
            // closed early.
            rewardedVideoSuccess = false;
            lastAdPlacement = _placement;
            switch (_placement) {
            case AdPlacement::CustomizationScreenRewardedAd:
                AnalyticsManager::LogCustomEvent("RewardedAd_CustomizationScreen");
                break;
            case AdPlacement::OpenTrophyRewardedAd:
                AnalyticsManager::LogCustomEvent("RewardedAd_OpenTrophy");
                break;
            case AdPlacement::DiamondScreenRewardedAd:
                AnalyticsManager::LogCustomEvent("RewardedAd_DiamondDoubler");
                break;
            default:
                break;
            }
            provider->ShowRewardedVideo(AdPlacementName(_placement));
        } else {
            // No finished event is raised here, only the popup. A caller that waits for the result
            // should first check IsAdLoaded, as TrophyScreen does.
            TraceAd(REWARDED_VIDEO, _placement, "failed");
            if (MenuController::instance) {
                MenuController::instance->ShowMenu(MenuType::NoAdsAvailablePopup, "");
            }
        }
        return;
    }
    if (_adType == BANNER && provider) {
        provider->DisplayBanner();
    }
}

engine::Routine AdsManager::CompleteAfterClose() {
    // A reward report that arrives just after the close report still counts.
    co_await engine::WaitForSeconds{1.0f};
    RewardedVideoCompleted(rewardedVideoSuccess);
}

// Common end of real, failed and simulated videos. It raises the event of the screen that matches
// lastAdPlacement; other placements, such as GameEndInterstitial in a simulated show, only get the
// sounds resumed.
void AdsManager::RewardedVideoCompleted(bool success) {
    ResumeSounds();
    switch (lastAdPlacement) {
    case AdPlacement::CustomizationScreenRewardedAd:
        CustomizationScreenAdFinished.Invoke(success);
        break;
    case AdPlacement::OpenTrophyRewardedAd:
        TrophyScreenAdFinished.Invoke(success);
        break;
    case AdPlacement::DiamondScreenRewardedAd:
        DiamondsScreenAdFinished.Invoke(success);
        break;
    default:
        break;
    }
}

void AdsManager::LoadBanner() {
    // Counts requests, not loaded banners: it also rises in editor mode and without a provider.
    ++bannerLoadRequests;
    engine::Log::Message(std::string("ads: banner requested for the placement ") +
                         AdPlacementName(AdPlacement::Banner));
    if (provider && !InEditor()) {
        provider->LoadBanner(AdPlacementName(AdPlacement::Banner));
    }
}

void AdsManager::HideBanner() {
    if (provider && !InEditor()) {
        // The provider's banner is destroyed, not merely hidden.
        provider->DestroyBanner();
    }
}

void AdsManager::OnApplicationPause(bool paused) {
    if (provider && !InEditor()) {
        provider->OnApplicationPause(paused);
    }
}
