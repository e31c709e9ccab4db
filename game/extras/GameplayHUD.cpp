/*
 * Drives the display over the court: names, scores, clock, countdown and modifier notices. Init
 * lays it out for the screen shape and collects the parts that fade, Enable fills in the names,
 * icons and scores each time the HUD is shown, and Update refreshes the clock every frame. Score
 * and countdown events from the match arrive through listeners set up in Init. Longer animations
 * are named routines, so a running one can be stopped by name before it is started again or when
 * the HUD closes.
 */
#include "game/extras/GameplayHUD.h"

#include "game/extras/Encourage.h"
#include "game/extras/Tutorial.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PictureTexture.h"
#include "game/services/AudioManager.h"
#include "game/util/MyMath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

GameplayHUD* GameplayHUD::instance = nullptr;

namespace {

Vector3 Uniform(float s) {
    return {s, s, s};
}

// Gives null without GameData; callers then show an empty name or pass a null icon on.
const CharacterTemplate* Character(int index) {
    return GameData::instance ? GameData::instance->GetCharacter(index) : nullptr;
}

void SetTagTexts(engine::Transform* tag, const std::string& sideName, const CharacterTemplate* character) {
    if (!tag) {
        return;
    }
    if (engine::Transform* name = tag->Find("Name")) {
        if (auto* text = name->gameObject()->GetComponent<engine::Text>()) {
            text->text = sideName;
        }
    }
    if (engine::Transform* charName = tag->Find("CharName")) {
        if (auto* text = charName->gameObject()->GetComponent<engine::Text>()) {
            text->text = character ? character->name : "";
        }
    }
}

} // namespace

void GameplayHUD::Awake() {
    instance = this;
}

void GameplayHUD::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

// Rounds up, so 9.2 shows "10", 0.3 still shows "1", and "0" appears only when time is up.
// Negative time also shows "0".
std::string GameplayHUD::TimerText(float timeLeft) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, timeLeft))));
}

// Uses the same rounding as TimerText, so the color changes together with the digits: 9.01 reads
// 10 and stays white, 9.0 reads 9 and turns red.
bool GameplayHUD::TimerIsRed(float timeLeft) {
    return static_cast<int>(std::ceil(std::max(0.0f, timeLeft))) <= 9;
}

void GameplayHUD::Init() {
    // Set here as well as in Awake, so the instance is valid whichever of the two runs first.
    instance = this;
    AdjustElementsAffectedByNotch();
    BaseMenu::Init();
    if (GameplayManager* match = GameplayManager::instance) {
        Listen(match->ScoreAdded, [this](bool isPlayer) { ScoreAdded(isPlayer); });
        Listen(match->ShowStartTimer, [this](int value) { ShowStartTimer(value); });
    }
    // Only x is replaced, and ratios from 1.6 to 2.0 keep the x the group already has.
    if (engine::Transform* group = modifierGroup.get()) {
        Vector3 at = group->localPosition();
        if (GameplayManager::aspectRatio > 2.0f) {
            group->SetLocalPosition({MODIFIER_GROUP_X_TALL, at.y, at.z});
        } else if (GameplayManager::aspectRatio < 1.6f) {
            group->SetLocalPosition({MODIFIER_GROUP_X_WIDE, at.y, at.z});
        }
    }
    // Both shifts are added to the present position, so running Init again on the same HUD would
    // push the elements down further.
    if (GameplayManager::instance && GameplayManager::instance->GetNotch()) {
        // The timer and the next-modifier group clear the notch.
        if (engine::Text* t = timer.get()) {
            t->transform()->SetLocalPosition(t->transform()->localPosition() + Vector3{0.0f, -12.0f, 0.0f});
        }
        if (engine::Transform* group = modifierGroup.get()) {
            group->SetLocalPosition(group->localPosition() + Vector3{0.0f, -8.0f, 0.0f});
        }
    }
    // At this scale the tags are too small to see although they stay active; StartCountDown grows
    // them from here and shrinks them back.
    ScaleNameTags(0.001f);
    modifierGroupChildrenMaterials.clear();
    modifierGroupChildrenTexts.clear();
    if (engine::Transform* group = modifierGroup.get()) {
        for (engine::Graphic* graphic : group->gameObject()->GetComponentsInChildren<engine::Graphic>()) {
            // Sorts the group's parts into two separate lists for SetGroupAlpha. In spite of its
            // name, the materials list holds every graphic that is not a Text.
            if (auto* text = dynamic_cast<engine::Text*>(graphic)) {
                modifierGroupChildrenTexts.emplace_back(text);
            } else {
                modifierGroupChildrenMaterials.emplace_back(graphic);
            }
        }
    }
    // Has to come after the lists are filled, since SetGroupAlpha reaches only what they hold.
    SetGroupAlpha(0.0f);
}

