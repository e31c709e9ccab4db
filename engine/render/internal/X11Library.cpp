/*
 * Defines the Xlib functions below as calls forwarded to libX11, reached through one shared
 * library object.
 */
#include "engine/render/internal/X11Library.h"

#include <X11/Xlib.h>

namespace engine::detail {

OnDemandLibrary& X11Library() {
    // Built on the first call, and the same object serves every later one.
    static OnDemandLibrary library("libX11.so.6");
    return library;
}

} // namespace engine::detail

// A line per function: what it returns, its name, the arguments handed on, its parameters as declared.
#define FORWARD(returns, name, arguments, ...)                                                               \
    ENGINE_ON_DEMAND_FUNCTION(engine::detail::X11Library(), returns, name, arguments, __VA_ARGS__)

// The names in parentheses are passed on as call arguments, so they must match the declared
// parameters in name and order, while the declarations must match Xlib.h.
FORWARD(Atom, XInternAtom, (display, atom_name, only_if_exists), Display* display, const char* atom_name,
        Bool only_if_exists)
FORWARD(int, XGetWindowProperty,
        (display, w, property, long_offset, long_length, discard, req_type, actual_type_return,
         actual_format_return, nitems_return, bytes_after_return, prop_return),
        Display* display, Window w, Atom property, long long_offset, long long_length, Bool discard,
        Atom req_type, Atom* actual_type_return, int* actual_format_return, unsigned long* nitems_return,
        unsigned long* bytes_after_return, unsigned char** prop_return)
FORWARD(int, XFree, (data), void* data)

#undef FORWARD
