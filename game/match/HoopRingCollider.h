#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HoopController;

/// On the ring's solid collider: anything that hits the ring makes the hoop dip.
class HoopRingCollider : public engine::Component {
public:
    engine::Ref<HoopController> hoopController;

    void OnCollisionEnter(const engine::Collision& collision) override;
};