void GameplayHUD::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    GameStateManager* state = GameStateManager::instance;
    GameplayManager* match = GameplayManager::instance;
    // Missing managers are tolerated: the names become empty and the skin index falls back to 0.
    std::string player = state ? state->GetPlayerName() : "";
    std::string ai = state ? state->GetCurrentTournament().GetCurrentAIName() : "";
    if (engine::Text* text = playerName.get()) {
        text->text = player;
    }
    if (engine::Text* text = aiName.get()) {
        text->text = ai;
    }
    const CharacterTemplate* mine = Character(state ? state->GetCurrentPlayerSkin() : 0);
    const CharacterTemplate* theirs = Character(match ? match->GetCurrentAISkinIndex() : 0);
    if (engine::RawImage* icon = playerIconRenderer.get()) {
        icon->texture = PictureTexture(mine ? mine->icon : nullptr);
    }
    if (engine::RawImage* icon = aiIconRenderer.get()) {
        icon->texture = PictureTexture(theirs ? theirs->icon : nullptr);
    }
    SetTagTexts(nameTagPlayer.get(), player, mine);
    SetTagTexts(nameTagAI.get(), ai, theirs);
    RefreshScores();
    if (auto* hint = ChildComponent<Tutorial>("Tutorial")) {
        hint->ShowTutorial(false);
    }
    // Disable may have stopped the banner's routine halfway, which would leave it at that size, so
    // it is shrunk again before the HUD shows.
    if (engine::Transform* banner = modifierNameGroup.get()) {
        banner->SetLocalScale(Uniform(0.01f));
    }
    if (engine::Text* countdown = startTimer.get()) {
        countdown->text = "";
    }
}

void GameplayHUD::Disable() {
    StopRoutine("ScaleUpDownModifierName");
    StopRoutine("SetNextModifierGroupAlpha");
    BaseMenu::Disable();
}

void GameplayHUD::Update() {
    MyUpdate();
    GameplayManager* match = GameplayManager::instance;
    if (engine::Text* t = timer.get(); t && match) {
        t->text = TimerText(match->GetTimer());
        t->color =
            TimerIsRed(match->GetTimer()) ? engine::Color(1.0f, 0.0f, 0.0f, 1.0f) : engine::Color::white();
    }
}

void GameplayHUD::RefreshScores() {
    GameplayManager* match = GameplayManager::instance;
    if (!match) {
        return;
    }
    if (engine::Text* text = playerScore.get()) {
        text->text = std::to_string(match->GetPlayerScore());
    }
    if (engine::Text* text = aiScore.get()) {
        text->text = std::to_string(match->GetAIScore());
    }
}

// The event tells only which side scored. The number is read back from the match, which must
// therefore have counted the basket before raising the event. Words of praise follow the user's
// baskets only.
void GameplayHUD::ScoreAdded(bool isPlayer) {
    GameplayManager* match = GameplayManager::instance;
    if (!match) {
        return;
    }
    if (!isPlayer) {
        if (engine::Text* text = aiScore.get()) {
            text->text = std::to_string(match->GetAIScore());
        }
        return;
    }
    if (engine::Text* text = playerScore.get()) {
        text->text = std::to_string(match->GetPlayerScore());
    }
    if (auto* encourage = ChildComponent<Encourage>("Encourage")) {
        encourage->ShowWord();
    }
}

void GameplayHUD::BackButtonCallback() {
    GameplayManager* match = GameplayManager::instance;
    // Going back works only during play; before the start and after the end there is nothing to
    // pause or quit from here.
    if (!match || !match->GetGameplayStarted() || match->GetGameFinished()) {
        return;
    }
    match->PauseGame(true);
    if (MenuController* menus = menuController.get()) {
        menus->ShowMenu(MenuType::QuitTournamentScreen, "");
    }
}

void GameplayHUD::ShowStartTimer(int counterStartValue) {
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    // Two countdowns at once would both write the number and the tag scale, so an earlier one is
    // stopped first.
    StopRoutine("StartCountDown");
    StartRoutine("StartCountDown", StartCountDown(counterStartValue));
}

void GameplayHUD::ScaleNameTags(float scale) {
    for (const auto& tag : {nameTagPlayer, nameTagAI}) {
        if (engine::Transform* t = tag.get()) {
            t->SetLocalScale(Uniform(scale));
        }
    }
}

