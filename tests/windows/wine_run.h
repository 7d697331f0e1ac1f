// knotwerry.exe under Wine, on a private Xvfb of its own, one per test, in the Wine
// virtual desktop of the prefix the tests share: the window as Windows sees it comes
// from ask_windows, its pixels from the desktop's X window.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/harness/program_run.h"

constexpr char desktopTitle[] = "Default - Wine desktop";

// Wine starts slowly, and more so on a loaded machine; every wait polls and ends as
// soon as it can.
constexpr auto windowLimit = std::chrono::seconds(60);
constexpr auto exitLimit = std::chrono::seconds(20);

// What ask_windows printed, one "name value" line each.
using Facts = std::map<std::string, std::string>;

// A Windows path on Wine's Z: drive, which is the Unix root.
std::string windowsPath(const std::string& unixPath);

class WineRun : public ProgramRun {
  protected:
    WineRun() : ProgramRun(windowLimit) {}
    void SetUp() override;
    void TearDown() override;

    // Starts `exe` (knotwerry.exe unless told) under Wine.
    bool launchProgram(const std::vector<std::string>& args,
                       const std::vector<std::string>& env) override;
    // Waits for knotwerry's first frame in the Wine desktop, and then for its window as
    // ask_windows sees it.
    ::testing::AssertionResult awaitWindowAndFirstFrame() override;
    // Runs ask_windows with these arguments to its end; false when it fails.
    bool askWindows(const std::vector<std::string>& args, Facts& facts);
    // Runs `exe` through a batch file under cmd /c, with DISPLAY taken out
    // of the Windows environment (freeglut would read it as its display's name). The
    // program's status as cmd sees it goes into `windowsStatus`.
    bool startThroughCmd(const std::vector<std::string>& env);
    int windowsStatus();

    // The frame's top-left and the client area's size, as Windows gives them.
    Geometry placement() override;
    // The client area where ask_windows placed it on the desktop, and the pointer
    // roams the desktop.
    Geometry clientOnScreen() override;
    Geometry roamingArea() override;
    bool grabClient(Image& image) override;
    // As Windows gives it, asked of the window ask_windows found.
    bool readTitle(std::string& title) override;
    // Less freeglut's complaint that it cannot open the display DISPLAY names: freeglut
    // reads DISPLAY, which Wine needs and hands on to Windows' environment, as its
    // display's name, and a player's Windows has none. Started without it (through cmd,
    // below), the program says nothing at all.
    std::string errorOutput() override;
    // A picture judged wrong, and the whole desktop beside it, as PNG files in the
    // tests' folder.
    std::string keepPicture(const Image& seen, const std::string& what) override;

    std::string exe = KNOTWERRY_EXE;  // the Windows program launchProgram starts
    Window desktop = None;
    Facts window;                  // ask_windows' facts about knotwerry's window
    int originX = 0, originY = 0;  // the client's top-left on the desktop
    std::string statusFile;
};

using ModelledWineRun = Modelled<WineRun>;
