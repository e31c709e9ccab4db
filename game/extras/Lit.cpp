/*
 * Each LateUpdate places the highlight a fixed distance from the head, tilts it to match and steps
 * its texture through the frames.
 */
#include "game/extras/Lit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

void Lit::Start() {
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) {
        myMat = renderer->material();
    }
}

void Lit::SetMyHead(engine::Transform* inputHead) {
    myHead = inputHead;
    myHeadChild = inputHead && inputHead->childCount() > 0 ? inputHead->GetChild(0) : nullptr;
}

void Lit::LateUpdate() {
    if (!myHead) {
        // Without a head it is parked far away rather than deactivated, so it keeps updating and
        // returns once a head is set.
        transform()->SetLocalPosition({10000.0f, 10000.0f, 10000.0f});
        return;
    }
    engine::Vector3 head = myHead->position();
    float dx = 0.0f;
    float dy = 1.0f;
    if (myHeadChild) {
        engine::Vector3 child = myHeadChild->position();
        dx = child.x - head.x;
        dy = child.y - head.y;
    }
    float length = std::sqrt(dx * dx + dy * dy);
    // A child level with the head in x and y gives no direction, so straight up is used and the
    // division stays valid.
    if (length < 1e-5f) {
        dx = 0.0f;
        dy = 1.0f;
        length = 1.0f;
    }
    dx /= length;
    dy /= length;
    transform()->SetLocalPosition({head.x + dx * offsetFromHead, head.y + dy * offsetFromHead, 0.0f});
    // The signed angle from straight up to the head's up, about z.
    float angle = std::atan2(-dx, dy) * engine::Mathf::Rad2Deg;
    // A head leaning fully towards -x has dx = -1, dy = 0 and gives atan2(1, 0), which is 90
    // degrees.
    transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});

    if (!frames.empty() && myMat) {
        int frame = static_cast<int>(std::floor(currentFrame));
        if (frame >= 0 && frame < static_cast<int>(frames.size())) {
            myMat->SetTexture(frames[frame]);
        }
        currentFrame += engine::Time::deltaTime() * animSpeed;
        // Subtracting the count instead of zeroing keeps the fraction: with 4 frames, 4.1 becomes
        // 0.1.
        if (currentFrame >= static_cast<float>(frames.size())) {
            currentFrame -= static_cast<float>(frames.size());
        }
    }
}
