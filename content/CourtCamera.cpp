/*
 * Places the camera by trial: two nested bisections move it, project the corners of the play box
 * to the viewport and close in on the shortest distance at which they fit. Start runs the first
 * fit, and LateUpdate repeats it when the screen size or the followed width differs from what the
 * last fit recorded. The top bar and banner come last, because they are positioned from the final
 * view.
 */
#include "content/CourtCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

using engine::Vector3;

namespace {

// Starts inside out, so the first corner measured replaces all four sides.
struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

} // namespace

void CourtCamera::Start() {
    Fit();
}

void CourtCamera::LateUpdate() {
    // An exact float comparison is enough here, because Fit stores this same value unchanged.
    bool widthChanged = widthFrom && widthFrom->localScale().x != fittedPlayWidth;
    if (engine::Screen::width() != fittedWidth || engine::Screen::height() != fittedHeight || widthChanged) {
        Fit();
    }
}

void CourtCamera::Fit() {
    auto* camera = gameObject()->GetComponent<engine::Camera>();
    // Leaves before the sizes are recorded, so LateUpdate keeps trying while they still differ
    // from the screen's.
    if (!camera) {
        return;
    }
    fittedWidth = engine::Screen::width();
    fittedHeight = engine::Screen::height();
    if (widthFrom) {
        // A scale of 10 with the default margin of 0.15 gives x from -5.15 to 5.15; y and z keep
        // the values they were given.
        fittedPlayWidth = widthFrom->localScale().x;
        playMin.x = -fittedPlayWidth / 2.0f - widthMargin;
        playMax.x = fittedPlayWidth / 2.0f + widthMargin;
    }
    engine::Transform* t = transform();
    float pitch = pitchDegrees * engine::Mathf::Deg2Rad;
    Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
    t->SetRotation(engine::Quaternion::Euler(pitchDegrees, 0.0f, 0.0f));

    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the side on each axis: i = 5 is max x, min y, max z.
        corners[static_cast<std::size_t>(i)] = {(i & 1) ? playMax.x : playMin.x,
                                                (i & 2) ? playMax.y : playMin.y,
                                                (i & 4) ? playMax.z : playMin.z};
    }
    Vector3 centre = (playMin + playMax) * 0.5f;
    // Measures by moving the real camera, so the rotation must be set before, and the final
    // position must be set again once the search is over.
    auto extentFrom = [&](float distance, float targetY) {
        t->SetPosition(Vector3(centre.x, targetY, centre.z) - forward * distance);
        Extent e;
        for (const Vector3& corner : corners) {
            Vector3 v = camera->WorldToViewportPoint(corner);
            e.left = std::min(e.left, v.x);
            e.right = std::max(e.right, v.x);
            e.bottom = std::min(e.bottom, v.y);
            e.top = std::max(e.top, v.y);
        }
        return e;
    };
    // With the default margins this is (0.03 + 0.85) / 2 = 0.44, a little below the middle of the
    // screen.
    float wantedMiddle = (bottomMargin + CourtTop()) * 0.5f;
    // Looking from higher up moves the court down the screen: find the height that centres it in the band.
    auto centred = [&](float distance) {
        float low = playMin.y - 20.0f, high = playMax.y + 20.0f;
        for (int i = 0; i < 40; ++i) {
            float mid = (low + high) * 0.5f;
            Extent e = extentFrom(distance, mid);
            float wasLow = low, wasHigh = high;
            if ((e.bottom + e.top) * 0.5f > wantedMiddle) {
                low = mid;
            } else {
                high = mid;
            }
            // Halved down to neighbouring floats, every further step would look again at the same height.
            if (low == wasLow && high == wasHigh) {
                break;
            }
        }
        return (low + high) * 0.5f;
    };
    // Each distance needs its own height, so the centring search runs inside every probe. targetY
    // is written even when the box does not fit.
    auto fits = [&](float distance, float& targetY) {
        targetY = centred(distance);
        Extent e = extentFrom(distance, targetY);
        return e.left >= sideMargin && e.right <= 1.0f - sideMargin && e.bottom >= bottomMargin &&
               e.top <= CourtTop();
    };
    float near = 2.0f, far = 200.0f, targetY = centre.y;
    for (int i = 0; i < 40; ++i) {
        float mid = (near + far) * 0.5f;
        float y = 0.0f;
        float wasNear = near, wasFar = far;
        // far holds the nearest distance found to fit: the first probe is at 101, and a fit there
        // brings far down to 101. If no probe fits, far stays at 200 and the camera goes there.
        if (fits(mid, y)) {
            far = mid;
        } else {
            near = mid;
        }
        if (near == wasNear && far == wasFar) {
            break;
        }
    }
    // The probes dropped their heights, so the one for the chosen distance is worked out once
    // more.
    fits(far, targetY);
    t->SetPosition(Vector3(centre.x, targetY, centre.z) - forward * far);

    // The top band: a plane a few units in front of the camera, as wide as the screen there.
    const float bandDistance = 6.0f;
    if (topBar) {
        Vector3 middle = camera->ViewportToWorldPoint({0.5f, 1.0f - topBarShare * 0.5f, bandDistance});
        Vector3 left = camera->ViewportToWorldPoint({0.0f, 1.0f - topBarShare * 0.5f, bandDistance});
        Vector3 low = camera->ViewportToWorldPoint({0.5f, 1.0f - topBarShare, bandDistance});
        float width = Vector3::Distance(middle, left) * 2.0f;
        float height = Vector3::Distance(middle, low) * 2.0f;
        // The smaller of the two scales wins, so the bar keeps its proportions and stays within
        // both the width and the height of the band.
        float scale = std::min(width * 0.96f / topBarSize.x, height * 0.8f / topBarSize.y);
        topBar->SetPosition(middle);
        topBar->SetRotation(t->rotation());
        topBar->SetLocalScale(Vector3::one() * scale);
    }
    if (banner) {
        banner->SetPosition(camera->ViewportToWorldPoint({0.5f, 0.5f, far * 0.6f}));
        banner->SetRotation(t->rotation());
        // The scale grows with the distance, so the banner covers the same share of the screen
        // after any fit: at far = 20 it sits 12 units away at scale 1.
        banner->SetLocalScale(Vector3::one() * (far * 0.6f / 12.0f));
    }
}

bool CourtCamera::InView(const Vector3& world) const {
    auto* camera = gameObject()->GetComponent<engine::Camera>();
    if (!camera) {
        return false;
    }
    Vector3 v = camera->WorldToViewportPoint(world);
    // A point behind the camera can still project into the 0..1 range, so its depth is checked
    // too.
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= CourtTop();
}
