/*
 * Drawing helpers shared by screens, which pass in their own elements; a null element is skipped.
 * The city progress is read from GameStateManager at each call, and nothing is drawn without it.
 */
#include "game/screens/ScreenPictures.h"

#include "game/progression/City.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/PictureTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <string>

void ShowPicture(engine::RawImage* image, const PictureRef& picture) {
    if (image) {
        image->texture = PictureTexture(picture);
    }
}

void DrawCityProgress(engine::Text* trophiesValue, engine::Image* trophyBarFill, engine::Transform* tip) {
    GameStateManager* state = GameStateManager::instance;
    if (!state) {
        return;
    }
    const City& city = state->GetCurrentTour().GetCurrentCity();
    int count = city.GetCurentGoldTrophiesCount();
    int required = city.GetNumGoldTrophiesRequired();
    if (trophiesValue) {
        trophiesValue->text = std::to_string(count) + "/" + std::to_string(required);
    }
    // A city that requires no trophies gives an empty bar instead of a division by zero.
    float fill = required > 0 ? static_cast<float>(count) / static_cast<float>(required) : 0.0f;
    if (trophyBarFill) {
        trophyBarFill->fillAmount = fill;
    }
    if (tip) {
        float scale = fill < 0.02f ? 0.001f : 1.0f;
        tip->SetLocalScale({scale, scale, scale});
        // With 3 of 6 trophies the fill is 0.5 and the tip sits at x = -41 + 89.5 * 0.5 = 3.75.
        // Its depth is kept.
        tip->SetLocalPosition({-41.0f + (48.5f - -41.0f) * fill, 0.0f, tip->localPosition().z});
    }
}
