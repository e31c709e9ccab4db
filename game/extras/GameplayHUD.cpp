#include "game/extras/GameplayHUD.h"

GameplayHUD* GameplayHUD::instance = nullptr;

void GameplayHUD::Awake() {
    instance = this;
}

void GameplayHUD::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void GameplayHUD::SetNextModifier(ModifierType modifierType) {
    nextModifierType = modifierType;
}

void GameplayHUD::ShowEnabledModifier(ModifierType modifierType) {
    enabledModifierType = modifierType;
    ++enabledModifierShownCount;
}

void GameplayHUD::DisableNextModifier() {
    nextModifierTargetAlpha = 0.0f;
}

void GameplayHUD::FadeInNextModifier() {
    nextModifierTargetAlpha = 1.0f;
}

void GameplayHUD::FadeOutNextModifier() {
    nextModifierTargetAlpha = 0.0f;
}
