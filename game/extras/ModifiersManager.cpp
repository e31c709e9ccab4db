/*
 * Runs a match's modifiers from a shuffled list. Init builds the list, Update counts down to the
 * next announcement, and ScoreAdded shows it on the HUD and starts a routine that enables it 2.7
 * seconds later. Enabling switches the effect on and fills its running time, which Update counts
 * down before switching it off. The announcement and the routine share modifierTypes and
 * modifierIndex; the routine moves the index on after each enabling and reshuffles when the list
 * is used up.
 */
#include "game/extras/ModifiersManager.h"

#include "game/extras/GameplayHUD.h"
#include "game/extras/SpiralMaker.h"
#include "game/extras/WindMaker.h"
#include "game/match/Basketball.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"
#include "game/progression/GameStateManager.h"
#include "game/util/Trace.h"

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <string>

ModifiersManager* ModifiersManager::instance = nullptr;

namespace {

GameplayHUD* Hud() {
    return GameplayHUD::instance;
}

std::string TypeField(ModifierType type) {
    return GetModifierTypeName(type);
}

} // namespace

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
    // Clears the pointer only while it still refers to this object, so a manager that registered
    // later stays reachable.
    if (instance == this) {
        instance = nullptr;
    }
}

void ModifiersManager::GameplayStarted() {
    Init();
}

void ModifiersManager::Init() {
    std::vector<ModifierType> source;
    GameStateManager* state = GameStateManager::instance;
    // Once the first tour is finished the list is three random modifiers; before that it comes
    // from the current city. Without a state manager it stays empty, and ScoreAdded then does
    // nothing.
    if (state && state->GetFirstTimeTourFinished()) {
        source = GetRandomModifiers();
    } else if (state) {
        const auto& cityTypes = state->GetCurrentTour().GetCurrentCity().GetModifierTypes();
        source.assign(cityTypes.begin(), cityTypes.end());
    }
    modifierTypes.clear();
    for (ModifierType type : source) {
        // A None entry would otherwise take a turn of its own and be announced.
        if (type != ModifierType::None) {
            modifierTypes.push_back(type);
        }
    }
    RandomizeModifierTypes(true);
    modifierIndex = 0;

    if (GameplayHUD* hud = Hud()) {
        // Follows the shuffle, so the icon belongs to the entry that comes first. The group stays
        // transparent until ScoreAdded fades it in.
        hud->SetNextModifier(modifierTypes.empty() ? ModifierType::None : modifierTypes[0]);
        hud->DisableNextModifier();
    }

    lastActivatedDelay = 0.0f;
    WindOff();
    SetGravity(1.0f);
    movingHoopActivated = false;
    boxingGloveActivated = false;

    // The first announcement comes 2.5 seconds into play and later ones 20 seconds apart. With the
    // routine's 2.7-second lead, the first modifier starts about 5.2 seconds in. Round 3 announces
    // after 0.1 seconds and then every 22.
    nextModifierCurrentTime = 20.0f;
    waitTillNextModifier = 2.5f;
    if (RoundNumber() == 3) {
        waitTillNextModifier = 0.1f;
        nextModifierCurrentTime = 22.0f;
    }
}

std::vector<ModifierType> ModifiersManager::GetRandomModifiers() {
    std::vector<ModifierType> pool;
    for (int type = 1; type < MODIFIER_TYPE_COUNT; ++type) {
        pool.push_back(static_cast<ModifierType>(type));
    }
    std::vector<ModifierType> drawn;
    for (int i = 0; i < 3; ++i) {
        int index = engine::Random::Range(0, static_cast<int>(pool.size()));
        drawn.push_back(pool[static_cast<std::size_t>(index)]);
        // Removing each drawn type keeps the three distinct; the pool shrinks from 5 to 4 to 3 at
        // the draws, so it cannot run dry.
        pool.erase(pool.begin() + index);
    }
    return drawn;
}

void ModifiersManager::RandomizeModifierTypes(bool isFirstTime) {
    std::size_t count = modifierTypes.size();
    if (count < 2) {
        return;
    }
    // With two entries the loop below keeps their order, since the first slot can only draw the
    // first entry. This swap is what makes the opening order random; later passes keep
    // alternating.
    if (count == 2 && isFirstTime && engine::Random::value() > 0.5f) {
        std::swap(modifierTypes[0], modifierTypes[1]);
    }
    ModifierType previousLast = modifierTypes.back();
    // From A, B, C the first slot draws from A and B. If it takes B, C joins A for the second slot
    // and the third gets the one left over.
    std::vector<ModifierType> pool(modifierTypes.begin(), modifierTypes.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        int index = engine::Random::Range(0, static_cast<int>(pool.size()));
        modifierTypes[i] = pool[static_cast<std::size_t>(index)];
        pool.erase(pool.begin() + index);
        // The last one may come anywhere but first, so a pass never starts with the one that ended the
        // pass before.
        if (i == 0) {
            pool.push_back(previousLast);
        }
    }
}

