/*
 * Runs a match from scene setup to result. Start measures the screen, finds the characters and
 * records the layout, then Init resets the scores, round and hoop. StartGameplay begins two
 * routines side by side, SlideIn for the entrance and Countdown, which sets gameplayStarted after
 * three seconds. From then on Update runs the clock, and either it or Scored calls FinishGame,
 * which records the result and opens the end screen. The flags gameplayStarted, gameFinished and
 * gamePaused tell the other methods which stage the match is in.
 */
#include "game/match/GameplayManager.h"
#include "game/progression/StoredKeys.h"

#include "game/extras/Lit.h"
#include "game/extras/ModifiersManager.h"
#include "game/extras/Pet.h"
#include "game/match/Player.h"
#include "game/match/VisualHoopController.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/SetEnvironment.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/util/MyMath.h"
#include "game/util/Trace.h"

#include "engine/core/App.h"
#include "engine/core/AppFocus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/platform/Vibration.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Vector3;

GameplayManager* GameplayManager::instance = nullptr;
// These values hold until Start measures the screen.
float GameplayManager::aspectRatio = 1.778f;
float GameplayManager::dpi = 105.0f;
bool GameplayManager::notch = false;

namespace {

// Does nothing without an audio manager, so callers need no check of their own.
void PlaySound(const std::string& name) {
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect(name);
    }
}

void PlayTrack(AudioManager::Track track) {
    if (AudioManager::instance) {
        AudioManager::instance->PlayMusic(track, false);
    }
}

template <class T> void SetActive(const engine::Ref<T>& target, bool active) {
    if (target) {
        target->gameObject()->SetActive(active);
    }
}

} // namespace

void GameplayManager::Start() {
    instance = this;

    // Height over width, cast before dividing to keep the fraction: 1080 by 1920 gives 1.778.
    aspectRatio = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    dpi = engine::Screen::dpi();
    // Measured afresh each time the scene starts, so a scene built again on another screen does not keep
    // the notch of the last one.
    notch = aspectRatio > 2.0f;
    if (notch && envTopGroup) {
        envTopGroup->SetLocalPosition(envTopGroup->localPosition() + Vector3(0.0f, -0.1f, 0.0f));
    }
    if (engine::GameObject::Find("GameController")) {
        startedFromInitial = true;
    }
    AdjustBounds();

    // The characters are found by object name. A missing one leaves its pointer null, which the
    // methods here check before use.
    if (engine::GameObject* player = engine::GameObject::Find("Player")) {
        mainPlayer = player->GetComponent<Player>();
    }
    if (engine::GameObject* ai = engine::GameObject::Find("AI")) {
        aiPlayer = ai->GetComponent<Player>();
    }

    // The layout of the scene is where the entrance ends, so it is read before PlaceAtStart moves
    // anything.
    if (mainPlayer) {
        playerFinalPosition = mainPlayer->transform()->position();
    }
    if (aiPlayer) {
        aiFinalPosition = aiPlayer->transform()->position();
    }
    if (hoopGroup) {
        hoopFinalPosition = hoopGroup->position();
    }
    // The player waits to the left of its place, the AI to the right and the hoop above, each by
    // the same offset.
    playerStartPosition = playerFinalPosition + Vector3(-charHoopOffsetFromScreen, 0.0f, 0.0f);
    aiStartPosition = aiFinalPosition + Vector3(charHoopOffsetFromScreen, 0.0f, 0.0f);
    hoopStartPosition = hoopFinalPosition + Vector3(0.0f, charHoopOffsetFromScreen, 0.0f);
    PlaceAtStart();

    if (Pet* pet = PetOf(aiPet)) {
        pet->Init();
    }
    if (Pet* pet = PetOf(playerPet)) {
        pet->Init();
    }

    // A finished tournament is reset before Init, which takes the round number and the opponent's
    // skin from it.
    if (GameStateManager* state = GameStateManager::instance;
        state && state->GetCurrentTournament().GetStatus() == TournamentStatus::FinalFinished) {
        state->ResetTournament();
    }
    Init();
    StartRoutine("LaunchReport", LaunchReport());
    // The callback captures this object, so the token is kept for OnDestroy to unsubscribe with.
    focusToken = engine::AppFocus::changed().Subscribe([this](bool focused) {
        if (!focused) {
            PauseRunningMatch();
        }
    });
}

