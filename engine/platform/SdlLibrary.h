#pragma once

#include "engine/platform/OnDemandLibrary.h"

namespace engine {

/// SDL 2, opened when the window, the pads, an error box or a web address first need it. Every SDL
/// function the engine calls is defined in SdlLibrary.cpp as a call into it.
OnDemandLibrary& SdlLibrary();

} // namespace engine
