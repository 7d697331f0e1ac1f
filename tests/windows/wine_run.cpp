// knotwerry.exe under Wine on a private Xvfb, in the shared prefix's virtual desktop.
#include "tests/windows/wine_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Wine's server lives on after the program that started it and would keep every pipe
// it inherited open: it is started apart, writing nowhere, and ended with the test.
void wineserver(const char* option)
{
    // The server is started with -p and its output goes to /dev/null, so it holds none of the
    // test's pipes. Only a failed start counts as a test failure; the -k and -w calls at teardown
    // are not checked.
    std::string command = std::string("wineserver ") + option + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && std::string(option) == "-p")
        ADD_FAILURE() << "cannot start wineserver";
}

}  // namespace

std::string windowsPath(const std::string& unixPath)
{
    // The Unix root is Wine's Z: drive, so "/tmp/w/run.bat" becomes "Z:\tmp\w\run.bat".
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

void WineRun::SetUp()
{
    // These are set before Xvfb and wineserver start, so every child launched later inherits the
    // prefix and the silenced debug output.
    setenv("WINEPREFIX", WINE_PREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    // No menu entries or icons for the machine's own desktop from what the tests install.
    setenv("WINEDLLOVERRIDES", "winemenubuilder.exe=d", 1);
    ASSERT_TRUE(startXServer(server)) << "cannot start Xvfb";
    wineserver("-p");
    statusFile = std::string(TEST_WORK_DIR) + "/status.txt";
    // The old file is removed so that windowsStatus reads -1 unless this test's batch file wrote a
    // status.
    std::remove(statusFile.c_str());
}

void WineRun::TearDown()
{
    // The program is ended first, then the server is killed, and -w waits until it has gone before
    // Xvfb stops under it.
    endChild(program);
    wineserver("-k");
    wineserver("-w");
    stopXServer(server);
}

bool WineRun::askWindows(const std::vector<std::string>& args, Facts& facts)
{
    Child run;
    std::vector<std::string> argv = {WINE, ASK_WINDOWS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!launch(run, server, argv))
        return false;
    // The budget is windowLimit plus exitLimit, 80 seconds. Output is parsed even after a timeout,
    // so facts may be partial, but the result is true only when ask_windows ended with status 0.
    bool ended = awaitExit(run, windowLimit + exitLimit);
    endChild(run);
    std::istringstream lines(run.outText);
    std::string line;
    while (std::getline(lines, line)) {
        // The Windows program ends its lines with CRLF, and getline leaves the CR behind.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t space = line.find(' ');
        // "origin 3 24" gives facts["origin"] = "3 24". A line with no space is skipped, and a
        // repeated name keeps its last value.
        if (space != std::string::npos)
            facts[line.substr(0, space)] = line.substr(space + 1);
    }
    return ended && run.status == 0;
}

bool WineRun::launchProgram(const std::vector<std::string>& args,
                            const std::vector<std::string>& env)
{
    std::vector<std::string> argv = {WINE, exe};
    argv.insert(argv.end(), args.begin(), args.end());
    return launchOnSoftwareGl(program, server, argv, env);
}

// GLUT shows the window as soon as it is made, and start-up fixes its frame and size
// before the first frame: Windows is asked where the client area is once that frame
// shows on the desktop.
::testing::AssertionResult WineRun::awaitWindowAndFirstFrame()
{
    desktop = awaitWindow(server.display, desktopTitle, windowLimit);
    if (desktop == None)
        return ::testing::AssertionFailure() << "no Wine desktop";
    Image whole;
    // The desktop grab is polled until a red pixel shows, which marks knotwerry's first frame.
    if (!awaitCondition([&] { return grabWindow(server.display, desktop, whole) && hasRed(whole); },
                        windowLimit))
        return ::testing::AssertionFailure() << "no frame on the desktop";
    // ask_windows gets its own wait in whole seconds, "60" here.
    if (!askWindows({"window", windowTitle, std::to_string(windowLimit.count())}, window))
        return ::testing::AssertionFailure() << "ask_windows saw no window: " << window["window"];
    // The two numbers must both parse, or the window's client position is unknown.
    if (!(std::istringstream(window["origin"]) >> originX >> originY))
        return ::testing::AssertionFailure() << "ask_windows gave no origin";
    return awaitFirstFrame();
}

bool WineRun::startThroughCmd(const std::vector<std::string>& env)
{
    const std::string batch = std::string(TEST_WORK_DIR) + "/run.bat";
    std::ofstream file(batch, std::ios::binary);
    // DISPLAY is cleared only inside the Windows environment, and the status cmd saw for the
    // program goes to statusFile.
    file << "@echo off\r\n"
         << "set DISPLAY=\r\n"
         << "\"" << windowsPath(exe) << "\"\r\n"
         << "echo %ERRORLEVEL%> \"" << windowsPath(statusFile) << "\"\r\n";
    file.close();
    // The stream is checked after close, so a failed write stops the launch.
    return file &&
           launchOnSoftwareGl(program, server, {WINE, "cmd", "/c", windowsPath(batch)}, env);
}

int WineRun::windowsStatus()
{
    std::ifstream file(statusFile);
    // This stays -1 when the file is missing or holds no number.
    int status = -1;
    file >> status;
    return status;
}

Geometry WineRun::placement()
{
    Geometry frame;
    // "frame" holds x and y and "client" holds width and height. A value that is absent leaves the
    // Geometry's defaults.
    std::istringstream(window["frame"]) >> frame.x >> frame.y;
    std::istringstream(window["client"]) >> frame.width >> frame.height;
    return frame;
}

Geometry WineRun::clientOnScreen()
{
    const Geometry on = windowGeometry(server.display, desktop);
    // The desktop's X position plus the origin Windows reported, at windowSize in both directions.
    return {on.x + originX, on.y + originY, windowSize, windowSize};
}

Geometry WineRun::roamingArea()
{
    return windowGeometry(server.display, desktop);
}

bool WineRun::grabClient(Image& image)
{
    Image whole;
    // The client square must lie wholly inside the grabbed desktop before rows are copied out of
    // it.
    if (!grabWindow(server.display, desktop, whole) || originX < 0 || originY < 0 ||
        originX + windowSize > whole.width || originY + windowSize > whole.height)
        return false;
    image.width = image.height = windowSize;
    image.rgb.resize(std::size_t(windowSize) * windowSize * 3);
    for (int y = 0; y < windowSize; ++y)
        std::copy_n(whole.at(originX, originY + y), std::size_t(windowSize) * 3,
                    &image.rgb[std::size_t(y) * windowSize * 3]);
    return true;
}

bool WineRun::readTitle(std::string& title)
{
    Facts facts;
    // The handle comes from awaitWindowAndFirstFrame; before that call it is empty and no title is
    // read.
    if (window["handle"].empty() || !askWindows({"title", window["handle"]}, facts) ||
        !facts.count("title"))
        return false;
    title = facts["title"];
    return true;
}

std::string WineRun::errorOutput()
{
    // "freeglut (ITS ARGUMENT): fgPlatformInitialize: ...", or "freeglut fgPlatform..."
    // when it has none.
    static const std::regex badDisplay(
        "freeglut (\\([^\r\n]*\\): )?fgPlatformInitialize: CreateDC failed, Screen size info "
        "may be incorrect\r\nThis is quite likely caused by a bad '-display' parameter\r\n");
    // Every occurrence is removed, whether or not it includes the parenthesised argument.
    return std::regex_replace(program.errText, badDisplay, "");
}

std::string WineRun::keepPicture(const Image& seen, const std::string& what)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised test names contain '/', which would otherwise split the file name into
    // folders.
    for (char& c : name)
        if (c == '/')
            c = '-';
    const std::string shot = std::string(TEST_WORK_DIR) + "/" + name + "-" + what + ".png";
    writePng(shot, seen);
    Image whole;
    if (grabWindow(server.display, desktop, whole))
        writePng(std::string(TEST_WORK_DIR) + "/" + name + "-desktop.png", whole);
    // This label is meant to be appended to a failure message.
    return "(" + what + ": " + shot + ") ";
}
