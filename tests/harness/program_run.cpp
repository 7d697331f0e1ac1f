// What the end-to-end tests on Linux and under Wine share.
#include "tests/harness/program_run.h"

#include <X11/extensions/XTest.h>

#include "tests/harness/projection.h"
#include "tests/harness/table_files.h"

bool launchOnSoftwareGl(Child& program, const XServer& server, const std::vector<std::string>& argv,
                        const std::vector<std::string>& env)
{
    // The software renderer comes first and the caller's additions after it.
    std::vector<std::string> settings = {"LIBGL_ALWAYS_SOFTWARE=1"};
    settings.insert(settings.end(), env.begin(), env.end());
    return launch(program, server, argv, settings);
}

std::vector<float> shippedTable()
{
    return readTable(KNOT_TABLE_PATH);
}

bool wouldShow(const std::vector<float>& table, const Image& now)
{
    // This is true when the picture differs from the table's projection, i.e. when the press's
    // effect would be visible.
    return !compareWithProjection(now, table.data(), gridPoints, 0.0).none();
}

::testing::AssertionResult ProgramRun::start(const std::vector<std::string>& args,
                                             const std::vector<std::string>& env)
{
    if (!launchProgram(args, env))
        return ::testing::AssertionFailure() << "cannot start the program";
    return awaitWindowAndFirstFrame();
}

void ProgramRun::movePointer(int x, int y)
{
    const Geometry client = clientOnScreen();
    // Client pixels are offset by the client area's place on the screen. With the client at (100,
    // 50), pixel (10, 20) becomes (110, 70). The sync delivers the motion before any button or key
    // that follows.
    XTestFakeMotionEvent(server.display, DefaultScreen(server.display), client.x + x, client.y + y,
                         CurrentTime);
    XSync(server.display, False);
}

void ProgramRun::pressAt(int x, int y, unsigned button)
{
    movePointer(x, y);
    // The button goes down at the position just moved to.
    XTestFakeButtonEvent(server.display, button, True, CurrentTime);
    XSync(server.display, False);
}

void ProgramRun::release(unsigned button)
{
    releaseButton(server.display, button);
}

void ProgramRun::click(Press press)
{
    pressAt(press.x, press.y, 1);
    release(1);
}

void ProgramRun::holdKey(unsigned long keysym)
{
    // Keys go to the window under the pointer, so the pointer is put at the client area's centre
    // first.
    movePointer(windowSize / 2, windowSize / 2);
    pressKey(server.display, keysym);
}

void ProgramRun::letGoKey(unsigned long keysym)
{
    releaseKey(server.display, keysym);
}

void ProgramRun::tapKey(unsigned long keysym)
{
    holdKey(keysym);
    letGoKey(keysym);
}

std::string ProgramRun::errorOutput()
{
    return program.errText;
}

std::string ProgramRun::keepPicture(const Image&, const std::string&)
{
    // By default nothing is kept and nothing is added to the failure.
    return "";
}

::testing::AssertionResult ProgramRun::awaitFirstFrame()
{
    // The first frame counts as come once a grab succeeds and shows red.
    if (!awaitCondition([&] { return grabClient(firstFrame) && hasRed(firstFrame); }, pictureLimit))
        return ::testing::AssertionFailure() << "no first frame";
    if (firstFrame.width != windowSize || firstFrame.height != windowSize)
        return ::testing::AssertionFailure()
               << "the client area is " << firstFrame.width << " x " << firstFrame.height;
    // The grid keeps clear of the right and bottom edges, so a frame drawn to the whole
    // client area is pure red there.
    int column = 0, row = 0;
    // This counts the pixels that are not pure red along the last column (windowSize - 1, i) and
    // the last row (i, windowSize - 1). With windowSize 512, i runs from 0 to 511 along each.
    for (int i = 0; i < windowSize; ++i) {
        const unsigned char* right = firstFrame.at(windowSize - 1, i);
        const unsigned char* bottom = firstFrame.at(i, windowSize - 1);
        column += !(right[0] == 255 && right[1] == 0 && right[2] == 0);
        row += !(bottom[0] == 255 && bottom[1] == 0 && bottom[2] == 0);
    }
    if (column == 0 && row == 0)
        return ::testing::AssertionSuccess();
    // Whatever keepPicture returns is put ahead of the failure message.
    const std::string kept = keepPicture(firstFrame, "first-frame");
    const unsigned char* corner = firstFrame.at(windowSize - 1, windowSize - 1);
    return ::testing::AssertionFailure()
           << kept << "the first frame is not drawn to the edges: " << column
           << " pixels of the last "
           << "column and " << row << " of the last row are not red; the last corner is "
           << int(corner[0]) << "," << int(corner[1]) << "," << int(corner[2]);
}

::testing::AssertionResult ProgramRun::awaitShowing(const std::vector<float>& table, double twist)
{
    return awaitShowing(table, twist, pictureLimit);
}

::testing::AssertionResult ProgramRun::awaitShowing(const std::vector<float>& table, double twist,
                                                    Seconds limit)
{
    Image seen;
    Mismatch last;
    bool shown = awaitCondition(
        [&] {
            if (!grabClient(seen))
                return false;
            // last holds the latest comparison for the failure message. If no grab ever succeeds,
            // it stays at zero counts.
            last = compareWithProjection(seen, table.data(), gridPoints, twist);
            return last.none();
        },
        limit);
    if (shown)
        return ::testing::AssertionSuccess();
    const std::string kept = keepPicture(seen, "seen");
    return ::testing::AssertionFailure()
           << kept << "the window never showed the table at twist " << twist << ": "
           << last.darkCentres << " dark centres, " << last.strayPixels << " stray pixels; "
           << last.firstFaults;
}

bool ProgramRun::backAtFirstFrame()
{
    Image seen;
    // The byte vectors must be equal, so a picture of another size never matches.
    return awaitCondition([&] { return grabClient(seen) && seen.rgb == firstFrame.rgb; },
                          pictureLimit);
}

::testing::AssertionResult ProgramRun::awaitTitle(const std::string& title)
{
    std::string seen;
    bool read = false;
    // read records whether the latest attempt got a title, so the failure can tell an unreadable
    // title from a different one.
    if (awaitCondition([&] { return (read = readTitle(seen)) && seen == title; }, pictureLimit))
        return ::testing::AssertionSuccess();
    if (!read)
        return ::testing::AssertionFailure() << "the window's title cannot be read";
    return ::testing::AssertionFailure()
           << "the window is titled \"" << seen << "\", not \"" << title << "\"";
}

// gtest prints a parameter row through this, by the row's name.
void PrintTo(const ButtonCase& c, std::ostream* out)
{
    *out << c.name;
}

// A command line is printed as its argument list.
void PrintTo(const CommandLine& line, std::ostream* out)
{
    *out << ::testing::PrintToString(line.args);
}
