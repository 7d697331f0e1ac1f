// X11 alone: the re-map that one window manager needs to read the frame hints.
#pragma once

#include <X11/Xlib.h>

// Under a manager that reads a window's hints only when it is mapped (fluxbox), once
// that manager has taken the window: hands the window back and maps it again at (x, y),
// waiting at most half a second for each step. Under any other manager, or none, it
// does nothing.
void mapAgainForMapTimeReader(Display* display, Window window, int x, int y);
