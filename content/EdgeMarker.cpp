/*
 * Projects the bodies of the player's character into the court camera's viewport each frame, picks
 * the one furthest outside and puts the marker at the nearest point inside the edge. The answer is
 * worked out afresh every time; what carries over between frames is the list of bodies.
 */
#include "content/EdgeMarker.h"
#include "content/CourtCamera.h"

#include "game/match/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <algorithm>

using engine::Vector3;

void EdgeMarker::LateUpdate() {
    shown = false;
    engine::Transform* root = player ? player->GetFbxRoot() : nullptr;
    auto* camera = court ? court->gameObject()->GetComponent<engine::Camera>() : nullptr;
    if (root && camera) {
        // The body furthest out of the court's view decides where the marker goes.
        float worst = 0.0f;
        Vector3 worstPoint;
        std::uint64_t version = engine::World::Get().hierarchyVersion();
        // The list holds plain pointers, so it must be fetched again before use when the root or
        // the hierarchy version changes.
        if (root != bodiesOf || version != bodiesVersion) {
            bodies = root->gameObject()->GetComponentsInChildren<engine::Rigidbody>();
            bodiesOf = root;
            bodiesVersion = version;
        }
        for (engine::Rigidbody* body : bodies) {
            Vector3 v = camera->WorldToViewportPoint(body->transform()->position());
            // The largest overshoot past any side, or 0 inside the view: a body at x = 1.2, y =
            // 0.5 gives 0.2, and its marker is clamped to x = 0.96.
            float out = std::max({-v.x, v.x - 1.0f, -v.y, v.y - court->CourtTop(), 0.0f});
            if (out > worst) {
                worst = out;
                worstPoint = v;
            }
        }
        if (worst > 0.0f) {
            shown = true;
            const float inset = 0.04f;
            Vector3 edge{std::clamp(worstPoint.x, inset, 1.0f - inset),
                         std::clamp(worstPoint.y, inset, court->CourtTop() - inset), 4.0f};
            if (marker) {
                marker->transform()->SetPosition(camera->ViewportToWorldPoint(edge));
                marker->transform()->SetRotation(camera->transform()->rotation());
            }
        }
    }
    // Also reached without a player or a camera, which hides the marker.
    if (marker && marker->activeSelf() != shown) {
        marker->SetActive(shown);
    }
}
