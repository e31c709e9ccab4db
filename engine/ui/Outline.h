#pragma once

#include "engine/ui/Shadow.h"

namespace engine {

/// Rings the graphic with copies of it in one colour: a cartoon outline for titles and numbers.
class Outline : public Shadow {
public:
    Outline();

    void ModifyMesh(UiMesh& mesh) const override;
};

} // namespace engine
