#pragma once

#include "engine/core/Component.h"

/// Install attribution. The game reports nothing through it; it keeps its place on the services object.
class AttributionManager : public engine::Component {};
