// The real knotwerry binary on a private Xvfb of its own, one per test.
#include "tests/linux/knotwerry_run.h"

#include <X11/Xutil.h>

void KnotwerryRun::SetUp()
{
    ASSERT_TRUE(startXServer(server)) << "cannot start Xvfb";
}

void KnotwerryRun::TearDown()
{
    endChild(program);
    stopXServer(server);
    // In a sanitized build a report ends the program; say so rather than only that
    // the picture never came.
    for (const char* report : {"Sanitizer", "runtime error:"})
        EXPECT_EQ(program.errText.find(report), std::string::npos) << program.errText;
}

bool KnotwerryRun::launchProgram(const std::vector<std::string>& args,
                                 const std::vector<std::string>& env)
{
    std::vector<std::string> argv = {KNOTWERRY_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return launchOnSoftwareGl(program, server, argv, env);
}

::testing::AssertionResult KnotwerryRun::awaitWindowAndFirstFrame()
{
    window = awaitWindow(server.display, windowTitle, windowLimit);
    if (window == None)
        return ::testing::AssertionFailure() << "no window titled " << windowTitle;
    return awaitFirstFrame();
}

Geometry KnotwerryRun::placement()
{
    return windowGeometry(server.display, window);
}

Geometry KnotwerryRun::clientOnScreen()
{
    return windowGeometry(server.display, window);
}

Geometry KnotwerryRun::roamingArea()
{
    const int screen = DefaultScreen(server.display);
    return {0, 0, DisplayWidth(server.display, screen), DisplayHeight(server.display, screen)};
}

bool KnotwerryRun::grabClient(Image& image)
{
    return grabWindow(server.display, window, image);
}

// As a window manager reads it: _NET_WM_NAME in UTF-8 where the program set it, and
// WM_NAME otherwise, in whatever encoding it was written.
bool KnotwerryRun::readTitle(std::string& title)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(server.display, window, XInternAtom(server.display, "_NET_WM_NAME", False),
                       0, 1024, False, XInternAtom(server.display, "UTF8_STRING", False), &type,
                       &format, &count, &after, &data);
    if (data && format == 8) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return true;
    }
    if (data)
        XFree(data);
    XTextProperty name;
    if (!XGetWMName(server.display, window, &name))
        return false;
    char** list = nullptr;
    int items = 0;
    const bool read = Xutf8TextPropertyToTextList(server.display, &name, &list, &items) == Success &&
                      items >= 1;
    if (read)
        title = list[0];
    if (list)
        XFreeStringList(list);
    XFree(name.value);
    return read;
}
