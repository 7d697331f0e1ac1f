// What only Windows has of knotwerry.exe's window: its class, its style and its frame
// as Windows sees them, and the status cmd sees it end with.
// gtest before Xlib, whose None macro it would trip over.
#include "tests/windows/wine_run.h"

#include <X11/keysym.h>

#include <sstream>

namespace {

constexpr unsigned long sysMenu = 0x00080000, thickFrame = 0x00040000, caption = 0x00C00000;
// What freeglut gives a top-level window: WS_OVERLAPPEDWINDOW, WS_CLIPSIBLINGS,
// WS_CLIPCHILDREN and, once shown, WS_VISIBLE.
constexpr unsigned long glutStyle = 0x00CF0000 | 0x04000000 | 0x02000000 | 0x10000000;

std::vector<long> numbers(const std::string& text)
{
    std::istringstream fields(text);
    std::vector<long> values;
    long v;
    while (fields >> v)
        values.push_back(v);
    return values;
}

using TheWindow = WineRun;

// Only the system menu and the sizing border are gone; every other bit of GLUT's
// style is still set, the caption among them.
TEST_F(TheWindow, HasGlutsClassAndStyleWithoutSystemMenuOrSizingBorder)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(window["class"], "FREEGLUT");
    const unsigned long style = std::stoul(window["style"], nullptr, 16);
    EXPECT_EQ(style & sysMenu, 0u) << window["style"];
    EXPECT_EQ(style & thickFrame, 0u) << window["style"];
    EXPECT_EQ(style & caption, caption) << window["style"];
    EXPECT_EQ(style, glutStyle & ~(sysMenu | thickFrame)) << window["style"];
}

// The frame (at its place: tests/shared/) holds the client area, below a caption.
TEST_F(TheWindow, FrameHoldsTheClientAreaBelowACaption)
{
    ASSERT_TRUE(start());
    const std::vector<long> frame = numbers(window["frame"]);
    ASSERT_EQ(frame.size(), 4u) << window["frame"];
    EXPECT_GE(originX, frame[0]);
    EXPECT_GT(originY, frame[1]) << "no caption above the client area";
    EXPECT_LE(originX + windowSize, frame[2]);
    EXPECT_LE(originY + windowSize, frame[3]);
}

// The two ends every desktop suite plays (tests/shared/window_cases.cpp) again, on
// purpose, as cmd sees them: Windows' own status, and with no DISPLAY in the program's
// environment, as a player's Windows has none.
using Ending = WineRun;

// Through cmd, with freeglut given no display name to complain about: ESCAPE's status is
// 0 and the program says nothing on the way.
TEST_F(Ending, EscapeThroughCmdGivesStatusZeroSilently)
{
    ASSERT_TRUE(startThroughCmd({}));
    ASSERT_TRUE(awaitWindowAndFirstFrame());
    tapKey(XK_Escape);
    ASSERT_TRUE(awaitExit(program, exitLimit));
    EXPECT_EQ(windowsStatus(), 0);
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.outText, "");
    EXPECT_EQ(program.errText, "");
}

// Mesa told to offer OpenGL 1.0 only, which GLEW refuses: start-up fails with 575 as
// cmd sees it (63 for the shell, which keeps the low 8 bits), without a word and before
// any frame is drawn.
TEST_F(Ending, RefusedGlewEndsStartUpWith575SilentlyBeforeAnyFrame)
{
    ASSERT_TRUE(startThroughCmd({"MESA_GL_VERSION_OVERRIDE=1.0"}));
    int redFrames = 0;
    bool ended = awaitCondition(
        [&] {
            if (desktop == None)
                desktop = awaitWindow(server.display, desktopTitle, Seconds(0));
            Image seen;
            if (desktop != None && grabWindow(server.display, desktop, seen) && hasRed(seen))
                ++redFrames;
            return awaitExit(program, Seconds(0));
        },
        windowLimit);
    ASSERT_TRUE(ended) << "still running";
    EXPECT_EQ(windowsStatus(), 575);
    EXPECT_EQ(redFrames, 0) << "a frame was drawn";
    EXPECT_EQ(program.outText, "");
    EXPECT_EQ(program.errText, "");
}

}  // namespace
