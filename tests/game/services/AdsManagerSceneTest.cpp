/*
 * Drives the AdsManager inside the loaded main scene, with a local ad provider whose fill each
 * test picks, and checks which requests put an ad on show and what the finished events report.
 * Load has to come first: it adds the services, loads the scene and hands back the manager with
 * its provider. The tests then subscribe to an event, call ShowAd and step the world, because an
 * outcome can arrive well after the request. An ad on show is closed as a player would do it, by a
 * click on its close button.
 */
#include "game/services/AdsManager.h"

#include "app/ScreenAutoplay.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "tests/support/MatchTesting.h"
#include "tests/support/ScreenFlow.h"
#include "tests/support/TestWorld.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/StoredSettings.h"
#include "engine/platform/LocalAdProvider.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ScreenFlow;

namespace {

struct Ads {
    AdsManager* manager = nullptr;
    engine::LocalAdProvider* provider = nullptr;
    std::vector<bool> diamondResults;
};

// The services are added before the main scene loads, so the manager picked up afterwards already
// works with the wanted fill. The cast gives null for a provider of another kind, so the tests
// rely on the local one being in use.
Ads Load(TestWorld& world, engine::AdFill fill) {
    AddServices(static_cast<int>(fill), 0.5f);
    MatchTesting::LoadMain(world);
    Ads ads;
    ads.manager = AdsManager::instance;
    ads.provider = dynamic_cast<engine::LocalAdProvider*>(ads.manager->GetProvider());
    return ads;
}

// Needs an ad on show, since the button is looked up below that ad's transform. The two frames
// after the click let the close take effect before the caller looks at shownAd again.
void CloseAd(TestWorld& world, engine::LocalAdProvider& provider) {
    engine::Transform* close = provider.shownAd()->transform()->Find("Card/Close");
    world.Click(*ScreenAutoplay::CentrePixel(*close));
    world.Step(2);
}

} // namespace

