/*
 * Shows the result of a finished match and then leads on by itself. Enable sets the city's banners
 * and the score, shows one of the two groups and starts a timed routine. That routine first gives
 * the advertisement its chance, then picks the next menu by the diamonds collected. Match data
 * comes from GameplayManager and progress from GameStateManager; where one is absent, defaults are
 * used and the advertisement is skipped.
 */
#include "game/screens/EndScreen.h"

#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace {

void ShowBanner(engine::GameObject* group, const std::vector<std::shared_ptr<engine::Texture>>& images,
                int envType) {
    if (!group) {
        return;
    }
    engine::Transform* banner = group->transform()->Find("Banner");
    auto* image = banner ? banner->gameObject()->GetComponent<engine::RawImage>() : nullptr;
    // Environment types count from 1, so type 3 uses images[2]. Type 0, or one past the end of the
    // list, leaves the banner's present picture.
    int index = envType - 1;
    if (image && index >= 0 && index < static_cast<int>(images.size())) {
        image->texture = images[static_cast<std::size_t>(index)];
    }
}

} // namespace

void EndScreen::Init() {
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void EndScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    GameStateManager* state = GameStateManager::instance;
    int envType = state ? state->GetCurrentTour().GetCurrentCity().GetEnvType() : 1;
    ShowBanner(winGroup.get(), winBannerImages, envType);
    ShowBanner(lostGroup.get(), loseBannerImages, envType);

    GameplayManager* match = GameplayManager::instance;
    // Any status but Lost shows the win group, and so does a missing match.
    bool lost = match && match->GetGameFinishedStatus() == GameFinishedStatus::Lost;
    if (winGroup) {
        winGroup->SetActive(!lost);
    }
    if (lostGroup) {
        lostGroup->SetActive(lost);
    }
    if (auto* score = ChildComponent<engine::Text>("Score")) {
        score->text =
            match ? std::to_string(match->GetPlayerScore()) + " - " + std::to_string(match->GetAIScore())
                  : "";
    }
    StartRoutine("ShowDiamondsScreenAfterSomeTime", ShowDiamondsScreenAfterSomeTime());
}

engine::Routine EndScreen::ShowDiamondsScreenAfterSomeTime() {
    co_await engine::WaitForSeconds{2.5f};
    ShowAd();
    co_await engine::WaitForSeconds{0.5f};
    MenuController* menus = menuController.get();
    if (!menus) {
        co_return;
    }
    int diamonds = GameplayManager::instance ? GameplayManager::instance->GetDiamondsCollected() : 0;
    menus->ClearMenusList();
    if (diamonds > 0) {
        // 12 diamonds give "0,12,false"; the leading 0 is DiamondScreen's code for coming from a
        // match.
        menus->ShowMenu(MenuType::DiamondScreen, "0," + std::to_string(diamonds) + ",false");
    } else {
        menus->ShowMenu(MenuType::TournamentScreen, "");
    }
}

// After 1 finished tournament round 2 qualifies; after 2, rounds 1 and 3; after 4, any round. A
// negative count gives false.
bool EndScreen::InterstitialAfter(int tournamentsPlayed, int round) {
    switch (tournamentsPlayed) {
    case 0:
        return false;
    case 1:
    case 3:
        return round == 2;
    case 2:
        return round == 1 || round == 3;
    default:
        return tournamentsPlayed > 3;
    }
}

void EndScreen::ShowAd() {
    GameStateManager* state = GameStateManager::instance;
    GameplayManager* match = GameplayManager::instance;
    if (!state || !match || !AdsManager::instance) {
        return;
    }
    if (InterstitialAfter(state->GetNumTournamentsPlayed(), match->GetRoundNumber())) {
        AdsManager::instance->ShowAd(AdsManager::INTERSTITIAL, AdPlacement::GameEndInterstitial);
    }
}
