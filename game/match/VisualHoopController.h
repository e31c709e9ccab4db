#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// On the hoop assembly's "VisualGroup": lets the net of the hoop model collide with both characters.
class VisualHoopController : public engine::Component {
public:
    /// Gives the net of `hoopTransform` ("Visual/Net") every capsule collider of the two skins, then lets it
    /// hang free of its tethers after a second and a half. A hoop without a net is left alone.
    void SetClothColliders(engine::Transform* hoopTransform, engine::Transform* playerTransform,
                           engine::Transform* aiTransform);

private:
    engine::Routine ReleaseTethers(engine::Ref<engine::Transform> net);
};
