/*
 * Sets up matches for tests, either from the real "Main" scene or as a bare match built by hand
 * around a character with two bodies of known mass, and observes sounds and ragdoll bodies.
 * LoadMain comes before StartPlay, which works on the current GameplayManager. The sound helpers
 * read the audio sources after a frame, so they depend on being called at the right moment.
 */
#include "tests/support/MatchTesting.h"
#include "tests/support/TestWorld.h"

#include "game/extras/ModifiersManager.h"
#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/progression/GameData.h"
#include "game/screens/MenuController.h"
#include "game/services/AudioManager.h"
#include "game/util/StartOrder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace MatchTesting {

GameplayManager* LoadMain(TestWorld& world) {
    world.LoadGameScene("Main");
    // One frame, so the loaded objects have had their first update before the test uses them.
    world.Step();
    return GameplayManager::instance;
}

GameplayManager* StartPlay(TestWorld& world) {
    GameplayManager* match = GameplayManager::instance;
    if (!match) {
        return nullptr;
    }
    // The main menu goes, as its play button would take it away, so it is not drawn over the court.
    if (MenuController* menus = MenuController::instance) {
        menus->ClearMenusList();
    }
    match->StartGameplay();
    // Gives up after 400 frames and returns the match either way, so a test that depends on
    // running play should check GetGameplayStarted.
    world.StepUntil([match] { return match->GetGameplayStarted(); }, 400);
    return match;
}

bool JustPlayed(const std::string& effect) {
    if (!AudioManager::instance) {
        return false;
    }
    engine::AudioSource* source = AudioManager::instance->GetSoundEffectSource(effect);
    // The position is exactly zero only until the source has advanced, so this has to be asked
    // right after the frame that started the sound. A frame later the same sound no longer counts.
    return source && source->isPlaying() && source->time() == 0.0f;
}

void SoundCounter::Step(TestWorld& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step();
        // Sampled after every single frame, because starts are found by comparing neighbouring
        // frames and a short sound could begin and end between wider samples.
        Sample();
    }
}

void SoundCounter::Sample() {
    if (!AudioManager::instance) {
        return;
    }
    for (const AudioManager::SoundEffect& effect : AudioManager::instance->soundEffects) {
        if (!effect.source) {
            continue;
        }
        bool playing = effect.source->isPlaying();
        float time = effect.source->time();
        // A start shows as a source that began playing, or one that began again from the start.
        if (playing && (!wasPlaying[effect.name] || time < lastTime[effect.name])) {
            ++starts[effect.name];
        }
        wasPlaying[effect.name] = playing;
        lastTime[effect.name] = time;
    }
}

int SoundCounter::Count(const std::string& effect) const {
    // Looked up with find, since operator[] would insert an entry and cannot be used in a const
    // method; an effect that never started counts as 0.
    auto found = starts.find(effect);
    return found == starts.end() ? 0 : found->second;
}

namespace {

// Makes a body that nothing moves by itself: kinematic, without gravity or angular drag, and with
// a trigger sphere that does not push other bodies. What a test then measures comes from the
// forces it applies.
engine::Rigidbody* FreeBody(engine::GameObject* object, float mass) {
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    body->SetIsKinematic(true);
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetIsTrigger(true);
    return body;
}

engine::Prefab FreeBodiesCharacter() {
    return engine::Prefab("Free Bodies", [](engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create("Free Bodies", parent);
        engine::GameObject* left = engine::GameObject::Create("Left", root->transform());
        left->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        // Every body of a character is on its body root or below it.
        engine::GameObject* right = engine::GameObject::Create("Right", left->transform());
        // Relative to Left, so the right body sits 3 units above the root.
        right->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
        auto* info = root->AddComponent<PlayerInfo>();
        info->name = "Free Bodies";
        info->fbxRoot = left->transform();
        info->leftForceRigidbody = FreeBody(left, FREE_LEFT_MASS);
        info->rightForceRigidbody = FreeBody(right, FREE_RIGHT_MASS);
        return root;
    });
}

} // namespace

// Builds only the objects listed here instead of loading a scene, then runs one frame so that they
// have started when the caller gets them.
BareMatch BuildBareMatch(TestWorld& world, bool withAI) {
    BareMatch bare;
    {
        // The scope closes before world.Step, so every object is in place and its fields are set
        // when the first frame runs.
        engine::ConstructionScope build;
        auto* catalogue = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        catalogue->startOrder = StartOrder::CATALOGUE;
        CatalogueItem character;
        character.name = "Free Bodies";
        character.prefab = FreeBodiesCharacter();
        // The only character offered in this list, so the forces on either side can be worked out
        // from FREE_LEFT_MASS and FREE_RIGHT_MASS.
        catalogue->charactersCommon = {character};
        engine::GameObject::Create("Bounds")->transform()->SetLocalScale({8.0f, 24.0f, 0.65f});
        bare.modifiers = engine::GameObject::Create("ModifiersManager")->AddComponent<ModifiersManager>();
        engine::GameObject* player = engine::GameObject::Create("Player");
        player->transform()->SetPosition({-2.0f, 0.0f, 0.0f});
        bare.player = player->AddComponent<Player>();
        engine::GameObject* ai = engine::GameObject::Create("AI");
        ai->transform()->SetPosition({2.0f, 0.0f, 0.0f});
        bare.ai = ai->AddComponent<Player>();
        // Both sides use the same Player component, and this field is what marks the second one as
        // the opponent.
        bare.ai->characterType = CharacterType::AI;
        if (withAI) {
            bare.brain = engine::GameObject::Create("AIController")->AddComponent<AIController>();
        }
        // No slide-in: the characters stand where they are.
        bare.match = engine::GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
        bare.match->charHoopOffsetFromScreen = 0.0f;
    }
    world.Step();
    return bare;
}

// Gives a plain pointer without ownership, to be used only while the player's character exists.
engine::Rigidbody* LeftBody(Player& player) {
    return player.leftForceRigidbody.get();
}

engine::Rigidbody* RightBody(Player& player) {
    return player.rightForceRigidbody.get();
}

void WakeRagdoll(TestWorld& world, Player& player) {
    // Both amounts are zero, so the call is made for the state it puts the bodies in and not for a
    // push. The frame after it lets that take effect before the test measures anything.
    player.ApplyForce(true, 0.0f, 0.0f);
    world.Step();
}

} // namespace MatchTesting
