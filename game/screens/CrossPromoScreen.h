#pragma once

#include "game/progression/Picture.h"
#include "game/screens/BaseMenu.h"

#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class RawImage;
class Text;
class VideoClip;
class VideoPlayer;
} // namespace engine

/// One promoted game of the maker, as the scene lists it.
struct PromotionMeta {
    std::string gameName;
    std::string iOS_StoreLink;
    /// Opened by the accept button.
    std::string googlePlayStoreLink;
    std::shared_ptr<engine::VideoClip> promotionVideoClip;
    PictureRef promotionImage;
};

/// Advertises another game of the maker with a picture or a video; each showing moves on to the next game.
class CrossPromoScreen : public BaseMenu {
public:
    engine::Ref<engine::RawImage> imageHolder;
    engine::Ref<engine::VideoPlayer> videoHolder;
    engine::Ref<engine::RawImage> videoImage;
    /// Shows the promoted game's name.
    engine::Ref<engine::Text> gameNameText;
    /// At least one.
    std::vector<PromotionMeta> promotionMetas;
    std::string lastPromoIDKey = "lastPromoID";
    std::string currentStoreLink;
    bool isImage = true;
    int currentPromoID = 0;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void HandleBackButton() override { BackButtonCallback(); }

    void SetImagesOrVideos();
    void SureButtonCallback();
    void BackButtonCallback();

private:
    engine::Routine PlayVideo();
    void DisablePopup();
    const char* PromotionKind() const { return isImage ? "Image Promotion" : "Video Promotion"; }
};
