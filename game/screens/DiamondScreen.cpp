/*
 * Runs the reward screen: it shows how many diamonds were won, offers to multiply them for a
 * rewarded video, pays them out and moves on to the next menu. Enable reads the reward from the
 * argument string and starts two routines, one popping the figure in and one waiting for that
 * before it shows the buttons. Each button path ends in Payout, which waits for the figure to fly
 * to the total, credits the diamonds and leaves through BackButtonCallback. The routines
 * coordinate through four bool flags: whoever starts an animation raises its flag first, and the
 * animation lowers it when done. While one of the flags is up, BackButtonCallback does nothing.
 */
#include "game/screens/DiamondScreen.h"

#include "game/extras/FXManager.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/screens/MenuController.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"
#include "game/util/MyMath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

// Keeps empty fields, so the result has at least one entry even for empty text, and callers may
// read fields[0] unchecked. "1,50,true" gives three fields and "1," gives "1" and an empty one.
// The views point into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        fields.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return fields;
        }
        start = at + 1;
    }
}

// Accepts a field only if the number fills it completely: "50" gives 50, while "50x", " 50", an
// empty field or a value too large for int gives the fallback.
int ParseInt(std::string_view field, int fallback) {
    int value = fallback;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() ? value : fallback;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) {
        o->SetActive(active);
    }
}

} // namespace

void DiamondScreen::Init() {
    AdjustElementsAffectedByNotch();
    if (engine::Text* figure = diamondCollected.get()) {
        diamondsCollectedStartingLocalPosition = figure->transform()->localPosition();
        diamondsCollectedStartingPosition = figure->transform()->position();
        diamondsCollectedStartingScale = figure->transform()->localScale();
        // The figure shrinks to half its normal size on its flight to the total.
        diamondsCollectedFinalScale = diamondsCollectedStartingScale * 0.5f;
    }
    if (engine::Text* total = diamondValue.get()) {
        diamondsFXFinalPosition = total->transform()->position();
    }
    BaseMenu::Init();
    if (AdsManager::instance) {
        Listen(AdsManager::instance->DiamondsScreenAdFinished,
               [this](bool value) { DiamondsScreenAdFinished(value); });
    }
}

// The argument is "previousScreen,diamonds,cityCompleted", for example "1,50,true". The flags are
// cleared first because a flag left up from an earlier showing would block BackButtonCallback.
void DiamondScreen::Enable(const std::string& arguments) {
    BaseMenu::Enable(arguments);
    diamondsCollectedFXPlaying = false;
    diamondScalingUp = false;
    diamondScalingDown = false;
    someEffectPlaying = false;

    std::vector<std::string_view> fields = Split(arguments, ',');
    previousScreen = ParseInt(fields[0], 0);
    diamondsCollectedThisTime = fields.size() > 1 ? ParseInt(fields[1], 0) : 0;
    cityCompleted = fields.size() > 2 && fields[2] == "true";
    // A missing or negative amount is logged and paid as 0, so a bad argument cannot take diamonds
    // away; the screen still runs its normal course.
    if (fields.size() < 2 || diamondsCollectedThisTime < 0) {
        engine::Log::Warning("DiamondScreen: the argument \"" + arguments +
                             "\" names no reward; none is paid");
        diamondsCollectedThisTime = std::max(0, diamondsCollectedThisTime);
    }

    if (engine::Text* total = diamondValue.get(); total && GameStateManager::instance) {
        total->text = std::to_string(GameStateManager::instance->GetCurrentDiamonds());
    }
    if (engine::Text* figure = diamondCollected.get()) {
        figure->text = "+" + std::to_string(diamondsCollectedThisTime);
    }
    HideButtons();
    // Must be raised before EnableButtons starts: that routine waits for this flag to fall and
    // would otherwise go straight on to the buttons. ScaleDiamondUp only lowers it.
    diamondScalingUp = true;
    if (engine::Text* figure = diamondCollected.get()) {
        figure->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    }
    StartRoutine("ScaleDiamondUp", ScaleDiamondUp(true));
    StartRoutine("EnableButtons", EnableButtons());
}

