#pragma once

#include "game/screens/BaseMenu.h"

/// Over a running match, opened by the match screen's back key (which pauses the match): leave the
/// tournament or play on.
class QuitTournamentPopup : public BaseMenu {
public:
    void Init() override;
    void HandleBackButton() override { BackButtonCallback(); }
    /// Abandons the tournament: a new one, the modifiers reset, the match set up afresh, the menu music,
    /// and the main menu. The match in progress is dropped without a result.
    void OKButtonCallback();
    /// Resumes the match and closes.
    void CancelButtonCallback() { BackButtonCallback(); }
    void BackButtonCallback();
};

/// Says that no video is available right now; opened by the ads front.
class NoAdAvailablePopup : public BaseMenu {
public:
    void Init() override;
    void HandleBackButton() override { BackButtonCallback(); }
    void OKButtonCallback() { BackButtonCallback(); }
    void BackButtonCallback();
};