void ModifiersManager::Update() {
    float dt = engine::Time::deltaTime();
    lastActivatedDelay -= dt;

    for (int type = 0; type < MODIFIER_TYPE_COUNT; ++type) {
        if (!isModifierActive[type]) {
            continue;
        }
        // The time runs down whether or not the match is in play, and the effect ends in the first
        // frame that takes it below zero.
        modifiersCurrentTime[type] -= dt;
        if (modifiersCurrentTime[type] < 0.0f) {
            DeactivateModifier(type);
            isModifierActive[type] = false;
        }
    }

    // Comes after the expiry loop, so wind that ran out in this frame is already off and is not
    // reversed.
    if (windModifierActivated) {
        delayBeforeChangingWindDirection -= dt;
        if (delayBeforeChangingWindDirection < 0.0f) {
            windDirection = windDirection * -1.0f;
            delayBeforeChangingWindDirection = windDirectionChangeTime;
            if (WindMaker::instance) {
                WindMaker::instance->SetDirection(windDirection.x);
            }
            Trace::Event("wind-reversed", {{"x", windDirection.x > 0.0f ? "1" : "-1"}});
        }
    }

    if (engine::App::devMode()) {
        if (engine::Input::GetKeyDown(engine::Key::N)) {
            ScoreAdded(false);
        }
        if (engine::Input::GetKeyDown(engine::Key::R)) {
            RandomizeModifierTypes(false);
        }
    }

    GameplayManager* match = GameplayManager::instance;
    // The countdown to the next announcement stands still before play starts and after the match
    // is finished.
    if (match && match->GetGameplayStarted() && !match->GetGameFinished()) {
        waitTillNextModifier -= dt;
        if (waitTillNextModifier < 0.0f) {
            waitTillNextModifier = nextModifierCurrentTime;
            ScoreAdded(false);
        }
    }
}

bool ModifiersManager::MatchFinished() const {
    // With no GameplayManager the match counts as not finished.
    return GameplayManager::instance && GameplayManager::instance->GetGameFinished();
}

int ModifiersManager::RoundNumber() const {
    return GameplayManager::instance ? GameplayManager::instance->GetRoundNumber() : 1;
}

// Announces the entry at modifierIndex without moving the index. The argument makes no difference;
// the timer in Update and the developer key N both come through here.
void ModifiersManager::ScoreAdded(bool) {
    if (MatchFinished() || modifierTypes.empty()) {
        return;
    }
    ModifierType next = modifierTypes[static_cast<std::size_t>(modifierIndex)];
    if (GameplayHUD* hud = Hud()) {
        hud->SetNextModifier(next);
        hud->FadeInNextModifier();
    }
    Trace::Event("modifier-announced", {{"type", TypeField(next)}});
    // Worked out as the game always has, though the deployment below keeps its own fixed schedule.
    float delay = lastActivatedDelay > 0.0f ? 0.8f : 0.0f;
    lastActivatedDelay = 0.6f;
    StartRoutine("WaitBeforeDeployingModifier", WaitBeforeDeployingModifier(delay));
}

// The first modifier starts 2.7 seconds after the announcement and others follow 0.7 seconds
// apart. The HUD group fades 1.9 seconds after the last one: with three in round 3 they start at
// 2.7, 3.4 and 4.1 seconds and the fade begins at 6.0.
engine::Routine ModifiersManager::WaitBeforeDeployingModifier(float) {
    co_await engine::WaitForSeconds{2.5f};
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForSeconds{0.2f};
    // Checked again because the match may have ended during the waits.
    if (!MatchFinished() && !modifierTypes.empty()) {
        // Round 3 releases the whole list in one go; other rounds release one entry.
        int count = RoundNumber() == 3 ? static_cast<int>(modifierTypes.size()) : 1;
        for (int i = 0; i < count && !MatchFinished(); ++i) {
            EnableModifier(modifierTypes[static_cast<std::size_t>(modifierIndex)]);
            modifierIndex += 1;
            // The list is used up, so a new order is drawn before the index returns to 0. The size
            // does not change, so count stays valid.
            if (modifierIndex >= static_cast<int>(modifierTypes.size())) {
                RandomizeModifierTypes(false);
                modifierIndex = 0;
            }
            co_await engine::WaitForSeconds{0.7f};
            // Shows the next icon only if this routine is about to enable it too.
            if (i + 1 < count) {
                if (GameplayHUD* hud = Hud()) {
                    hud->SetNextModifier(modifierTypes[static_cast<std::size_t>(modifierIndex)]);
                }
            }
        }
    }
    co_await engine::WaitForSeconds{1.2f};
    if (!MatchFinished()) {
        if (GameplayHUD* hud = Hud()) {
            hud->FadeOutNextModifier();
        }
    }
}

