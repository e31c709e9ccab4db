#pragma once

#include "engine/platform/OnDemandLibrary.h"

namespace engine::detail {

/// Xlib, for asking the X server what SDL does not tell. SDL has opened it already whenever its window is
/// on X11. Every Xlib function the engine calls is defined in X11Library.cpp as a call into it.
OnDemandLibrary& X11Library();

} // namespace engine::detail
