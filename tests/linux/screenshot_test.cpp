// screenshot, as make run and make screenshots use it: it must end the program on ESCAPE and
// save the picture of the table after exactly the presses it was given, not after fewer
// of them, read back from the PNG it wrote.
#include <cstdio>
#include <string>
#include <vector>

#include "design/press_model.h"
#include "tests/harness/png.h"
#include "tests/harness/program_run.h"
#include "tests/harness/projection.h"
#include "tests/harness/table_files.h"

namespace {

constexpr auto screenshotLimit = std::chrono::seconds(100);  // screenshot's own waits end sooner

struct ScreenshotCase {
    const char* name;
    std::vector<Press> presses;
};

void PrintTo(const ScreenshotCase& c, std::ostream* out)
{
    *out << c.name;
}

// The shipped table after the presses, by the model.
std::vector<float> modelAfter(const std::vector<Press>& presses)
{
    std::vector<float> table = readTable(KNOT_TABLE_PATH);
    playPresses(reinterpret_cast<float(*)[3]>(table.data()), presses, knotSide);
    return table;
}

bool shows(const Image& picture, const std::vector<float>& table)
{
    return compareWithProjection(picture, table.data(), gridPoints, 0.0).none();
}

// The presses as the tools take them on their command line, X,Y each.
std::vector<std::string> pressArguments(const std::vector<Press>& presses)
{
    std::vector<std::string> args;
    for (Press p : presses)
        args.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    return args;
}

// Runs screenshot with these press arguments into TEST_WORK_DIR/screenshot-NAME.png and
// reads what it saved.
::testing::AssertionResult screenshotAfter(const std::vector<std::string>& presses,
                                           const std::string& name, Image& picture)
{
    const std::string out = std::string(TEST_WORK_DIR) + "/screenshot-" + name + ".png";
    std::remove(out.c_str());  // a picture left from an earlier run proves nothing
    std::vector<std::string> argv = {SCREENSHOT_PATH, out, KNOTWERRY_PATH};
    argv.insert(argv.end(), presses.begin(), presses.end());
    Child tool;
    if (!launch(tool, XServer{}, argv))  // it starts an X server of its own
        return ::testing::AssertionFailure() << "cannot start screenshot";
    const bool ended = awaitExit(tool, screenshotLimit);
    endChild(tool);
    if (!ended || tool.status != 0)
        return ::testing::AssertionFailure() << "screenshot failed: " << tool.outText << tool.errText;
    if (!readPng(out, picture) || picture.width != windowSize || picture.height != windowSize)
        return ::testing::AssertionFailure()
               << "no " << windowSize << " x " << windowSize << " picture in " << out;
    return ::testing::AssertionSuccess();
}

class Screenshot : public ::testing::TestWithParam<ScreenshotCase> {};

TEST_P(Screenshot, SavesThePictureAfterExactlyThosePressesAndEndsTheProgram)
{
    const ScreenshotCase& c = GetParam();
    ASSERT_EQ(readTable(KNOT_TABLE_PATH).size(), std::size_t{knotEntries} * 3);
    Image picture;
    ASSERT_TRUE(screenshotAfter(pressArguments(c.presses), c.name, picture));
    const Mismatch m =
        compareWithProjection(picture, modelAfter(c.presses).data(), gridPoints, 0.0);
    EXPECT_TRUE(m.none()) << m.darkCentres << " dark centres, " << m.strayPixels
                          << " stray pixels: " << m.firstFaults;
    // The picture tells the presses apart: it is neither the first frame nor the picture
    // before the last press.
    if (!c.presses.empty()) {
        EXPECT_FALSE(shows(picture, modelAfter({}))) << "the first frame";
        const std::vector<Press> fewer(c.presses.begin(), c.presses.end() - 1);
        EXPECT_FALSE(shows(picture, modelAfter(fewer))) << "the picture before the last press";
    }
}

// make screenshots' solved knot, the presses given as it gives them, by the solution's
// file: the solution's picture, held to the designed knot rather than to the model of a
// press.
TEST(ScreenshotOfTheSolution, SavesTheDesignedKnot)
{
    ASSERT_FALSE(readPresses(SOLUTION_PATH).empty());
    Image picture;
    ASSERT_TRUE(screenshotAfter({SOLUTION_PATH}, "solved", picture));
    static float knot[knotEntries][3];
    designKnot(knot);
    const std::vector<float> solved(&knot[0][0], &knot[0][0] + knotEntries * 3);
    EXPECT_TRUE(shows(picture, solved));
    EXPECT_FALSE(shows(picture, modelAfter({}))) << "the first frame";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Screenshot,
    ::testing::Values(ScreenshotCase{"FirstFrame", {}},
                      // The overview's press, then one in the bottom margin.
                      ScreenshotCase{"TwoPresses", {{401, 37}, {8, 790}}},
                      // The right margin's column 0, then a press on the diagonal.
                      ScreenshotCase{"MarginAndDiagonal", {{790, 100}, {300, 300}}}),
    [](const ::testing::TestParamInfo<ScreenshotCase>& row) { return std::string(row.param.name); });

}  // namespace
