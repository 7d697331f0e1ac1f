// The program on X11: main, the window's frame (Motif hints for the decorations, size
// hints that pin the size, and the class that desktops match the launcher by) and the
// exit on ESCAPE.
#include "platform/platform.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "platform/x11_map_again.h"

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long motifFlags = 1 | 2;        // functions and decorations are given
constexpr long motifMoveOnly = 4;         // MWM_FUNC_MOVE: no close, resize, minimise, maximise
constexpr long motifTitleBorder = 2 | 8;  // MWM_DECOR_BORDER | MWM_DECOR_TITLE

}  // namespace

void fixWindowFrame(const char*, int x, int y, int width, int height)
{
    Display* display = glXGetCurrentDisplay();
    Window window = glXGetCurrentDrawable();
    if (!display || !window)
        return;

    // GLUT has mapped the window already; managers follow these hints as they change.
    long motif[5] = {motifFlags, motifMoveOnly, motifTitleBorder, 0, 0};
    Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);

    XSizeHints size = {};
    size.flags = USPosition | USSize | PMinSize | PMaxSize;
    size.x = x;
    size.y = y;
    size.width = size.min_width = size.max_width = width;
    size.height = size.min_height = size.max_height = height;
    XSetWMNormalHints(display, window, &size);

    // WM_CLASS, which GLUT leaves unset; the launcher's StartupWMClass names the class.
    // Xlib takes non-const strings but only copies them into the property.
    char instance[] = "knotwerry", name[] = "Knotwerry";
    XClassHint windowClass = {instance, name};
    XSetClassHint(display, window, &windowClass);
    XFlush(display);

    mapAgainForMapTimeReader(display, window, x, y);
}

void quitNow()
{
    std::_Exit(0);
}

int main()
{
    // GLUT gets our name alone, so no option from the command line is ever parsed.
    char name[] = "knotwerry";
    return run(name);
}
