// The run that the cases every desktop suite plays (tests/shared/) are played on here:
// knotwerry.exe under Wine, and its storm.
#pragma once

#include "tests/harness/storm.h"
#include "tests/windows/wine_run.h"

// The storm under Wine: 1,000 events of every button, the turn keys typed among the
// other keys. Drags hold the left, middle or right button: a notch of the wheel is one
// message to Windows, no button held down, and a storm whose drags begin with the wheel
// ends away from the model under Wine.
inline const StormRules wineStorm = {
    1000,  // events
    5,     // buttons
    3,     // held buttons
    30,    // keys per hundred gestures
    {XK_Insert, XK_Insert, XK_Delete, XK_a, XK_Z, XK_0, XK_space, XK_Return, XK_Left, XK_Up,
     XK_Home, XK_F1, XK_F5, XK_Tab},
    windowLimit,  // the answer's limit
};

class WineStorm : public StormOf<WineRun> {
  protected:
    WineStorm() : StormOf(wineStorm) {}
};

using PlatformRun = WineRun;
using PlatformStorm = WineStorm;