void GameplayManager::OnDestroy() {
    // The subscription is made in Start, so there is a token to give back only if Start has run.
    if (started()) {
        engine::AppFocus::changed().Unsubscribe(focusToken);
    }
    // Leaves the pointer alone if another match controller has registered since.
    if (instance == this) {
        instance = nullptr;
    }
}

// Losing focus matters only while play is running: the countdown, a finished match and a match
// already paused are left as they are.
void GameplayManager::PauseRunningMatch() {
    if (!gameplayStarted || gameFinished || gamePaused) {
        return;
    }
    engine::Log::Message("GameplayManager: the match is paused");
    PauseGame(true);
}

void GameplayManager::AdjustBounds() {
    engine::GameObject* bounds = engine::GameObject::Find("Bounds");
    if (!bounds) {
        engine::Log::Warning("GameplayManager: no \"Bounds\" in the scene; the play area keeps no bounds");
        return;
    }
    // The x and y scales are the same as those in Basketball::Start and only z differs, so a
    // change to the court's width belongs in both places.
    if (aspectRatio > 2.0f) {
        bounds->transform()->SetLocalScale({6.5f, 24.0f, 0.65f});
    } else if (aspectRatio < 1.6f) {
        bounds->transform()->SetLocalScale({9.8f, 24.0f, 0.65f});
    }
}

void GameplayManager::PlaceAtStart() {
    if (mainPlayer) {
        mainPlayer->transform()->SetPosition(playerStartPosition);
    }
    if (aiPlayer) {
        aiPlayer->transform()->SetPosition(aiStartPosition);
    }
    if (hoopGroup) {
        hoopGroup->SetPosition(hoopStartPosition);
    }
}

// Can run more than once in a scene: Start calls it, and StartGameplay calls it again after
// resetting a finished tournament. Whatever it creates or shows must therefore be cleared here
// first.
void GameplayManager::Init() {
    PlaceAtStart();

    gameplayStarted = false;
    gameFinished = false;
    gamePaused = false;
    playerScore = 0;
    aiScore = 0;
    diamondsCollected = 0;
    roundNumber = 1;
    timeLeft = totalPlayingTime;
    gameFinishedStatus = GameFinishedStatus::InProgress;

    GameStateManager* state = GameStateManager::instance;
    if (state) {
        const Tournament& tournament = state->GetCurrentTournament();
        // Each of the first two rounds with a non-zero status moves the match on by one, so the
        // number runs from 1 to 3: statuses 1 and 0 give round 2. Skins are indexed from zero,
        // hence the minus one below.
        for (int round = 0; round < 2; ++round) {
            if (tournament.GetWinStatusByIndex(round) != 0) {
                roundNumber += 1;
            }
        }
        currentAISkinIndex = tournament.GetAISkinIndex(roundNumber - 1);
    }

    // Removes the hoop of the previous Init, so that two models do not end up under the visual
    // group.
    if (spawnedHoop) {
        engine::Destroy(spawnedHoop->gameObject());
        spawnedHoop = nullptr;
    }
    if (GameData::instance && state) {
        const HoopTemplate* hoop = GameData::instance->GetHoop(state->GetCurrentHoop());
        engine::Transform* parent = VisualGroup();
        // The hoop needs both a catalogue entry and the "VisualGroup" parent; if either is absent
        // the match goes on without a model.
        if (hoop && parent) {
            if (engine::GameObject* made = engine::Instantiate(hoop->prefab, parent)) {
                spawnedHoop = made->transform();
            }
        } else {
            engine::Log::Warning("GameplayManager: no hoop " + std::to_string(state->GetCurrentHoop()) +
                                 " in the catalogue; the match has no hoop model");
        }
    }

    if (hoopGroup) {
        if (engine::Transform* glove = hoopGroup->Find("GloveGroup")) {
            glove->gameObject()->SetActive(false);
        }
    }
    SetActive(playerLit, false);
    SetActive(aiLit, false);

    if (engine::GameObject* environment = engine::GameObject::Find("Enviornment")) {
        if (SetEnvironment* look = environment->GetComponent<SetEnvironment>(); look && state) {
            look->SetEnvType(state->GetCurrentTour().GetCurrentCity().GetEnvType());
        }
    }

    // Raised last, so listeners see the scores, round and hoop already reset.
    GameplayInit.Invoke(0);
}

