// xdrive: a private Xvfb, a child program on it, its window found, read and played.
#include "tests/harness/xdrive.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Bounds the wait for Xvfb to write its display number to the -displayfd pipe.
constexpr auto serverStartLimit = std::chrono::seconds(20);

// A window that vanishes while we look at it (the program ended, or its manager
// let it go) is no reason to end the driver, as Xlib's default handler would.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Relies on launch making the descriptor non-blocking: the loop stops at EAGAIN (read returns -1)
// or at end of file. Only end of file closes it and sets -1, which turns later calls into no-ops.
void drain(int& fd, std::string& text)
{
    if (fd < 0)
        return;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(got));
    if (got == 0) {
        close(fd);
        fd = -1;
    }
}

bool hasTitle(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    // XFetchName can succeed yet leave name null when the window has no WM_NAME, so both are
    // checked before comparing.
    bool same = XFetchName(display, window, &name) && name && title == name;
    if (name)
        XFree(name);
    return same;
}

// Depth-first search in stacking order that returns the first match. A window that vanishes
// mid-search fails XQueryTree and counts as not found.
Window findTitled(Display* display, Window top, const std::string& title)
{
    if (hasTitle(display, top, title))
        return top;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, top, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i)
        found = findTitled(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

// Counts the mask's trailing zero bits: 0xff0000 gives 16, and a zero mask gives 0.
int maskShift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

bool startXServer(XServer& server)
{
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        close(ready[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // When exec fails the child exits and the pipe's last writer is gone. The parent's read
        // then returns 0 and it gives up at once rather than at the deadline.
        _exit(127);
    }
    // The parent must drop its own write end, or a dead Xvfb would never produce end of file on
    // the pipe.
    close(ready[1]);
    server.pid = pid;
    // Xvfb writes its display number once it takes connections.
    std::string number;
    auto deadline = Clock::now() + serverStartLimit;
    // Reads one byte at a time until a newline. The 100 ms poll timeout lets the deadline be
    // checked even while nothing arrives.
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        struct pollfd wait = {ready[0], POLLIN, 0};
        if (poll(&wait, 1, 100) > 0) {
            char c;
            if (read(ready[0], &c, 1) != 1)
                break;
            number += c;
        }
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        stopXServer(server);
        return false;
    }
    server.name = ":" + number.substr(0, number.find('\n'));
    // The handler is process-wide and is installed before any request, so a vanished window only
    // makes the call fail.
    XSetErrorHandler(ignoreXError);
    server.display = XOpenDisplay(server.name.c_str());
    if (!server.display) {
        stopXServer(server);
        return false;
    }
    return true;
}

void stopXServer(XServer& server)
{
    if (server.display)
        XCloseDisplay(server.display);
    server.display = nullptr;
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        // Blocks until Xvfb has exited and is reaped, so no zombie is left and the display number
        // is free again.
        waitpid(server.pid, nullptr, 0);
    }
    server.pid = 0;
}

bool launch(Child& child, const XServer& server, const std::vector<std::string>& argv,
            const std::vector<std::string>& env)
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return false;
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        setpgid(0, 0);  // its own group, so that ending it ends what it started too
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        // DISPLAY is set first so that an `env` entry "DISPLAY=…" or a bare "DISPLAY" can still
        // override or remove it. putenv keeps the pointer, which stays valid because the child
        // execs straight after.
        setenv("DISPLAY", server.name.c_str(), 1);
        for (const std::string& setting : env)
            if (setting.find('=') == std::string::npos)
                unsetenv(setting.c_str());
            else
                putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so argv[0] must be a path.
        execv(args[0], args.data());
        _exit(127);
    }
    // Both sides set the group, so it exists before endChild's kill(-pid) whichever process runs
    // first.
    setpgid(pid, pid);
    close(out[1]);
    close(err[1]);
    // Non-blocking, so drain returns when the pipe is momentarily empty instead of waiting for the
    // child.
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    // Starting from a fresh Child clears the text and status of any earlier run.
    child = Child{};
    child.pid = pid;
    child.out = out[0];
    child.err = err[0];
    return true;
}

bool awaitExit(Child& child, Seconds limit)
{
    bool ended = awaitCondition(
        [&] {
            // Draining on every poll keeps the child from blocking on a full pipe before it can
            // exit.
            drain(child.out, child.outText);
            drain(child.err, child.errText);
            if (child.pid <= 0)
                return true;
            int status;
            if (waitpid(child.pid, &status, WNOHANG) != child.pid)
                return false;
            child.pid = 0;
            child.signalled = WIFSIGNALED(status);
            // An exit with code 3 gives status 3 and signalled false. A death by signal gives
            // status -1 and signalled true.
            child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        },
        limit);
    // A final drain keeps whatever was written just before the exit, or up to the timeout.
    drain(child.out, child.outText);
    drain(child.err, child.errText);
    return ended;
}

