#pragma once

#include "engine/core/Component.h"

/// The guard of the services object: the first one that starts survives scene loads; a later one (its
/// scene was loaded again) switches off its services and destroys its own object.
class MultiObjectChecker : public engine::Component {
public:
    /// The services object that started first.
    static MultiObjectChecker* instance;

    void Start() override;
    void OnDestroy() override;
};
