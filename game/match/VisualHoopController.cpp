/*
 * Gathers the capsules of both skins into one list for the net's cloth, then leaves the release of
 * the tethers to a timed routine, so the call returns while the net is still tethered.
 */
#include "game/match/VisualHoopController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"

#include <vector>

void VisualHoopController::SetClothColliders(engine::Transform* hoopTransform,
                                             engine::Transform* playerTransform,
                                             engine::Transform* aiTransform) {
    engine::Transform* net = hoopTransform ? hoopTransform->Find("Visual/Net") : nullptr;
    engine::Cloth* cloth = net ? net->gameObject()->GetComponent<engine::Cloth>() : nullptr;
    if (!cloth) {
        return;
    }
    std::vector<engine::CapsuleCollider*> capsules;
    for (engine::Transform* skin : {playerTransform, aiTransform}) {
        // Either skin may be null and then adds nothing.
        if (skin) {
            for (engine::CapsuleCollider* c :
                 skin->gameObject()->GetComponentsInChildren<engine::CapsuleCollider>(true)) {
                capsules.push_back(c);
            }
        }
    }
    cloth->SetCapsuleColliders(std::move(capsules));
    // A second call stops the first one's wait, so the 1.5 seconds count from the latest call.
    StopRoutine("ReleaseTethers");
    StartRoutine("ReleaseTethers", ReleaseTethers(net));
}

engine::Routine VisualHoopController::ReleaseTethers(engine::Ref<engine::Transform> net) {
    co_await engine::WaitForSeconds{1.5f};
    // The net may be gone after the wait, so both it and its cloth are looked at afresh.
    if (net) {
        if (auto* cloth = net->gameObject()->GetComponent<engine::Cloth>()) {
            cloth->SetUseTethers(false);
        }
    }
}
