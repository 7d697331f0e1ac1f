// What the end-to-end tests on Linux and under Wine share: the fixture of one run of the
// program, its start on software GL, the waits for its first frame, a picture and a
// title, real input at client pixels, the model it is played against, and the rows of
// the cases every desktop suite plays (tests/shared/). Each suite's run says how the
// program starts, where its client area is and how it is read.
// gtest before Xlib, whose None macro it would trip over.
#pragma once

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/window.h"
#include "design/knot_design.h"
#include "design/press_model.h"
#include "tests/harness/xdrive.h"

static_assert(windowWidth == windowHeight, "the tests read a square client area");
constexpr int windowSize = windowWidth;          // the client area, pixels a side
constexpr int gridPoints = knotSide * knotSide;  // the entries drawn

// Starts a program (argv[0] is its path) on the server with Mesa's software renderer and
// these additions to the environment (launch's "NAME=value" and bare "NAME"); false when
// it cannot be started.
bool launchOnSoftwareGl(Child& program, const XServer& server, const std::vector<std::string>& argv,
                        const std::vector<std::string>& env);

// The table the program ships with, x, y, z per entry; empty when it cannot be read.
std::vector<float> shippedTable();

// Whether a picture differs from `table`'s at no twist: a press whose model picture is
// the one on screen would not show.
bool wouldShow(const std::vector<float>& table, const Image& now);

// The program as a player meets it: one run on a private X server of its own. The
// suites say how it starts, where its client area is and how that is read; input is
// real X events at the client area's pixels.
class ProgramRun : public ::testing::Test {
  protected:
    explicit ProgramRun(Seconds limit) : pictureLimit(limit) {}

    // Starts the program with these arguments and additions to the environment, and
    // returns at once; false when it cannot be started.
    virtual bool launchProgram(const std::vector<std::string>& args,
                               const std::vector<std::string>& env) = 0;
    // Waits for the program's window and its first frame, which comes after all of
    // start-up.
    virtual ::testing::AssertionResult awaitWindowAndFirstFrame() = 0;
    // Both: the program started as a player starts it.
    ::testing::AssertionResult start(const std::vector<std::string>& args = {},
                                     const std::vector<std::string>& env = {});

    // Where the program put its window, as the platform places it (the client area on
    // X11 without a window manager, the frame on Windows), and the client area's size.
    virtual Geometry placement() = 0;
    // The client area on the X server's screen, where input is sent, and where on the
    // screen a player's pointer may roam.
    virtual Geometry clientOnScreen() = 0;
    virtual Geometry roamingArea() = 0;
    // The client area's pixels, windowSize a side; false while they cannot be read.
    virtual bool grabClient(Image& image) = 0;
    // The window's title as the platform reads it; false when it cannot be read.
    virtual bool readTitle(std::string& title) = 0;
    // What the program wrote to its standard error, less what only the suite's own
    // set-up makes it say.
    virtual std::string errorOutput();
    // Keeps a picture the test judged wrong beside the test's output, when the suite
    // has a place for it; `what` names it. What to add to the failure, if anything.
    virtual std::string keepPicture(const Image& seen, const std::string& what);

    // Real input, as a player gives it: the pointer moved to client pixel (x, y), which
    // may lie outside the client area; a button pressed there (X buttons: 1 left,
    // 2 middle, 3 right, 4 and 5 the wheel) and let go; a key held down and let go, or
    // tapped, with the pointer over the client area.
    void movePointer(int x, int y);
    void pressAt(int x, int y, unsigned button);
    void release(unsigned button);
    void click(Press press);  // the left button, pressed and let go
    void holdKey(unsigned long keysym);
    void letGoKey(unsigned long keysym);
    void tapKey(unsigned long keysym);

    // Polls until the client area shows a frame, the first, into firstFrame. It must be
    // drawn to the client area's last column and row, which are the clear colour.
    ::testing::AssertionResult awaitFirstFrame();
    // Polls the client area until it shows `table` (x, y, z per entry, the grid's
    // entries drawn) turned by `twist` degrees, or `limit` (pictureLimit unless told)
    // passes.
    ::testing::AssertionResult awaitShowing(const std::vector<float>& table, double twist);
    ::testing::AssertionResult awaitShowing(const std::vector<float>& table, double twist,
                                            Seconds limit);
    // Polls until the client area shows exactly the first frame again, pixel for pixel.
    bool backAtFirstFrame();
    // Polls until the window's title is exactly `title`.
    ::testing::AssertionResult awaitTitle(const std::string& title);

    const Seconds pictureLimit;  // how long a picture may take to come
    XServer server;
    Child program;
    Image firstFrame;
};

// A run played against the test's own model of the program's table, which starts as the
// shipped table; SetUp starts the program as a player does.
template <class Run> class Modelled : public Run {
  protected:
    void SetUp() override
    {
        Run::SetUp();
        if (this->HasFatalFailure())
            return;
        model = shippedTable();
        ASSERT_EQ(model.size(), std::size_t{knotEntries} * 3);
        ASSERT_TRUE(this->start());
    }

    // The model of the program's table after a press.
    void pressInModel(Press press)
    {
        playPresses(reinterpret_cast<float(*)[3]>(model.data()), {press}, knotSide);
    }

    std::vector<float> model;
};

// A mouse button and where it is pressed, in client pixels.
struct ButtonCase {
    const char* name;
    unsigned button;  // X button: 1 left, 2 middle, 3 right, 4 and 5 the wheel
    Press press;
};
void PrintTo(const ButtonCase& c, std::ostream* out);

// A command line the program is started with.
struct CommandLine {
    const char* name;
    std::vector<std::string> args;
};
void PrintTo(const CommandLine& line, std::ostream* out);

// Names a row of a table of cases after its own name.
template <class Row> std::string caseName(const ::testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}
