// What only X11 has of the window: the hints a window manager reads, and no display to
// open it on.
// gtest before Xlib, whose None macro it would trip over.
#include "tests/linux/knotwerry_run.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

using TheWindow = KnotwerryRun;

TEST_F(TheWindow, AsksForAFixedSizeAndOnlyATitleBar)
{
    ASSERT_TRUE(start());
    XSizeHints size;
    long supplied;
    ASSERT_TRUE(XGetWMNormalHints(server.display, window, &size, &supplied));
    long wanted = USPosition | USSize | PMinSize | PMaxSize;
    EXPECT_EQ(size.flags & wanted, wanted);
    EXPECT_EQ(size.min_width, windowSize);
    EXPECT_EQ(size.min_height, windowSize);
    EXPECT_EQ(size.max_width, windowSize);
    EXPECT_EQ(size.max_height, windowSize);
    // flags: functions and decorations; functions: move only; decorations: border and title.
    EXPECT_EQ(windowProperty(server.display, window, "_MOTIF_WM_HINTS"),
              (std::vector<long>{3, 4, 0xA, 0, 0}));
}

// Without an X server there is no window to open: GLUT says so and the program ends
// with a failure status of its own, at once, without a crash or a core.
struct NoServer {
    const char* name;
    std::string display;  // "DISPLAY" alone takes it out of the environment
};

void PrintTo(const NoServer& c, std::ostream* out)
{
    *out << c.display;
}

// The display a row names as ":free" is one that no server has, chosen at run time and
// held by a lock file of the test's own, as X servers lock their displays: a server
// started meanwhile leaves it alone.
constexpr char freeDisplay[] = "DISPLAY=:free";

class WithoutADisplay : public KnotwerryRun, public ::testing::WithParamInterface<NoServer> {
  protected:
    // ":N" for a display with neither a server's socket nor a lock, now locked by us;
    // "" when none of the numbers tried is free.
    std::string lockFreeDisplay()
    {
        for (int number = 4095; number > 1000; --number) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (access(socket.c_str(), F_OK) == 0)
                continue;
            int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (fd < 0)
                continue;
            char pid[16];
            int length = std::snprintf(pid, sizeof pid, "%10d\n", int(getpid()));
            bool written = write(fd, pid, std::size_t(length)) == length;
            close(fd);
            // A server may have made its socket just before we took the lock.
            if (!written || access(socket.c_str(), F_OK) == 0) {
                unlink(lock.c_str());
                continue;
            }
            lockPath = lock;
            return ":" + std::to_string(number);
        }
        return "";
    }
    void TearDown() override
    {
        if (!lockPath.empty())
            unlink(lockPath.c_str());
        KnotwerryRun::TearDown();
    }

    std::string lockPath;
};

TEST_P(WithoutADisplay, EndsAtOnceWithGlutsMessageAndAFailure)
{
    std::string display = GetParam().display;
    if (display == freeDisplay) {
        std::string number = lockFreeDisplay();
        ASSERT_NE(number, "") << "no free display number to try";
        display = "DISPLAY=" + number;
    }
    ASSERT_TRUE(launchProgram({}, {display}));
    ASSERT_TRUE(awaitExit(program, exitLimit))
        << "still running after " << exitLimit.count() << " s";
    EXPECT_FALSE(program.signalled) << "ended by a signal";
    EXPECT_NE(program.status, 0);
    EXPECT_NE(program.status, 63) << "GLUT should end it before start-up can fail";
    EXPECT_NE(program.errText.find("failed to open display"), std::string::npos) << program.errText;
    EXPECT_EQ(program.outText, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutADisplay,
                         ::testing::Values(NoServer{"Unset", "DISPLAY"},
                                           NoServer{"Empty", "DISPLAY="},
                                           NoServer{"NoServerThere", freeDisplay}),
                         caseName<NoServer>);

}  // namespace
