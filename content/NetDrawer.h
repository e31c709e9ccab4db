#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {
class Cloth;
class ClothRenderer;
} // namespace engine

/// Draws a hoop's net where its cloth is: each frame the cloth's vertices go to the net's renderer, with
/// the seam of the sleeve doubled so the knotted pattern wraps round without a tear.
class NetDrawer : public engine::Component {
public:
    engine::Ref<engine::Cloth> cloth;
    engine::Ref<engine::ClothRenderer> netRenderer;
    /// Vertices per ring of the net.
    int segments = 16;

    void Start() override;
    void LateUpdate() override;

private:
    void Build();

    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
    int rings = 0;
    // The cloth's version last drawn; Build draws again whatever it is.
    std::uint64_t drawnVersion = 0;
    bool drawn = false;
};
