/*
 * Makes a horizontal scroll view settle on whole pages. While a drag lasts, Update follows the
 * nearest page; after release it waits until the view has slowed down, picks the nearest page once
 * and eases towards it. SnapToIndex jumps there directly.
 */
#include "game/screens/ScrollSnapper.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

void ScrollSnapper::ComputeIncrement() {
    // Five pages lie 0.25 apart in the normalised range 0 to 1; a single page gives 0 and avoids
    // dividing by zero.
    increment = numElements > 1 ? 1.0f / static_cast<float>(numElements - 1) : 0.0f;
}

void ScrollSnapper::Start() {
    ComputeIncrement();
}

void ScrollSnapper::SnapToIndex(int index) {
    ComputeIncrement();
    // The inner max keeps the upper bound from falling below 0 when there are no elements, which
    // std::clamp does not allow.
    index = std::clamp(index, 0, std::max(0, numElements - 1));
    elementIndexToSnapTo = index;
    wantedPosition = increment * static_cast<float>(index);
    currentPosition = wantedPosition;
    startLerping = false;
    if (engine::ScrollRect* view = myScrollRect.get()) {
        view->StopMovement();
        view->SetHorizontalNormalizedPosition(currentPosition);
    }
}

void ScrollSnapper::SetShouldScroll(bool val) {
    shouldScroll = val;
    if (engine::ScrollRect* view = myScrollRect.get()) {
        if (!val) {
            view->StopMovement();
        }
        view->SetEnabled(val);
    }
}

void ScrollSnapper::OnDrag(engine::PointerEventData&) {
    isDragging = true;
    startLerping = false;
}

void ScrollSnapper::OnEndDrag(engine::PointerEventData&) {
    isDragging = false;
    startLerping = false;
}

// Needs a scroll view; Update checks for it first. With five pages, position 0.6 gives 2.4, so
// page 2 and a wanted position of 0.5.
void ScrollSnapper::TrackNearestPage() {
    engine::ScrollRect* view = myScrollRect.get();
    float position = view->horizontalNormalizedPosition();
    int last = std::max(0, numElements - 1);
    elementIndexToSnapTo =
        std::clamp(static_cast<int>(std::lround(position * static_cast<float>(last))), 0, last);
    wantedPosition = increment * static_cast<float>(elementIndexToSnapTo);
    currentPosition = position;
}

void ScrollSnapper::Update() {
    engine::ScrollRect* view = myScrollRect.get();
    if (!shouldScroll || !view) {
        return;
    }
    if (isDragging) {
        TrackNearestPage();
        return;
    }
    if (!startLerping && std::fabs(view->velocity().x) < velocityCutoff &&
        std::fabs(view->horizontalNormalizedPosition() - wantedPosition) > 1e-4f) {
        startLerping = true;
        TrackNearestPage();
    }
    if (startLerping) {
        // Capped at 1 so that a long frame lands on the page instead of overshooting it.
        float factor = std::min(1.0f, engine::Time::deltaTime() * snapSpeed);
        currentPosition += (wantedPosition - currentPosition) * factor;
        view->StopMovement();
        view->SetHorizontalNormalizedPosition(currentPosition);
        // Each step covers only a share of the remaining distance, so the last bit is closed by
        // hand and the easing ends.
        if (std::fabs(currentPosition - wantedPosition) < 1e-4f) {
            currentPosition = wantedPosition;
            view->SetHorizontalNormalizedPosition(currentPosition);
            startLerping = false;
        }
    }
}
