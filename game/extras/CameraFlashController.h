#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

/// Photographers' flashes in the crowd: while a match runs, one of the group's flash sprites lights up every
/// so often and fades out.
class CameraFlashController : public engine::Component {
public:
    /// The group's children, in order; built at start.
    std::vector<engine::Ref<engine::Transform>> allFlashes;
    /// Range of the pause between two flashes, seconds.
    float minDelay = 0.5f;
    float maxDelay = 1.5f;
    /// Fade-out time of one flash, seconds.
    float holdTime = 0.3f;
    /// Seconds before the next flash; 10000 while one is fading.
    float delayTime = 0.0f;

    void Start() override;
    void Update() override;

private:
    engine::Routine EnableFlash(int index);
};
