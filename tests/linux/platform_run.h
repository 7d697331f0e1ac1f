// The run that the cases every desktop suite plays (tests/shared/) are played on here:
// the real knotwerry on a private Xvfb, and its storm on X11.
#pragma once

#include "tests/linux/knotwerry_run.h"
#include "tests/linux/x11_storm.h"

using PlatformRun = KnotwerryRun;
using PlatformStorm = X11Storm;
