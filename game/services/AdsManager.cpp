#include "game/services/AdsManager.h"

#include "engine/core/Log.h"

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