void GameplayManager::StartGameplay() {
    PlayTrack(AudioManager::Track::Gameplay);

    GameStateManager* state = GameStateManager::instance;
    // The reset changes the round and the opponent's skin, so Init has to work them out again
    // before play.
    if (state && state->GetCurrentTournament().GetStatus() == TournamentStatus::FinalFinished) {
        state->ResetTournament();
        Init();
    }
    if (state) {
        // The change is made on a local copy and takes effect by being handed back through
        // SetCurrentTournament.
        Tournament tournament = state->GetCurrentTournament();
        tournament.GameStarted();
        state->SetCurrentTournament(tournament);
    }

    if (playerLit && mainPlayer) {
        playerLit->SetMyHead(mainPlayer->GetHeadJoint());
    }
    if (aiLit && aiPlayer) {
        aiLit->SetMyHead(aiPlayer->GetHeadJoint());
    }

    if (ModifiersManager::instance) {
        ModifiersManager::instance->GameplayStarted();
    }

    if (Pet* pet = PetOf(playerPet)) {
        int petIndex = pet->GetPetIndex();
        engine::Log::Message("Player used pet index " + std::to_string(petIndex));
        // Only an index above zero counts as a pet in use; zero starts no movement and reports
        // nothing.
        if (petIndex > 0) {
            pet->SetMovingStatus(true);
            playerPetVisible = true;
            std::string petName = pet->GetPetName();
            engine::Log::Message(petName);
            std::string key = StoredKeys::PetUsed(petName);
            // The stored key limits the event to the first use of each pet name, and is saved at
            // once so that it outlasts the session.
            if (!engine::StoredSettings::HasKey(key)) {
                AnalyticsManager::LogCustomEvent("PetUsed", {{"PetName", petName}, {"PetID", petIndex}});
                engine::StoredSettings::SetInt(key, 1);
                engine::StoredSettings::Save();
            }
        }
    }

    // Follows the block above because it reads playerPetVisible, which that block may have just
    // set.
    ResetPets();

    // Stopping both first keeps a repeated start from running two entrances or two countdowns at
    // once.
    StopRoutine("SlideIn");
    StopRoutine("Countdown");
    StartRoutine("SlideIn", SlideIn());
    StartRoutine("Countdown", Countdown());
}

engine::Routine GameplayManager::SlideIn() {
    PlaceAtStart();
    float t = 0.0f;
    // The entrance lasts one second divided by startingAnimationSpeed, so a speed of 2 takes half
    // a second.
    while (t < 1.0f) {
        float e = MyMath::EaseOutElastic(t);
        if (mainPlayer) {
            // Written as start plus distance times e, without clamping, so an eased value above 1
            // carries the character past its place before it settles.
            mainPlayer->transform()->SetPosition(playerStartPosition +
                                                 (playerFinalPosition - playerStartPosition) * e);
        }
        if (aiPlayer) {
            aiPlayer->transform()->SetPosition(aiStartPosition + (aiFinalPosition - aiStartPosition) * e);
        }
        if (hoopGroup) {
            hoopGroup->SetPosition(hoopStartPosition + (hoopFinalPosition - hoopStartPosition) * e);
        }
        t += engine::Time::deltaTime() * startingAnimationSpeed;
        co_await engine::WaitForEndOfFrame{};
    }
    // The loop ends before drawing t = 1, so the exact final positions are set here.
    if (mainPlayer) {
        mainPlayer->transform()->SetPosition(playerFinalPosition);
    }
    if (aiPlayer) {
        aiPlayer->transform()->SetPosition(aiFinalPosition);
    }
    if (hoopGroup) {
        hoopGroup->SetPosition(hoopFinalPosition);
    }
}

