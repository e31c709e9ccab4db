#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Texture;
} // namespace engine

/// The animated highlight above the head of the character who leads the score. The match controller gives
/// it the head and shows or hides it.
class Lit : public engine::Component {
public:
    engine::Ref<engine::Transform> myHead;
    /// The head joint's first child: head to child is the head's up.
    engine::Ref<engine::Transform> myHeadChild;
    /// Flip-book frames of the highlight.
    std::vector<std::shared_ptr<engine::Texture>> frames;
    /// Distance from the head along the head's up, world units.
    float offsetFromHead = 0.8f;
    /// Frames per second.
    float animSpeed = 2.0f;
    float currentFrame = 0.0f;

    void Start() override;
    void LateUpdate() override;

    void SetMyHead(engine::Transform* inputHead);

private:
    engine::Material* myMat = nullptr;
};
