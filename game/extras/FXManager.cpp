/*
 * Turns match events into particle effects and clears them for the next match. Start publishes the
 * instance and subscribes to the match, while menus and diamonds can call the methods directly.
 * Every effect passes through Make, which puts it under particlesGroup, and Init empties that
 * group.
 */
#include "game/extras/FXManager.h"

#include "game/match/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

FXManager* FXManager::instance = nullptr;

void FXManager::Start() {
    instance = this;
    // The subscriptions are made only here, so the GameplayManager must already have its instance
    // when this object starts; otherwise only direct calls produce effects.
    if (GameplayManager* match = GameplayManager::instance) {
        match->ScoreAdded.Subscribe([this](bool isPlayer) { ScoreAdded(isPlayer); });
        match->PlayerWon.Subscribe([this] { PlayerWon(); });
        match->GameplayInit.Subscribe([this](int value) { Init(value); });
    }
}

void FXManager::OnDestroy() {
    // The check keeps an old manager's destruction from clearing the pointer to a newer one.
    if (instance == this) {
        instance = nullptr;
    }
}

engine::GameObject* FXManager::Make(const engine::Prefab& effect) {
    if (!effect.valid()) {
        engine::Log::Warning("FXManager: an effect has no template; nothing is shown");
        return nullptr;
    }
    return engine::Instantiate(effect, particlesGroup.get());
}

void FXManager::ScoreAdded(bool isPlayer) {
    if (!isPlayer) {
        return;
    }
    engine::GameObject* hoop = engine::GameObject::Find("HoopGroup");
    if (engine::GameObject* blast = Make(confettiBlast)) {
        // The hoop's world position is stored as a local one, so the blast meets the hoop only
        // while particlesGroup has no offset, rotation or scale of its own.
        blast->transform()->SetLocalPosition(hoop ? hoop->transform()->position() : engine::Vector3{});
    }
}

void FXManager::ConfettiShower() {
    Make(confettiShower);
}

void FXManager::Init(int) {
    if (!particlesGroup) {
        return;
    }
    // Walks backwards so that a child leaving the list cannot shift those still to be visited.
    for (int i = particlesGroup->childCount() - 1; i >= 0; --i) {
        engine::Destroy(particlesGroup->GetChild(i)->gameObject());
    }
}

void FXManager::DiamondCollected(const engine::Vector3& diamondPosition) {
    if (engine::GameObject* burst = Make(diamondCollected)) {
        burst->transform()->SetPosition(diamondPosition);
    }
}

void FXManager::MenuConfetti() {
    if (engine::GameObject* blast = Make(confettiBlast)) {
        // These coordinates are local to particlesGroup, so moving the group moves the menu
        // confetti too.
        blast->transform()->SetLocalPosition({1000.0f, 3.5f, 100.0f});
        blast->transform()->SetLocalScale(engine::Vector3::one() * 3.3f);
    }
}

void FXManager::CustomizationMenuConfetti() {
    if (engine::GameObject* blast = Make(confettiBlast)) {
        blast->transform()->SetLocalPosition({1000.0f, 6.5f, 90.0f});
        blast->transform()->SetLocalScale(engine::Vector3::one() * 2.0f);
    }
}