void DiamondScreen::HideButtons() {
    SetActive(claimButton, false);
    SetActive(noThanksButton, false);
    SetActive(continueButton, false);
}

bool DiamondScreen::AnyEffect() const {
    return diamondsCollectedFXPlaying || diamondScalingUp || diamondScalingDown || someEffectPlaying;
}

// Waits for the figure to settle, then picks the buttons. Coming from previousScreen 1 there is
// only Continue and no multiplier; otherwise the player chooses between claiming a multiple and
// declining.
engine::Routine DiamondScreen::EnableButtons() {
    while (diamondScalingUp) {
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{0.3f};
    if (previousScreen == 1) {
        SetActive(continueButton, true);
        co_return;
    }
    GameStateManager* state = GameStateManager::instance;
    int rate = GameTuningValues::instance ? GameTuningValues::instance->GetDiamond5xRate() : 5;
    // The offer is 5X when the stored counter equals the tuned rate, else 2X. With a rate of 5, a
    // counter of 5 gives 5X and a counter of 4 gives 2X. Without a GameStateManager it is 2X.
    bool five = state && state->GetDiamond5xRateCurrentValue() == rate;
    multiplierValue = five ? 5 : 2;
    if (engine::GameObject* claim = claimButton.get()) {
        if (auto* face = claim->GetComponent<engine::RawImage>()) {
            face->texture = five ? x5Texture : x2Texture;
        }
        for (const char* child : {"2xText", "5xText"}) {
            engine::Transform* label = claim->transform()->Find(child);
            if (!label) {
                continue;
            }
            // Shows the label whose name starts with 5 for a 5X offer and the other one for 2X,
            // hiding its counterpart.
            bool matches = (child[0] == '5') == five;
            label->gameObject()->SetActive(matches);
            if (auto* text = label->gameObject()->GetComponent<engine::Text>(); text && matches) {
                text->text = "CLAIM " + std::to_string(multiplierValue) + "X\nREWARDS";
            }
        }
    }
    // Counted after the comparison above, so this showing uses the old value. An offer counts when
    // it is shown, whether or not it is claimed.
    if (state) {
        state->IncrementDiamond5xRateCurrentValue();
    }
    SetActive(claimButton, true);
    SetActive(noThanksButton, true);
}

void DiamondScreen::ClaimButtonCallback() {
    AdsManager* ads = AdsManager::instance;
    if (!ads) {
        return;
    }
    // With a video ready, the buttons go and the flag is raised although nothing flies yet: it
    // makes AnyEffect true, so the back button cannot start a second payout while the video is up.
    // Without one, the buttons stay usable; ShowAd is called either way.
    if (ads->IsAdLoaded(AdsManager::REWARDED_VIDEO)) {
        HideButtons();
        diamondsCollectedFXPlaying = true;
    }
    ads->ShowAd(AdsManager::REWARDED_VIDEO, AdPlacement::DiamondScreenRewardedAd);
}

// The listener is registered in Init, not per showing, so a result that arrives while this screen
// is hidden is dropped here.
void DiamondScreen::DiamondsScreenAdFinished(bool value) {
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    StartRoutine("DiamondsScreenAdFinishedEffect", DiamondsScreenAdFinishedEffect(value));
}

// After a finished video the figure shrinks, changes its text while invisible and pops back in: 50
// diamonds at 5X become "+250". Otherwise the multiplier falls to 1 and the plain reward is still
// paid.
engine::Routine DiamondScreen::DiamondsScreenAdFinishedEffect(bool value) {
    someEffectPlaying = true;
    if (value) {
        diamondScalingDown = true;
        StartRoutine("ScaleDiamondDown", ScaleDiamondDown());
        while (diamondScalingDown) {
            co_await engine::NextFrame{};
        }
        if (engine::Text* figure = diamondCollected.get()) {
            figure->text = "+" + std::to_string(diamondsCollectedThisTime * multiplierValue);
        }
        diamondScalingUp = true;
        StartRoutine("ScaleDiamondUp", ScaleDiamondUp(false));
        while (diamondScalingUp) {
            co_await engine::NextFrame{};
        }
    } else {
        multiplierValue = 1;
    }
    // Raised before Payout is awaited, since Payout starts by waiting for this flag to fall.
    diamondsCollectedFXPlaying = true;
    StartRoutine("PlayDiamondsCollectionFX", PlayDiamondsCollectionFX());
    co_await Payout();
}

// Shared end of the paths with and without a video. The caller must already have set
// multiplierValue, raised diamondsCollectedFXPlaying and started the flight that lowers it.
engine::Routine DiamondScreen::Payout() {
    while (diamondsCollectedFXPlaying) {
        co_await engine::NextFrame{};
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect("DiamondScreenReward");
    }
    co_await engine::WaitForSeconds{0.5f};
    int paid = diamondsCollectedThisTime * multiplierValue;
    GameStateManager* state = GameStateManager::instance;
    if (state) {
        int before = state->GetCurrentDiamonds();
        // The balance changes before the count-up, which only affects the text.
        state->AddDiamonds(paid);
        // The total counts up to the new figure.
        int after = state->GetCurrentDiamonds();
        float t = 0.0f;
        while (t < 1.0f) {
            t = std::min(1.0f, t + engine::Time::deltaTime() * 2.5f);
            if (engine::Text* total = diamondValue.get()) {
                // Eases out over about 0.4 seconds, with 0.5 added to round. From 100 to 150 at t
                // = 0.5, the eased share is 0.75, so 37.5 rounds to 38 and the text shows 138.
                total->text = std::to_string(
                    before + static_cast<int>((after - before) * (1.0f - (1.0f - t) * (1.0f - t)) + 0.5f));
            }
            co_await engine::NextFrame{};
        }
        if (engine::Text* total = diamondValue.get()) {
            total->text = std::to_string(after);
        }
    }
    co_await engine::WaitForSeconds{0.6f};
    // Has to be lowered before the call below, which returns at once while any effect flag is up.
    someEffectPlaying = false;
    BackButtonCallback();
}

// Pays the plain reward. With checkEffects, a running effect stops it after the buttons are
// hidden, which keeps a payout already under way from being joined by another.
void DiamondScreen::TakeWithoutVideo(bool checkEffects) {
    HideButtons();
    if (checkEffects && AnyEffect()) {
        return;
    }
    diamondsCollectedFXPlaying = true;
    StartRoutine("AddDiamondsAfterSomeTime", AddDiamondsAfterSomeTime());
}

void DiamondScreen::NoThanksButtonCallback() {
    TakeWithoutVideo(true);
}

void DiamondScreen::ContinueButtonCallback() {
    TakeWithoutVideo(false);
}

void DiamondScreen::HandleBackButton() {
    // Pressed while the figure still pops in, this only hides the buttons: EnableButtons shows them again
    // once the figure has settled.
    TakeWithoutVideo(true);
}

engine::Routine DiamondScreen::AddDiamondsAfterSomeTime() {
    someEffectPlaying = true;
    multiplierValue = 1;
    StartRoutine("PlayDiamondsCollectionFX", PlayDiamondsCollectionFX());
    co_await Payout();
}

// Picks the next menu: previousScreen 0 goes to the tournament screen, whatever cityCompleted
// says. For other values a completed city opens the tournament info with "unlocked", and the rest
// go to the main menu. An unreadable first field was parsed as 0, so it also leads to the
// tournament.
void DiamondScreen::BackButtonCallback() {
    if (AnyEffect()) {
        return;
    }
    MenuController* menus = menuController.get();
    if (!menus) {
        return;
    }
    menus->ClearMenusList();
    if (previousScreen == 0) {
        menus->ShowMenu(MenuType::TournamentScreen, "");
    } else if (cityCompleted) {
        menus->ShowMenu(MenuType::TournamentInfoScreen, "unlocked");
    } else {
        menus->ShowMenu(MenuType::MainMenuScreen, "");
    }
}

// The scale is a factor on the size recorded in Init, so 1 means the figure's normal size whatever
// the layout gave it.
void DiamondScreen::SetFigure(float scale, float alpha) {
    if (engine::Text* figure = diamondCollected.get()) {
        figure->transform()->SetLocalScale(diamondsCollectedStartingScale * scale);
        figure->color.a = alpha;
    }
}

// Pops the figure in over about 0.67 seconds, after a one-second pause on the first showing. The
// position is reset because the collection flight leaves the figure at the total.
engine::Routine DiamondScreen::ScaleDiamondUp(bool firstTime) {
    if (engine::Text* figure = diamondCollected.get()) {
        figure->transform()->SetLocalPosition(diamondsCollectedStartingLocalPosition);
    }
    SetFigure(0.0f, 0.5f);
    if (firstTime) {
        co_await engine::WaitForSeconds{1.0f};
    }
    float t = 0.0f;
    while (t < 1.0f) {
        float e = MyMath::EaseOutElastic(std::clamp(t, 0.0f, 1.0f));
        // Only the alpha uses the clamped value: an elastic overshoot may enlarge the figure past
        // its normal size, while alpha stays between 0.5 and 1.
        SetFigure(e, 0.5f + 0.5f * std::clamp(e, 0.0f, 1.0f));
        t += 1.5f * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends without drawing t = 1, so the exact end state is set here before the flag
    // releases the waiting routines.
    SetFigure(1.0f, 1.0f);
    diamondScalingUp = false;
}

engine::Routine DiamondScreen::ScaleDiamondDown() {
    if (engine::Text* figure = diamondCollected.get()) {
        figure->transform()->SetLocalPosition(diamondsCollectedStartingLocalPosition);
    }
    SetFigure(1.0f, 1.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        float q = MyMath::EaseInQuad(std::clamp(t, 0.0f, 1.0f));
        SetFigure(1.0f - q, 1.0f - 0.5f * q);
        t += 2.0f * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    SetFigure(0.0f, 0.5f);
    diamondScalingDown = false;
}

// Flies the figure to the total in about 0.6 seconds, shrinking and fading it to half. It works in
// world positions, as both ends are read from separate transforms.
engine::Routine DiamondScreen::PlayDiamondsCollectionFX() {
    engine::Text* figure = diamondCollected.get();
    // Measured now: the screen's elements may have moved since start-up (a notch, a new frame).
    if (engine::Text* total = diamondValue.get()) {
        diamondsFXFinalPosition = total->transform()->position();
    }
    if (figure) {
        // Going back to the local start position first makes the world position read next the true
        // start under the current layout.
        figure->transform()->SetLocalPosition(diamondsCollectedStartingLocalPosition);
        diamondsCollectedStartingPosition = figure->transform()->position();
    }
    float t = 0.0f;
    while (t < 1.0f) {
        float q = MyMath::EaseInQuad(std::clamp(t, 0.0f, 1.0f));
        if (figure) {
            figure->transform()->SetPosition(
                engine::Vector3::Lerp(diamondsCollectedStartingPosition, diamondsFXFinalPosition, q));
            figure->transform()->SetLocalScale(
                engine::Vector3::Lerp(diamondsCollectedStartingScale, diamondsCollectedFinalScale, q));
            figure->color.a = 1.0f - 0.5f * q;
        }
        t += 1.7f * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (figure) {
        figure->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    }
    if (FXManager::instance) {
        FXManager::instance->DiamondCollected(diamondsFXFinalPosition);
    }
    // Lowered last, after the burst at the total, because this is what lets Payout go on to credit
    // the diamonds.
    diamondsCollectedFXPlaying = false;
}
