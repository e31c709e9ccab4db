/*
 * Each frame moves the crowd's rows about their rest positions by a sine of the game time, then
 * recolours the materials if the environment type differs from the one last applied.
 */
#include "content/ArenaCrowd.h"

#include "game/screens/SetEnvironment.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

#include <cmath>

void ArenaCrowd::LateUpdate() {
    float time = static_cast<float>(engine::Time::time());
    for (const Row& row : rows) {
        if (!row.transform) {
            continue;
        }
        float sway = std::sin(time * swaySpeed + row.phase);
        // A sway from side to side, with a little bob at each end of it.
        row.transform->SetLocalPosition(row.rest +
                                        engine::Vector3(sway * swayWidth, std::fabs(sway) * 0.05f, 0.0f));
    }
    int type = environment ? environment->GetEnvType() : 0;
    // A type with no look, such as the 0 used without an environment, leaves the present colours
    // on. With five looks, type 5 reads looks[4] and type 6 is ignored.
    if (type == dressedType || type < 1 || type > static_cast<int>(looks.size())) {
        return;
    }
    dressedType = type;
    const Look& look = looks[static_cast<std::size_t>(type - 1)];
    if (standsMaterial) {
        standsMaterial->SetColor(look.stands);
    }
    if (linesMaterial) {
        linesMaterial->SetColor(look.lines);
    }
    for (const auto& material : crowdMaterials) {
        material->SetColor(look.crowd);
    }
}
