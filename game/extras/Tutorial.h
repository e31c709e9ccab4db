#pragma once

#include "engine/core/Component.h"

/// The pulsing tap-left and tap-right hint shown after the countdown until three tournament finals have been
/// played. Its children: "Left" and "Right" (pictures) and "Left/Jump" and "Right/Jump" (texts).
class Tutorial : public engine::Component {
public:
    /// Seconds since the hint was shown.
    float delayTime = 0.0f;

    /// Shows the hint when `value` is true and the stored "TapLeftRightNumber" is absent or below 3; hides
    /// it otherwise.
    void ShowTutorial(bool value);
    void Update() override;
};
