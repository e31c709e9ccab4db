#include "engine/render/internal/DesktopWindow.h"

#include "engine/render/internal/X11Library.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace engine::detail {

bool HasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    // SDL has loaded Xlib for this window already; should it be missing all the same, nothing can be asked
    // and SDL's own full screen is left to try.
    if (!X11Library().Available()) {
        return true;
    }
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop's conventions names its check window on the root window.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) {
        return false;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &remaining, &data);
    bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) {
        XFree(data);
    }
    return found;
}

} // namespace engine::detail
