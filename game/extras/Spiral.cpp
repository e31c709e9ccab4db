/*
 * Plays one linear effect in which a single progress value drives height, scale and opacity
 * together. Start has to record the template's scale before the first Update, which stretches from
 * it.
 */
#include "game/extras/Spiral.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void Spiral::Start() {
    if (auto* renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>()) {
        myMaterial = renderer->material();
    }
    startingScale = transform()->localScale();
}

void Spiral::Update() {
    // Drawn before progress grows, so the first frame shows the starting pose. At t = 0.5 the
    // defaults give height 6.5 and alpha 0.75.
    float t = lerpValue;
    transform()->SetLocalPosition({0.0f, finalY * t, 0.0f});
    engine::Vector3 target{finalScaleX, finalScaleYZ, finalScaleYZ};
    transform()->SetLocalScale(startingScale + (target - startingScale) * t);
    if (myMaterial) {
        myMaterial->SetColor({1.0f, 1.0f, 1.0f, 1.0f + (finalAlpha - 1.0f) * t});
    }
    lerpValue += lerpSpeed * engine::Time::deltaTime();
    if (lerpValue > 1.0f) {
        engine::Destroy(gameObject());
    }
}
