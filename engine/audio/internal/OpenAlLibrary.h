#pragma once

#include "engine/platform/OnDemandLibrary.h"

namespace engine::detail {

/// OpenAL, opened when the sound device is first opened. Every OpenAL function the engine calls is defined
/// in OpenAlLibrary.cpp as a call into it.
OnDemandLibrary& OpenAlLibrary();

} // namespace engine::detail
