#pragma once

#include "game/screens/BaseMenu.h"

#include <memory>

namespace engine {
class Text;
class Texture;
} // namespace engine

/// Awards diamonds: after a match it offers to multiply the collected diamonds by 2 (by 5 on every fifth
/// offer) for a rewarded video; after a tournament it pays the trophy's reward. The reward figure then flies
/// into the total, the total is stored, and the screen moves on.
class DiamondScreen : public BaseMenu {
public:
    /// The user's diamond total.
    engine::Ref<engine::Text> diamondValue;
    /// The reward figure: "+" and the amount.
    engine::Ref<engine::Text> diamondCollected;
    /// The rewarded-video button; its children "2xText" and "5xText" are texts.
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::GameObject> noThanksButton;
    engine::Ref<engine::GameObject> continueButton;
    int diamondsCollectedThisTime = 0;
    int multiplierValue = 2;
    /// 0 after a match (from the end screen), 1 after a tournament (from the trophy screen).
    int previousScreen = 0;
    engine::Vector3 diamondsCollectedStartingLocalPosition;
    engine::Vector3 diamondsCollectedStartingPosition;
    engine::Vector3 diamondsFXFinalPosition;
    engine::Vector3 diamondsCollectedStartingScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 diamondsCollectedFinalScale{0.5f, 0.5f, 0.5f};
    bool diamondsCollectedFXPlaying = false;
    bool diamondScalingUp = false;
    bool diamondScalingDown = false;
    bool someEffectPlaying = false;
    std::shared_ptr<engine::Texture> x2Texture;
    std::shared_ptr<engine::Texture> x5Texture;
    bool cityCompleted = false;

    void Init() override;
    void Enable(const std::string& arguments) override;
    void HandleBackButton() override;

    void ClaimButtonCallback();
    void NoThanksButtonCallback();
    void ContinueButtonCallback();
    /// Leaves the screen (not while an effect plays).
    void BackButtonCallback();
    void DiamondsScreenAdFinished(bool value);

    engine::Routine EnableButtons();
    engine::Routine AddDiamondsAfterSomeTime();
    engine::Routine ScaleDiamondUp(bool firstTime);
    engine::Routine ScaleDiamondDown();
    engine::Routine PlayDiamondsCollectionFX();
    engine::Routine DiamondsScreenAdFinishedEffect(bool value);

private:
    void HideButtons();
    bool AnyEffect() const;
    void TakeWithoutVideo(bool checkEffects);
    engine::Routine Payout();
    void SetFigure(float scale, float alpha);
};