// Waits two frames before announcing the count of 3 and giving the net its colliders. The
// three-second wait matches that count, so a change to one needs the same change to the other.
engine::Routine GameplayManager::Countdown() {
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForEndOfFrame{};
    ShowStartTimer.Invoke(3);
    if (engine::Transform* visual = VisualGroup()) {
        if (auto* net = visual->gameObject()->GetComponent<VisualHoopController>();
            net && mainPlayer && aiPlayer) {
            net->SetClothColliders(spawnedHoop.get(), mainPlayer->GetPlayerSkinTransform(),
                                   aiPlayer->GetPlayerSkinTransform());
        }
    }
    co_await engine::WaitForSeconds{3.0f};
    // From here Update runs the clock and a loss of focus can pause the match.
    gameplayStarted = true;
    Trace::MarkPlayStarted();
    engine::Log::Message("Game has been started");
}

void GameplayManager::Update() {
    if (!gameplayStarted || gameFinished) {
        return;
    }
    // Read again each frame from the objects themselves, so the flags follow a pet that is
    // switched on or off during play.
    aiPetVisible = aiPet && aiPet->gameObject()->activeSelf();
    playerPetVisible = playerPet && playerPet->gameObject()->activeSelf();

    timeLeft -= engine::Time::deltaTime();
    if (timeLeft <= 0.0f) {
        FinishGame();
    }
    // Comes after the finish check, so the time left ends at zero and not a little below it.
    timeLeft = std::clamp(timeLeft, 0.0f, 10000.0f);

    if (aiPetVisible || playerPetVisible) {
        // Gives one bark about every five seconds. With 25.4 seconds left the remainder is 0.4 and
        // the flag clears; just under 25 the remainder jumps to nearly 5 and the bark plays. The
        // flag keeps it from repeating on the frames in between.
        float r = std::fmod(timeLeft, 5.0f);
        if (r > 0.5f && !petAudioIsPlaying) {
            petAudioIsPlaying = true;
            PlaySound("Bark");
        } else if (r < 0.5f) {
            petAudioIsPlaying = false;
        }
    }
}

// Both characters jump with the same two strengths, but only this side plays the jump sound.
void GameplayManager::ApplyForce(bool isRight) {
    if (mainPlayer) {
        mainPlayer->ApplyForce(isRight, upwardForce, sidewardForce);
    }
    PlaySound("Jump");
}

void GameplayManager::ApplyForceOnAI(bool isRight) {
    if (aiPlayer) {
        aiPlayer->ApplyForce(isRight, upwardForce, sidewardForce);
    }
}

void GameplayManager::Scored(bool isPlayer) {
    if (isPlayer) {
        playerScore += 1;
        if (GameStateManager::instance && GameStateManager::instance->GetVibrationsEnabled()) {
            engine::Vibration::Vibrate();
        }
    } else {
        aiScore += 1;
    }
    PlaySound("GoalScored");
    Trace::Event("basket", {{"side", isPlayer ? "player" : "ai"}});

    // The light marks the leader: 3 to 2 lights the player, 2 to 3 the AI, and a tie turns both
    // off.
    if (playerScore > aiScore) {
        SetActive(playerLit, true);
        SetActive(aiLit, false);
    } else {
        SetActive(playerLit, false);
        SetActive(aiLit, aiScore > playerScore);
    }

    // Listeners hear of the basket before the score limit is checked, so the deciding basket is
    // announced ahead of the end of the match.
    ScoreAdded.Invoke(isPlayer);

    if (aiScore >= maxScore || playerScore >= maxScore) {
        FinishGame();
    }
}