// Counts down, announces the start and then gives way to the tutorial hint. The number is rounded
// up, so a start value of 3 shows "3" until 2.0 s are left and "2" from there on. With a start
// value of 0 the loop is skipped and "GO !!!" comes at once.
engine::Routine GameplayHUD::StartCountDown(int counterStartValue) {
    float c = static_cast<float>(counterStartValue);
    if (engine::Text* text = startTimer.get()) {
        text->text = std::to_string(counterStartValue);
    }
    float s = 0.0f;
    while (c > 0.0f) {
        if (engine::Text* text = startTimer.get()) {
            text->text = std::to_string(static_cast<int>(std::ceil(c)));
        }
        c -= engine::Time::deltaTime();
        if (s < 1.0f) {
            ScaleNameTags(MyMath::EaseOutElastic(s));
        }
        // At 1.4 per second s reaches 1 after about 0.71 s, so the tags finish popping up within
        // the first second of the count.
        s += 1.4f * engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    if (engine::Text* text = startTimer.get()) {
        text->text = "GO !!!";
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect("Go");
    }
    s = 0.0f;
    do {
        // Blends the scale from 1 to 0.001 by the eased value; a value of 0.25 gives about 0.75.
        // At 3 per second the tags are gone after a third of a second.
        ScaleNameTags(1.0f + (0.001f - 1.0f) * MyMath::EaseInQuad(s));
        s += 3.0f * engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    } while (s < 1.0f);
    ScaleNameTags(0.001f);
    // Together with the shrinking of the tags this keeps "GO !!!" on screen for about one second.
    co_await engine::WaitForSeconds{0.66f};
    if (engine::Text* text = startTimer.get()) {
        text->text = "";
    }
    if (auto* hint = ChildComponent<Tutorial>("Tutorial")) {
        hint->ShowTutorial(true);
    }
}

void GameplayHUD::SetNextModifier(ModifierType modifierType) {
    nextModifierType = modifierType;
    if (engine::RawImage* icon = modifierIconRenderer.get(); icon && GameData::instance) {
        icon->texture = PictureTexture(GameData::instance->GetModifierIcon(modifierType));
    }
}

void GameplayHUD::ShowEnabledModifier(ModifierType modifierType) {
    enabledModifierType = modifierType;
    // Counts calls rather than changes, so showing the same modifier twice still raises it by two.
    ++enabledModifierShownCount;
    if (engine::Text* text = modifierName.get(); text && GameData::instance) {
        text->text = GameData::instance->GetModifierNames(modifierType);
    }
    // A banner still on its way would fight the new one over the scale, so it is stopped and the
    // animation starts over.
    StopRoutine("ScaleUpDownModifierName");
    StartRoutine("ScaleUpDownModifierName", ScaleUpDownModifierName());
}

// The whole color is replaced by white with this alpha, so an element's own tint does not survive.
void GameplayHUD::SetGroupAlpha(float alpha) {
    for (const auto& ref : modifierGroupChildrenMaterials) {
        if (engine::Graphic* graphic = ref.get()) {
            graphic->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
        }
    }
    for (const auto& ref : modifierGroupChildrenTexts) {
        if (engine::Text* text = ref.get()) {
            text->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
        }
    }
}

void GameplayHUD::DisableNextModifier() {
    nextModifierTargetAlpha = 0.0f;
    SetGroupAlpha(0.0f);
}

void GameplayHUD::FadeInNextModifier() {
    nextModifierTargetAlpha = 1.0f;
    StartRoutine("SetNextModifierGroupAlpha", SetNextModifierGroupAlpha(1.0f));
}

void GameplayHUD::FadeOutNextModifier() {
    nextModifierTargetAlpha = 0.0f;
    StartRoutine("SetNextModifierGroupAlpha", SetNextModifierGroupAlpha(0.0f));
}

// Half a second of popping up, one second at full size and half a second of shrinking, about 2 s
// in all. The end scale of 0.01 matches what Enable sets.
engine::Routine GameplayHUD::ScaleUpDownModifierName() {
    engine::Transform* banner = modifierNameGroup.get();
    if (!banner) {
        co_return;
    }
    banner->SetLocalScale(Uniform(0.01f));
    float t = 0.0f;
    while (t < 1.0f) {
        banner->SetLocalScale(Uniform(MyMath::EaseOutElastic(t)));
        t += 2.0f * engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    banner->SetLocalScale(Uniform(1.0f));
    co_await engine::WaitForSeconds{1.0f};
    // Runs t from 1 down to 0, so the easing curve is played backwards and the banner shrinks.
    t = 1.0f;
    while (t > 0.0f) {
        banner->SetLocalScale(Uniform(MyMath::EaseInQuad(t)));
        t -= 2.0f * engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    banner->SetLocalScale(Uniform(0.01f));
}

// Starts from the opposite end and not from the present alpha, so desiredAlpha has to be 0 or 1;
// with 0.5 start and goal would coincide and nothing would fade.
engine::Routine GameplayHUD::SetNextModifierGroupAlpha(float desiredAlpha) {
    float a = 1.0f - desiredAlpha;
    while (std::abs(a - desiredAlpha) > 0.01f) {
        SetGroupAlpha(a);
        // Closes a share of the remaining gap each frame, 6 percent at 0.02 s, and the loop ends
        // once the gap is 0.01 or less, after about 1.5 s. The cap of 1 stops a long frame from
        // overshooting.
        a = a + (desiredAlpha - a) * std::min(1.0f, 3.0f * engine::Time::deltaTime());
        co_await engine::WaitForEndOfFrame{};
    }
}
