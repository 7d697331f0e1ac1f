// The storm on X11: 5,000 events of all five buttons, the turn keys held until they
// repeat, the frames counted and the memory held to what it was before.
// gtest before Xlib, whose None macro it would trip over.
#include "tests/linux/x11_storm.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int turnKeyHolds = 6;    // INSERT or DELETE held down ...
constexpr int repeatsPerHold = 5;  // ... until the keyboard has repeated it this often
constexpr long memorySlackKiB = 1024;
constexpr auto repeatLimit = std::chrono::seconds(5);
// Under AddressSanitizer the allocator keeps freed memory aside to catch late use, and
// Mesa frees megabytes a frame: the resident size is then the sanitizer's, not ours.
#ifdef KNOTWERRY_SANITIZED
constexpr bool plainAllocator = false;
#else
constexpr bool plainAllocator = true;
#endif

// Every button, held in drags too, keys other than the turn keys (those are held), and
// an answer at once.
const StormRules x11Storm = {
    5000,  // events
    5,     // buttons
    5,     // held buttons
    25,    // keys per hundred gestures
    {XK_a,       XK_Z,         XK_0,     XK_9,  XK_space, XK_Return, XK_BackSpace,
     XK_Tab,     XK_Left,      XK_Right, XK_Up, XK_Down,  XK_Home,   XK_End,
     XK_Page_Up, XK_Page_Down, XK_F1,    XK_F5, XK_F12,   XK_Shift_L},
    std::chrono::seconds(2),  // the answer's limit
};

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

}  // namespace

X11Storm::X11Storm() : StormOf(x11Storm) {}

void X11Storm::SetUp()
{
    StormOf::SetUp();
    if (HasFatalFailure())
        return;
    int errorBase;
    ASSERT_TRUE(XDamageQueryExtension(display, &damageEvent, &errorBase));
    damageEvent += XDamageNotify;
    // Every swap puts the whole frame into the window: one damage report a frame.
    damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    // The turn keys the program is sent are counted here as it gets them, repeats
    // included; the keyboard follows the window.
    XSelectInput(display, window, KeyPressMask);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    insertKey = XKeysymToKeycode(display, XK_Insert);
    deleteKey = XKeysymToKeycode(display, XK_Delete);
    readEvents();
    frames = 0;
}

void X11Storm::TearDown()
{
    if (damage)
        XDamageDestroy(display, damage);
    StormOf::TearDown();
}

void X11Storm::readEvents()
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageEvent) {
            ++frames;
        } else if (event.type == KeyPress && event.xkey.keycode == insertKey) {
            twist += 1.0;
            ++turnKeyPresses;
        } else if (event.type == KeyPress && event.xkey.keycode == deleteKey) {
            twist -= 1.0;
            ++turnKeyPresses;
        }
    }
}

// Held until the keyboard has repeated it; a player's finger on INSERT or DELETE.
bool X11Storm::holdTurnKey(unsigned long sym)
{
    XSync(display, False);
    readEvents();
    const int before = turnKeyPresses;
    key(sym, true);
    XFlush(display);
    bool repeated = awaitCondition(
        [&] {
            readEvents();
            return turnKeyPresses - before > repeatsPerHold;
        },
        repeatLimit);
    key(sym, false);
    ++holds;
    return repeated;
}

// The code that handles each kind of event is paged in at its first use, and Xlib reads
// the keyboard map at the first key, once: what the storm itself leaves behind is
// measured from after one event of each kind.
void X11Storm::beforeStorm()
{
    residentAtFirstFrame = residentKiB(program.pid);
    ASSERT_GT(residentAtFirstFrame, 0);
    move({windowSize / 2, windowSize / 2});
    for (KeySym sym : {XK_a, XK_Insert, XK_Delete}) {
        key(sym, true);
        key(sym, false);
    }
    button(1, true);
    button(1, false);
    XSync(display, False);
    readEvents();
    ASSERT_TRUE(awaitShowing(model, twist)) << "after one event of each kind";
    residentBefore = residentKiB(program.pid);
    events = 0;
    presses = 0;
    turnKeyPresses = 0;
    frames = 0;
}

// Turn-key holds spread evenly through the storm, two of INSERT to one of DELETE.
bool X11Storm::ownGesture()
{
    const int holdEvery = rules.events / (turnKeyHolds + 1);
    if (holds >= turnKeyHolds || events < (holds + 1) * holdEvery)
        return false;
    if (!holdTurnKey(holds % 3 == 2 ? XK_Delete : XK_Insert))
        ADD_FAILURE() << "the held key did not repeat " << repeatsPerHold << " times";
    return true;
}

void X11Storm::allSent()
{
    readEvents();
    stormFrames = frames;
}

void X11Storm::afterStorm()
{
    XSync(display, False);
    readEvents();
    // Xlib queues what arrives while a frame is swapped and keeps the queue's nodes
    // for reuse: a burst leaves its high-water mark behind, a few hundred KiB here.
    const long residentAfter = residentKiB(program.pid);
    if (plainAllocator) {
        EXPECT_LE(std::abs(residentAfter - residentBefore), memorySlackKiB)
            << "resident memory went from " << residentBefore << " to " << residentAfter << " KiB";
    }
    EXPECT_GE(frames, 1) << "no damage report: the frame count below would mean nothing";
    std::printf("storm on X11: %d turn-key presses (repeats included); %d frames drawn during "
                "the storm, %d in all; resident %ld KiB at the first frame, %ld KiB before the "
                "storm, %ld KiB after\n",
                turnKeyPresses, stormFrames, frames, residentAtFirstFrame, residentBefore,
                residentAfter);
    RecordProperty("turnKeyPresses", turnKeyPresses);
    RecordProperty("frames", frames);
    RecordProperty("residentAtFirstFrameKiB", std::to_string(residentAtFirstFrame));
    RecordProperty("residentBeforeKiB", std::to_string(residentBefore));
    RecordProperty("residentAfterKiB", std::to_string(residentAfter));
}
