/*
 * Advertises one game from a list at a time and keeps the index of the last one shown in the
 * stored settings. Enable chooses the game and the medium and fills the holders; a video is
 * started by a routine that also mutes the game. Both buttons log the answer and end in
 * DisablePopup, which undoes the muting before it asks the menu controller to go back.
 */
#include "game/screens/CrossPromoScreen.h"

#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/ScreenPictures.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StoredSettings.h"
#include "engine/platform/WebLinks.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoPlayer.h"

using engine::StoredSettings;

void CrossPromoScreen::Init() {
    // The notch shift comes first because BaseMenu::Init records the positions it finds as final.
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
}

void CrossPromoScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    SetImagesOrVideos();
}

void CrossPromoScreen::SetImagesOrVideos() {
    currentPromoID = 0;
    isImage = true;
    if (promotionMetas.empty()) {
        engine::Log::Error("CrossPromoScreen: no promoted games");
        return;
    }
    int count = static_cast<int>(promotionMetas.size());
    if (StoredSettings::HasKey(lastPromoIDKey)) {
        // With three games, a stored 0 leads to 1, and a stored 2 gives 3, which wraps to 0.
        int next = StoredSettings::GetInt(lastPromoIDKey) + 1;
        // A stored index outside the list (the list got shorter, or the value is damaged) starts over.
        currentPromoID = next >= count || next < 0 ? 0 : next;
    }
    // Stored on showing rather than on an answer, so the next showing moves on even if the game is
    // quit while this one is open.
    StoredSettings::SetInt(lastPromoIDKey, currentPromoID);
    StoredSettings::Save();
    if (engine::Random::value() > 0.5f) {
        isImage = false;
    }
    const PromotionMeta& promotion = promotionMetas[static_cast<std::size_t>(currentPromoID)];
    // A game without a clip falls back to its picture, whatever the draw above decided.
    if (!promotion.promotionVideoClip) {
        isImage = true;
    }
    ShowPicture(imageHolder.get(), promotion.promotionImage);
    if (gameNameText) {
        gameNameText->text = promotion.gameName;
    }
    if (videoHolder) {
        videoHolder->clip = promotion.promotionVideoClip;
    }
    currentStoreLink = promotion.googlePlayStoreLink;
    if (imageHolder) {
        imageHolder->gameObject()->SetActive(isImage);
    }
    if (videoHolder) {
        videoHolder->gameObject()->SetActive(!isImage);
    }
    if (videoImage) {
        videoImage->gameObject()->SetActive(!isImage);
    }
    if (!isImage) {
        StartRoutine("PlayVideo", PlayVideo());
    }
}

// Started only after a clip was found, so currentPromoID is a valid index here.
engine::Routine CrossPromoScreen::PlayVideo() {
    co_await engine::WaitForEndOfFrame{};
    if (AudioManager* audio = AudioManager::instance) {
        audio->SetSoundEffectsActive(false);
        audio->SetMusicActive(false);
    }
    if (engine::VideoPlayer* player = videoHolder.get()) {
        player->clip = promotionMetas[static_cast<std::size_t>(currentPromoID)].promotionVideoClip;
        player->isLooping = true;
        player->Prepare();
        player->Play();
    }
}

void CrossPromoScreen::SureButtonCallback() {
    engine::Log::Message("Link : " + currentStoreLink);
    AnalyticsManager::LogCustomEvent("promotion_yes_button_pressed",
                                     {{"type", std::string(PromotionKind())}});
    // With an empty list the index stays 0 and fails the size check, so no game name is logged.
    if (currentPromoID >= 0 && currentPromoID < static_cast<int>(promotionMetas.size())) {
        AnalyticsManager::LogCustomEvent(
            "promoted_games", {{"name", promotionMetas[static_cast<std::size_t>(currentPromoID)].gameName}});
    }
    engine::WebLinks::Open(currentStoreLink);
    DisablePopup();
}

void CrossPromoScreen::BackButtonCallback() {
    AnalyticsManager::LogCustomEvent("promotion_no_button_pressed", {{"type", std::string(PromotionKind())}});
    DisablePopup();
}

void CrossPromoScreen::DisablePopup() {
    // Stopped first, so a routine still waiting for its frame cannot mute the game after the sound
    // is restored below.
    StopRoutine("PlayVideo");
    if (videoHolder) {
        videoHolder->Stop();
    }
    // The player's own settings are put back instead of switching everything on, so music turned
    // off stays off.
    if (AudioManager* audio = AudioManager::instance; audio && GameStateManager::instance) {
        audio->SetSoundEffectsActive(GameStateManager::instance->GetSoundsEnabled());
        audio->SetMusicActive(GameStateManager::instance->GetMusicEnabled());
    }
    if (menuController) {
        menuController->BackButtonCallback("");
    }
}