void endChild(Child& child)
{
    if (child.pid > 0) {
        // The negative pid signals the whole process group made in launch, so programs the child
        // started die too.
        kill(-child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
        child.pid = 0;
    }
    drain(child.out, child.outText);
    drain(child.err, child.errText);
    for (int* fd : {&child.out, &child.err})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

Window awaitWindow(Display* display, const std::string& title, Seconds limit)
{
    Window found = None;
    awaitCondition(
        [&] {
            found = findTitled(display, DefaultRootWindow(display), title);
            XWindowAttributes attributes;
            // The wait ends early only once the window is both found and viewable.
            return found != None && XGetWindowAttributes(display, found, &attributes) &&
                   attributes.map_state == IsViewable;
        },
        limit);
    return found;
}

std::vector<long> windowProperty(Display* display, Window window, const char* name)
{
    Atom property = XInternAtom(display, name, False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // Reads up to 1024 items. Xlib hands 32-bit items out as longs, so copying `count` longs is
    // correct on 64-bit hosts.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* longs = reinterpret_cast<long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

std::string windowString(Display* display, Window window, const char* name)
{
    Atom property = XInternAtom(display, name, False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string bytes;
    // The type and format checks keep out properties of any other type, which yield no usable
    // bytes.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, XA_STRING, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_STRING && format == 8)
        bytes.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return bytes;
}

Geometry windowGeometry(Display* display, Window window)
{
    Geometry geometry;
    XWindowAttributes attributes;
    // A window that cannot be queried gives an all-zero geometry.
    if (!XGetWindowAttributes(display, window, &attributes))
        return geometry;
    Window child;
    // Translating the origin (0, 0) to the root gives the client area's screen position, whatever
    // its parent windows are.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x,
                          &geometry.y, &child);
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    return geometry;
}

bool grabWindow(Display* display, Window window, Image& image)
{
    XWindowAttributes attributes;
    // XGetImage fails on an unmapped window, so viewability is checked first.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* shot = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                             unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!shot)
        return false;
    image.width = shot->width;
    image.height = shot->height;
    // Row-major, 3 bytes per pixel.
    image.rgb.resize(std::size_t(shot->width) * std::size_t(shot->height) * 3);
    int shifts[3] = {maskShift(shot->red_mask), maskShift(shot->green_mask),
                     maskShift(shot->blue_mask)};
    unsigned long masks[3] = {shot->red_mask, shot->green_mask, shot->blue_mask};
    unsigned char* to = image.rgb.data();
    for (int y = 0; y < shot->height; ++y)
        for (int x = 0; x < shot->width; ++x) {
            unsigned long pixel = XGetPixel(shot, x, y);
            for (int c = 0; c < 3; ++c) {
                // Scales each channel to 0..255 from its mask. For a 5-bit mask 0x1f, top is 31,
                // so v = 31 gives 255 and v = 16 gives 131. With the 24-bit masks top is 255 and
                // values pass unchanged.
                unsigned long v = (pixel & masks[c]) >> shifts[c];
                unsigned long top = masks[c] >> shifts[c];
                *to++ = static_cast<unsigned char>(top ? v * 255 / top : 0);
            }
        }
    XDestroyImage(shot);
    return true;
}

bool awaitPicture(Display* display, Window window, Image& image, Seconds limit,
                  bool (*ready)(const Image&))
{
    return awaitCondition([&] { return grabWindow(display, window, image) && ready(image); },
                          limit);
}

bool hasRed(const Image& image)
{
    // Steps by whole pixels; i + 2 < size keeps a partial trailing pixel out.
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        if (image.rgb[i] == 255 && image.rgb[i + 1] == 0 && image.rgb[i + 2] == 0)
            return true;
    return false;
}

void tapKeyOver(Display* display, Window window, unsigned long keysym)
{
    Geometry where = windowGeometry(display, window);
    // Coordinates are relative to the client area, so this is its centre.
    movePointerTo(display, window, where.width / 2, where.height / 2);
    pressKey(display, keysym);
    releaseKey(display, keysym);
}

void movePointerTo(Display* display, Window window, int x, int y)
{
    Geometry where = windowGeometry(display, window);
    // Window-relative coordinates are turned into root coordinates. XSync waits until the server
    // has taken the event before returning.
    XTestFakeMotionEvent(display, DefaultScreen(display), where.x + x, where.y + y, CurrentTime);
    XSync(display, False);
}

void pressButtonAt(Display* display, Window window, int x, int y, unsigned button)
{
    movePointerTo(display, window, x, y);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void releaseButton(Display* display, unsigned button)
{
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void pressKey(Display* display, unsigned long keysym)
{
    // The keysym is mapped to the server's keycode, since XTest sends keycodes.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), True, CurrentTime);
    XSync(display, False);
}

void releaseKey(Display* display, unsigned long keysym)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), False, CurrentTime);
    XSync(display, False);
}
