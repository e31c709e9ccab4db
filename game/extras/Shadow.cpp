/*
 * Keeps a blob on the floor below its caster and sets its opacity from the caster's height. Start
 * fetches the material that LateUpdate recolours; without one the blob still moves.
 */
#include "game/extras/Shadow.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void Shadow::Start() {
    // The blob may be drawn by a child, laid flat on the floor.
    if (auto* renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true)) {
        myMat = renderer->material();
    }
}

void Shadow::LateUpdate() {
    if (!myCaster) {
        // With no caster the blob is parked far from the court.
        transform()->SetPosition({1000.0f, 1000.0f, 1000.0f});
        return;
    }
    engine::Vector3 caster = myCaster->position();
    // At the defaults a caster at height 2.5 gives 0.4 x 0.5 = 0.2. Heights below 0 count as 0.
    // heightForZeroAlpha must not be 0, as it is the divisor.
    float alpha = maxAlpha * (1.0f - engine::Mathf::Clamp01(caster.y / heightForZeroAlpha));
    if (myMat) {
        myMat->SetColor(engine::Color::white().WithAlpha(alpha));
    }
    transform()->SetPosition({caster.x, 0.0f, 0.0f});
}
