// The program on X11: main, the window's frame (Motif hints for the decorations, size
// hints that pin the size, and the class that desktops match the launcher by), the
// title that says the knot is solved, and the exit on ESCAPE.
#include "platform/platform.h"

#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

#include "platform/solved_title.h"
#include "platform/x11_map_again.h"

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long motifFlags = 1 | 2;        // functions and decorations are given
constexpr long motifMoveOnly = 4;         // MWM_FUNC_MOVE: no close, resize, minimise, maximise
constexpr long motifTitleBorder = 2 | 8;  // MWM_DECOR_BORDER | MWM_DECOR_TITLE

// The window fixWindowFrame was given, and its title as GLUT set it.
Display* frameDisplay = nullptr;
Window frameWindow = None;
const char* frameTitle = "";

}  // namespace

void fixWindowFrame(const char* title, int x, int y, int width, int height)
{
    Display* display = glXGetCurrentDisplay();
    Window window = glXGetCurrentDrawable();
    if (!display || !window)
        return;
    frameDisplay = display;
    frameWindow = window;
    frameTitle = title;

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

// The solved title has a dash that Latin-1, WM_NAME's usual encoding, lacks: it goes
// into WM_NAME and into _NET_WM_NAME, which managers read first, as UTF-8. Back to the
// title alone, WM_NAME is GLUT's again and _NET_WM_NAME is gone, as at start-up.
void showSolved(int presses)
{
    if (!frameDisplay)
        return;
    const Atom netName = XInternAtom(frameDisplay, "_NET_WM_NAME", False);
    if (presses > 0) {
        char title[128];
        solvedTitle(title, frameTitle, presses);
        const Atom utf8 = XInternAtom(frameDisplay, "UTF8_STRING", False);
        const auto* text = reinterpret_cast<const unsigned char*>(title);
        const int length = int(std::strlen(title));
        XChangeProperty(frameDisplay, frameWindow, XA_WM_NAME, utf8, 8, PropModeReplace, text,
                        length);
        XChangeProperty(frameDisplay, frameWindow, netName, utf8, 8, PropModeReplace, text, length);
    } else {
        glutSetWindowTitle(frameTitle);
        XDeleteProperty(frameDisplay, frameWindow, netName);
    }
    XFlush(frameDisplay);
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