void ModifiersManager::EnableModifier(ModifierType modifierType) {
    if (GameplayHUD* hud = Hud()) {
        hud->ShowEnabledModifier(modifierType);
    }
    int index = static_cast<int>(modifierType);
    if (index < 0 || index >= MODIFIER_TYPE_COUNT) {
        return;
    }
    Trace::Event("modifier-on", {{"type", TypeField(modifierType)}});
    // A modifier that is still running is not activated again; only its time is refilled below.
    // Wind, for instance, keeps its current direction and its time to the next reversal.
    if (!isModifierActive[index]) {
        ActivateModifier(modifierType);
    }
    modifiersCurrentTime[index] = modifiersRunningTime[index];
    isModifierActive[index] = true;
}

void ModifiersManager::ActivateModifier(ModifierType modifierType) {
    switch (modifierType) {
    case ModifierType::Glove:
        boxingGloveActivated = true;
        break;
    case ModifierType::Wind: {
        windModifierActivated = true;
        delayBeforeChangingWindDirection = windDirectionChangeTime;
        // Either side is equally likely. The same value goes to windDirection and to WindMaker,
        // which must agree; the reversal in Update keeps them in step too.
        float side = engine::Random::value() > 0.5f ? -1.0f : 1.0f;
        windDirection = {side, 0.0f, 0.0f};
        if (WindMaker::instance) {
            WindMaker::instance->Activate();
            WindMaker::instance->SetDirection(side);
        }
        break;
    }
    case ModifierType::Basketball:
        if (basketball) {
            basketball->Activate();
        }
        break;
    case ModifierType::AntiGravity:
        SetGravity(-1.0f);
        if (SpiralMaker::instance) {
            SpiralMaker::instance->activated = true;
        }
        break;
    case ModifierType::MovingHoop:
        movingHoopActivated = true;
        break;
    case ModifierType::None:
        break;
    }
}

// Undoes what ActivateModifier did but leaves isModifierActive alone, so callers clear that flag
// themselves.
void ModifiersManager::DeactivateModifier(int index) {
    switch (static_cast<ModifierType>(index)) {
    case ModifierType::Glove:
        boxingGloveActivated = false;
        break;
    case ModifierType::Wind:
        WindOff();
        if (WindMaker::instance) {
            WindMaker::instance->Deactivate();
        }
        break;
    case ModifierType::Basketball:
        if (basketball) {
            basketball->Deactivate();
        }
        break;
    case ModifierType::AntiGravity:
        SetGravity(1.0f);
        if (SpiralMaker::instance) {
            SpiralMaker::instance->activated = false;
        }
        break;
    case ModifierType::MovingHoop:
        movingHoopActivated = false;
        break;
    case ModifierType::None:
        // None has no effect to undo, so it leaves before the trace event.
        return;
    }
    Trace::Event("modifier-off", {{"type", TypeField(static_cast<ModifierType>(index))}});
}

void ModifiersManager::ResetModifiers() {
    // Stopped first so that a deployment still waiting cannot switch a modifier on after the
    // reset.
    StopRoutine("WaitBeforeDeployingModifier");
    for (int type = 0; type < MODIFIER_TYPE_COUNT; ++type) {
        if (isModifierActive[type]) {
            DeactivateModifier(type);
            isModifierActive[type] = false;
        }
    }
}

void ModifiersManager::WindOff() {
    windModifierActivated = false;
    delayBeforeChangingWindDirection = 10000.0f;
    // A zero direction is what readers such as Glove take as no wind.
    windDirection = {};
}

void ModifiersManager::SetGravity(float value) {
    // Compared before gravity is overwritten, so the trace records only real changes. Physics and
    // the hoop are set on each call, which lets Start and Init force the normal state.
    bool changed = value != gravity;
    gravity = value;
    // A value of 1 pulls down and -1 turns the same strength upwards.
    engine::Physics::SetGravity({0.0f, -GRAVITY * value, 0.0f});
    if (HoopController::instance) {
        HoopController::instance->SetReverseGravity(value < 0.0f);
    }
    if (changed) {
        Trace::Event("gravity", {{"value", value < 0.0f ? "-1" : "1"}});
    }
}
