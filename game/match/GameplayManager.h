#pragma once

#include "game/match/GameFinishedStatus.h"
#include "game/util/StartOrder.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

class Lit;
class MenuController;
class Pet;
class Player;

/// The match controller of the game scene: places the two characters and the hoop, slides them in, runs the
/// countdown and the timer, takes the baskets the hoop reports, decides the result, records it in the
/// tournament and opens the end screen. It must start before everything that subscribes to its events.
class GameplayManager : public engine::Component {
public:
    /// Set when the controller starts; cleared when it is destroyed.
    static GameplayManager* instance;

    /// The start order of the controller: below every subscriber and every reader of the fitted play area.

    GameplayManager() { startOrder = StartOrder::GAMEPLAY_MANAGER; }

    engine::Ref<MenuController> menuController;
    /// Impulse magnitudes handed to Player::ApplyForce for both characters.
    float upwardForce = 10.0f;
    float sidewardForce = 5.0f;
    engine::Ref<Player> mainPlayer;
    engine::Ref<Player> aiPlayer;
    /// The hoop assembly, with the children "VisualGroup" and "GloveGroup".
    engine::Ref<engine::Transform> hoopGroup;
    bool startedFromInitial = false;
    bool gameplayStarted = false;
    bool gameFinished = false;
    bool gamePaused = false;
    int playerScore = 0;
    int aiScore = 0;
    /// Match length, seconds.
    float totalPlayingTime = 60.0f;
    /// A side that reaches it wins at once.
    int maxScore = 3;
    /// Seconds left; counts down while play runs.
    float timeLeft = 0.0f;
    GameFinishedStatus gameFinishedStatus = GameFinishedStatus::InProgress;

    /// After every basket; true for a basket of the user.
    engine::Event<bool> ScoreAdded;
    /// When the countdown begins, with its length in seconds.
    engine::Event<int> ShowStartTimer;
    /// At the end of every Init, always with 0.
    engine::Event<int> GameplayInit;
    /// When the user wins or draws.
    engine::Event<> PlayerWon;

    /// Screen height over width, measured at start.
    static float aspectRatio;
    static float dpi;
    /// Set when the screen is taller than twice its width.
    static bool notch;

    int diamondsCollected = 0;
    int currentAISkinIndex = 0;
    engine::Vector3 playerFinalPosition;
    engine::Vector3 aiFinalPosition;
    engine::Vector3 playerStartPosition;
    engine::Vector3 aiStartPosition;
    engine::Vector3 hoopFinalPosition;
    engine::Vector3 hoopStartPosition;
    /// Progress per second of the slide-in (0.5 gives two seconds).
    float startingAnimationSpeed = 0.5f;
    /// The hoop model made from the catalogue for this match.
    engine::Ref<engine::Transform> spawnedHoop;
    /// 1, 2 or 3: the round of the current tournament.
    int roundNumber = 1;
    engine::Ref<Lit> playerLit;
    engine::Ref<Lit> aiLit;
    /// The upper part of the environment, lowered on tall screens.
    engine::Ref<engine::Transform> envTopGroup;
    /// World units between the play places and the off-screen places.
    float charHoopOffsetFromScreen = 8.0f;
    engine::Ref<engine::Transform> aiPet;
    engine::Ref<engine::Transform> playerPet;
    engine::Ref<engine::Transform> playerPetShadow;
    engine::Ref<engine::Transform> aIPetShadow;
    bool aiPetVisible = false;
    bool playerPetVisible = false;
    /// Latch of the pet bark, so that it sounds once per five seconds of play.
    bool petAudioIsPlaying = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Prepares the scene for the next match: characters and hoop off-screen, state reset, the round and the
    /// AI skin from the tournament, a fresh hoop model, the city's look; then raises GameplayInit.
    void Init();
    /// Begins a match prepared by Init: music, tournament, modifiers, pets, then the slide-in and countdown.
    void StartGameplay();
    /// One jump of the user's character, with its sound. The caller checks the match state.
    void ApplyForce(bool isRight);
    /// One jump of the AI's character. The caller checks the match state.
    void ApplyForceOnAI(bool isRight);
    /// A basket of one side, reported by the hoop.
    void Scored(bool isPlayer);
    void PauseGame(bool shouldPause) { gamePaused = shouldPause; }
    /// Pauses a running match as the back key does, when the game loses the focus or the pad's Start
    /// button is pressed; during the countdown, after the end or when already paused it does nothing.
    /// Only the user's own action resumes it.
    void PauseRunningMatch();
    void ResetPets();
    void DiamondCollected();

    bool GetGameplayStarted() const { return gameplayStarted; }
    bool GetGameFinished() const { return gameFinished; }
    bool GetGamePaused() const { return gamePaused; }
    bool GetStartedFromInitial() const { return startedFromInitial; }
    int GetPlayerScore() const { return playerScore; }
    int GetAIScore() const { return aiScore; }
    int GetRoundNumber() const { return roundNumber; }
    int GetCurrentAISkinIndex() const { return currentAISkinIndex; }
    int GetDiamondsCollected() const { return diamondsCollected; }
    float GetTimer() const { return timeLeft; }
    GameFinishedStatus GetGameFinishedStatus() const { return gameFinishedStatus; }
    float GetFinalHoopPositionY() const { return hoopFinalPosition.y; }
    /// World position of each character's root object.
    engine::Vector3 GetPlayerPosition() const;
    engine::Vector3 GetAIPosition() const;
    /// World position of the AI body's skeleton root.
    engine::Vector3 GetAIFbxRootPosition() const;
    engine::Transform* GetSpawnedHoop() const { return spawnedHoop.get(); }
    bool GetNotch() const { return notch; }
    /// True only inside the developer build of the game (developer mode), false on a device.
    bool ISIOSVersion14() const;

private:
    void AdjustBounds();
    void PlaceAtStart();
    void FinishGame();
    Pet* PetOf(const engine::Ref<engine::Transform>& petObject) const;
    engine::Transform* VisualGroup() const;

    engine::Routine SlideIn();
    engine::Routine Countdown();
    engine::Routine EndSounds(bool playerWon);
    engine::Routine LaunchReport();

    engine::EventToken focusToken = 0;
};