// The result comes from the scores alone, so running out of time and reaching maxScore end the
// match the same way.
void GameplayManager::FinishGame() {
    gameFinished = true;
    if (playerScore > aiScore) {
        gameFinishedStatus = GameFinishedStatus::Won;
    } else if (playerScore == aiScore) {
        gameFinishedStatus = GameFinishedStatus::Draw;
    } else {
        gameFinishedStatus = GameFinishedStatus::Lost;
    }
    bool won = gameFinishedStatus != GameFinishedStatus::Lost;

    // The result is written to the tournament before the end screen opens, so the screen can
    // already read it.
    if (GameStateManager* state = GameStateManager::instance) {
        Tournament tournament = state->GetCurrentTournament();
        tournament.CurrentGameFinished(won);
        state->SetCurrentTournament(tournament);
    }

    gamePaused = false;
    if (menuController) {
        menuController->ClearMenusList();
        menuController->ShowMenu(MenuType::EndScreen, "");
    }

    // A draw is reported as won: a 2 to 2 result in round 2 logs "Round2_Won".
    std::string round = "Round" + std::to_string(roundNumber);
    if (won) {
        PlayerWon.Invoke();
        AnalyticsManager::LogCustomEvent(round + "_Won", {});
    } else {
        AnalyticsManager::LogCustomEvent(round + "_Lost", {});
    }
    StartRoutine("EndSounds", EndSounds(won));
}

// The result sound comes half a second after the finish and the menu music one second after that.
engine::Routine GameplayManager::EndSounds(bool playerWon) {
    co_await engine::WaitForSeconds{0.5f};
    PlaySound(playerWon ? "RoundWon" : "RoundLost");
    co_await engine::WaitForSeconds{1.0f};
    PlayTrack(AudioManager::Track::MainMenu);
}

engine::Routine GameplayManager::LaunchReport() {
    co_await engine::WaitForSeconds{2.0f};
    AnalyticsManager::LogCustomEvent("AppLaunch", {});
}

void GameplayManager::ResetPets() {
    Pet* mine = PetOf(playerPet);
    if (playerPetVisible && mine) {
        mine->ResetToPlayer();
    }
    SetActive(playerPetShadow, playerPetVisible);

    Pet* theirs = PetOf(aiPet);
    GameStateManager* state = GameStateManager::instance;
    // Without saved state the pet's round is 0, which never equals roundNumber since that starts
    // at 1, so the AI gets no pet.
    int petRound = state ? state->GetPetInRound() : 0;
    int petIndex = state ? state->GetIndexForAIPet() : 0;
    engine::Log::Message("AI pet round " + std::to_string(petRound) + ", pet index " +
                         std::to_string(petIndex));
    if (petRound == roundNumber && theirs) {
        theirs->ResetToPlayer();
        SetActive(aiPet, true);
        theirs->SetPetIndex(petIndex);
        aiPetVisible = true;
        SetActive(aIPetShadow, true);
        theirs->SetMovingStatus(true);
    } else {
        SetActive(aiPet, false);
        SetActive(aIPetShadow, false);
        if (theirs) {
            theirs->SetMovingStatus(false);
        }
    }
}

void GameplayManager::DiamondCollected() {
    diamondsCollected += 1;
    engine::Log::Message("Diamond Collected");
}

Vector3 GameplayManager::GetPlayerPosition() const {
    return mainPlayer ? mainPlayer->transform()->position() : Vector3{};
}

Vector3 GameplayManager::GetAIPosition() const {
    return aiPlayer ? aiPlayer->transform()->position() : Vector3{};
}

// Falls back from the root to the character's own transform, and to the zero vector when there is
// no AI character.
Vector3 GameplayManager::GetAIFbxRootPosition() const {
    engine::Transform* root = aiPlayer ? aiPlayer->GetFbxRoot() : nullptr;
    return root ? root->position() : GetAIPosition();
}

// The answer is the engine's devMode flag alone.
bool GameplayManager::ISIOSVersion14() const {
    return engine::App::devMode();
}

// Null means either that there is no pet object or that it carries no Pet, so callers need only
// one check.
Pet* GameplayManager::PetOf(const engine::Ref<engine::Transform>& petObject) const {
    return petObject ? petObject->gameObject()->GetComponent<Pet>() : nullptr;
}

// Looked up by name on each call; null without a hoop group or a child of that name.
engine::Transform* GameplayManager::VisualGroup() const {
    return hoopGroup ? hoopGroup->Find("VisualGroup") : nullptr;
}
