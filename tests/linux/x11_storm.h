// The storm on X11, beyond what every desktop suite's storm does: the turn keys held
// until the keyboard repeats them, the program's frames counted (X Damage), and its
// memory, which must be no more after the storm than before it.
// gtest before Xlib, whose None macro it would trip over.
#pragma once

#include "tests/harness/storm.h"
#include "tests/linux/knotwerry_run.h"

#include <X11/extensions/Xdamage.h>

class X11Storm : public StormOf<KnotwerryRun> {
  protected:
    X11Storm();
    void SetUp() override;
    void TearDown() override;

    // One event of each kind first, outside the count, and the memory noted.
    void beforeStorm() override;
    // A turn key held until it repeats, at even intervals through the storm.
    bool ownGesture() override;
    void allSent() override;
    // The memory, the frames, and what the storm did.
    void afterStorm() override;

    // What came back on our own connection: frames drawn and turn keys delivered.
    void readEvents();
    bool holdTurnKey(unsigned long sym);

    Damage damage = 0;
    int damageEvent = 0;
    KeyCode insertKey = 0, deleteKey = 0;
    int holds = 0, turnKeyPresses = 0, frames = 0, stormFrames = 0;
    long residentAtFirstFrame = 0, residentBefore = 0;
};
