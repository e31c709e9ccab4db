#include "game/services/AdsManager.h"

#include "game/progression/StoredKeys.h"

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

AdsManager* AdsManager::instance = nullptr;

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

void AdsManager::Start() {
    instance = this;
    if (engine::StoredSettings::isOpen()) {
        if (!engine::StoredSettings::HasKey(StoredKeys::ADS_CONSENT)) {
            engine::StoredSettings::SetInt(StoredKeys::ADS_CONSENT, 0);
            engine::StoredSettings::Save();
        }
        adsConsent = engine::StoredSettings::GetInt(StoredKeys::ADS_CONSENT, 0) == 1;
    }
}

void AdsManager::SetConsent(bool value) {
    adsConsent = value;
    if (engine::StoredSettings::isOpen()) {
        engine::StoredSettings::SetInt(StoredKeys::ADS_CONSENT, value ? 1 : 0);
        engine::StoredSettings::Save();
    }
}

void AdsManager::ShowAd(std::string_view kind, AdPlacement placement) {
    engine::Log::Message("ads: " + std::string(kind) + " for the placement " + AdPlacementName(placement));
    if (kind == "banner") {
        LoadBanner();
    } else if (kind == "rewardedvideo" && placement == AdPlacement::CustomizationScreenRewardedAd) {
        CustomizationScreenAdFinished.Invoke(true);
    }
}

void AdsManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void AdsManager::LoadBanner() {
    ++bannerLoadRequests;
    engine::Log::Message(std::string("ads: banner requested for the placement ") +
                         AdPlacementName(AdPlacement::Banner));
}
