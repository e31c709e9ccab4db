/*
 * Sets one text under the canvas from the localisation table, and logs a warning if the path or
 * its Text component is absent.
 */
#include "game/extras/LocalizationManagerGameplay.h"

#include "game/services/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

void LocalizationManagerGameplay::Start() {
    // Runs before the enableLocalization check, so localisation is initialised even when this
    // component leaves its own text alone.
    if (!Localization::GetInitCalled()) {
        Localization::Init();
    }
    if (!enableLocalization) {
        return;
    }
    engine::Transform* root = canvas.get();
    engine::Transform* child = root ? root->Find("HUD/CopChaseStarted") : nullptr;
    engine::Text* text = child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        engine::Log::Warning("LocalizationManagerGameplay: no text at HUD/CopChaseStarted");
        return;
    }
    text->text = Localization::GetText("HUD_EvadeCopsText");
}
