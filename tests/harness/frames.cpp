// Waiting on a window's frames, as the X server reports the damage they do.
#include "tests/harness/frames.h"

#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cmath>

bool watchFrames(FrameWatch& watch, Display* display, Window window)
{
    int eventBase, errorBase;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase))
        return false;
    // Clears the count and every other field, so reports are counted from this watch only.
    watch = FrameWatch{};
    watch.display = display;
    watch.window = window;
    // Damage events are numbered from the extension's event base, with XDamageNotify as the
    // offset.
    watch.damageEvent = eventBase + XDamageNotify;
    // Every swap puts the whole frame into the window: one report a frame.
    watch.damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    // The round trip makes the server create the Damage object before this returns, so a frame
    // drawn right after is already reported.
    XSync(display, False);
    return true;
}

void stopWatchingFrames(FrameWatch& watch)
{
    if (watch.damage) {
        XDamageDestroy(watch.display, watch.damage);
        XSync(watch.display, False);
    }
    watch.damage = 0;
}

void readFrameReports(FrameWatch& watch)
{
    // Every event queued on the connection is taken off here, not only damage reports; the others
    // are dropped.
    while (XPending(watch.display)) {
        XEvent event;
        XNextEvent(watch.display, &event);
        if (event.type == watch.damageEvent)
            ++watch.reports;
    }
}

bool awaitFrameReport(FrameWatch& watch, Clock::time_point deadline)
{
    const long before = watch.reports;
    for (;;) {
        readFrameReports(watch);
        if (watch.reports != before)
            return true;
        // The time left is recomputed on each turn, because a wake-up may bring events that are
        // not damage reports.
        const double left = Seconds(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        struct pollfd wait = {ConnectionNumber(watch.display), POLLIN, 0};
        // The timeout is rounded up to whole milliseconds, so 0.0004 s left waits 1 ms rather than
        // polling at once with 0.
        poll(&wait, 1, int(std::ceil(left * 1000)));
    }
}
