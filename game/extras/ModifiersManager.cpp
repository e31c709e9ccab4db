#include "game/extras/ModifiersManager.h"

#include "game/match/HoopController.h"

#include "engine/physics/Physics.h"

ModifiersManager* ModifiersManager::instance = nullptr;

void ModifiersManager::Start() {
    instance = this;
    isModifierActive.fill(false);
    modifiersCurrentTime.fill(0.0f);
    WindOff();
    SetGravity(1.0f);
    movingHoopActivated = false;
    boxingGloveActivated = false;
}

void ModifiersManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void ModifiersManager::GameplayStarted() {
    Init();
}

void ModifiersManager::Init() {
    modifierIndex = 0;
    lastActivatedDelay = 0.0f;
    WindOff();
    SetGravity(1.0f);
    movingHoopActivated = false;
    boxingGloveActivated = false;
}

void ModifiersManager::ResetModifiers() {
    for (int type = 0; type < MODIFIER_TYPE_COUNT; ++type) {
        isModifierActive[type] = false;
    }
    WindOff();
    SetGravity(1.0f);
    movingHoopActivated = false;
    boxingGloveActivated = false;
}

void ModifiersManager::WindOff() {
    windModifierActivated = false;
    delayBeforeChangingWindDirection = 10000.0f;
    windDirection = {};
}

void ModifiersManager::SetGravity(float value) {
    gravity = value;
    engine::Physics::SetGravity({0.0f, -GRAVITY * value, 0.0f});
    if (HoopController::instance) {
        HoopController::instance->SetReverseGravity(value < 0.0f);
    }
}
