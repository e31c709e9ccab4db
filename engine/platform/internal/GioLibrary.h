#pragma once

#include "engine/platform/OnDemandLibrary.h"

namespace engine::detail {

/// GIO (with GObject and GLib, which it brings), opened when a desktop notification is first shown. Every
/// GLib function the engine calls is defined in GioLibrary.cpp as a call into it.
OnDemandLibrary& GioLibrary();

} // namespace engine::detail
