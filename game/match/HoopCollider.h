#pragma once

#include "engine/core/Component.h"

/// One of the hoop's three zones (a trigger on a child of the HoopController's object): reports the
/// character bodies of layer 8 that enter, stay in or leave it.
class HoopCollider : public engine::Component {
public:
    /// 1 for the top zone, 2 for the middle one, 3 for the bottom one.
    int myIndex = 1;

    /// The layer of the character bodies that count for baskets.
    static constexpr int BASKET_BODY_LAYER = 8;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    enum class Contact { Enter, Stay, Exit };
    void Report(engine::Collider& other, Contact contact);
};