TEST(AdsManager, AMissingOrFailingVideoReachesTheNoVideoPopup) {
    struct Case {
        engine::AdFill fill;
        const char* what;
        std::vector<bool> results;
    };
    const Case cases[] = {
        {engine::AdFill::None, "no fill: the asking screen hears nothing", {}},
        {engine::AdFill::Fail, "a video that fails to play counts as not watched", {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        Ads ads = Load(world, c.fill);
        std::vector<bool> results;
        ads.manager->DiamondsScreenAdFinished.Subscribe([&](bool success) { results.push_back(success); });
        // Only the failing fill counts as loaded here: it has a video to offer that breaks on
        // playing, while None has nothing to offer at all. Both end at the same popup.
        EXPECT_EQ(ads.manager->IsAdLoaded(AdsManager::REWARDED_VIDEO), c.fill == engine::AdFill::Fail);
        ads.manager->ShowAd(AdsManager::REWARDED_VIDEO, AdPlacement::DiamondScreenRewardedAd);
        EXPECT_TRUE(OnTop(MenuType::NoAdsAvailablePopup));
        EXPECT_EQ(ads.provider->shownAd(), nullptr);
        // Outcomes may lag a second behind, so the wait is longer than that: an empty list then
        // means that nothing was sent, not that it is still on its way.
        world.StepSeconds(1.5f);
        EXPECT_EQ(results, c.results);
    }
}

TEST(AdsManager, TheRewardCountsWhenReportedBeforeOrJustAfterTheClose) {
    struct Case {
        const char* what;
        bool watchToTheEnd;
        bool lateReward;
        bool success;
    };
    const Case cases[] = {
        {"watched to the end", true, false, true},
        {"a reward reported within the second after closing", false, true, true},
        {"closed without a reward", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        Ads ads = Load(world, engine::AdFill::Ready);
        std::vector<bool> results;
        ads.manager->TrophyScreenAdFinished.Subscribe([&](bool success) { results.push_back(success); });
        ads.manager->ShowAd(AdsManager::REWARDED_VIDEO, AdPlacement::OpenTrophyRewardedAd);
        ASSERT_NE(ads.provider->shownAd(), nullptr);
        EXPECT_TRUE(world.log().Contains("analytics event: RewardedAd_OpenTrophy"));
        world.StepSeconds(0.6f);
        // The ad runs for 0.6 seconds in all three cases; clearing the flag by hand plays the part
        // of a close before any reward was reported.
        if (!c.watchToTheEnd) {
            ads.manager->rewardedVideoSuccess = false;
        }
        CloseAd(world, *ads.provider);
        EXPECT_EQ(ads.provider->shownAd(), nullptr);
        if (c.lateReward) {
            world.StepSeconds(0.5f);
            // The flag turns true only after the close, so the case passes only if the manager
            // reads it at the end of its wait and not at the moment of closing.
            ads.manager->rewardedVideoSuccess = true;
        }
        // In the late case 0.5 + 0.4 = 0.9 seconds have passed since the close, still within the
        // second; the next 0.7 make it 1.6. In the other cases the two checks fall at 0.4 and 1.1
        // seconds.
        world.StepSeconds(0.4f);
        EXPECT_TRUE(results.empty()) << "the outcome waits a second after the close";
        world.StepSeconds(0.7f);
        EXPECT_EQ(results, std::vector<bool>{c.success});
    }
}

TEST(AdsManager, SwitchedOffAdsSkipInterstitialsAndBannersButNotVideos) {
    TestWorld world;
    Ads ads = Load(world, engine::AdFill::Ready);
    GameStateManager::instance->SetAdsEnabled(false);
    // The main menu asked for the banner while ads were on; only what is asked from now on counts.
    ads.manager->HideBanner();
    ads.manager->ShowAd(AdsManager::INTERSTITIAL, AdPlacement::GameEndInterstitial);
    EXPECT_EQ(ads.provider->shownAd(), nullptr);
    ads.manager->LoadBanner();
    ads.manager->ShowAd(AdsManager::BANNER, AdPlacement::Banner);
    EXPECT_FALSE(ads.provider->bannerShown());
    // The same switch leaves rewarded videos alone, so this request must still bring up an ad.
    ads.manager->ShowAd(AdsManager::REWARDED_VIDEO, AdPlacement::DiamondScreenRewardedAd);
    EXPECT_NE(ads.provider->shownAd(), nullptr);
}

TEST(AdsManager, ConsentIsStoredAndAFirstStartStoresNone) {
    TestWorld world;
    Ads ads = Load(world, engine::AdFill::Ready);
    // The fallback of -1 tells a stored 0 from a missing key: the first start has to write its
    // refusal, not just leave the setting out.
    EXPECT_EQ(engine::StoredSettings::GetInt(AdsManager::ADS_CONSENT_KEY, -1), 0);
    EXPECT_FALSE(ads.provider->consent());
    ads.manager->SetConsent(true);
    EXPECT_EQ(engine::StoredSettings::GetInt(AdsManager::ADS_CONSENT_KEY, -1), 1);
    EXPECT_TRUE(ads.provider->consent());
}

TEST(AdsManager, InDeveloperModeEveryRequestCompletesAtOnce) {
    TestWorld world;
    engine::App::SetDevMode(true);
    // With no fill an ad could not be loaded, so the true from IsAdLoaded below comes from
    // developer mode alone.
    Ads ads = Load(world, engine::AdFill::None);
    std::vector<bool> results;
    ads.manager->DiamondsScreenAdFinished.Subscribe([&](bool success) { results.push_back(success); });
    EXPECT_TRUE(ads.manager->IsAdLoaded(AdsManager::REWARDED_VIDEO));
    ads.manager->ShowAd(AdsManager::REWARDED_VIDEO, AdPlacement::DiamondScreenRewardedAd);
    // No frame is stepped after ShowAd, so the result must have been sent from within that call.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(world.log().Contains("analytics event: RewardedAd_DiamondDoubler"));
    // The mode is a static setting of the App and would carry over into later tests. The checks
    // above are EXPECTs, which do not leave the test early, so a failed one still reaches this
    // reset.
    engine::App::SetDevMode(false);
}
