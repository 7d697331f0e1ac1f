// The window as every desktop platform opens it, its first frame, the command line it
// ignores and the two ways it ends, played on the run the suite's platform_run.h names.
// gtest before Xlib, whose None macro it would trip over.
#include "platform_run.h"

#include "design/picture_model.h"
#include "tests/harness/projection.h"

namespace {

using TheWindow = PlatformRun;

::testing::AssertionResult atItsPlaceWithItsSize(const Geometry& where)
{
    if (where.x == windowX && where.y == windowY && where.width == windowWidth &&
        where.height == windowHeight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "placed at (" << where.x << ", " << where.y << "), "
                                         << where.width << " x " << where.height << " pixels";
}

TEST_F(TheWindow, OpensAtItsPlaceWithItsTitleAndSize)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(atItsPlaceWithItsSize(placement()));
    EXPECT_TRUE(awaitTitle(windowTitle));
}

TEST_F(TheWindow, EscapeEndsItWithStatusZeroAndNoOutput)
{
    ASSERT_TRUE(start());
    tapKey(XK_Escape);
    ASSERT_TRUE(awaitExit(program, exitLimit));
    EXPECT_FALSE(program.signalled);
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.outText, "");
    EXPECT_EQ(errorOutput(), "");
}

// Mesa told to offer OpenGL 1.0 only, which GLEW refuses: start-up fails with 575, which
// the shell sees as 63 (575 mod 256), without a word.
TEST_F(TheWindow, RefusedGlewEndsStartUpWithStatus63Silently)
{
    ASSERT_TRUE(launchProgram({}, {"MESA_GL_VERSION_OVERRIDE=1.0"}));
    ASSERT_TRUE(awaitExit(program, windowLimit));
    EXPECT_FALSE(program.signalled);
    EXPECT_EQ(program.status, 63);
    EXPECT_EQ(program.outText, "");
    EXPECT_EQ(errorOutput(), "");
}

// Whatever the command line holds, GLUT never sees it: the window opens as always,
// shows the shipped table and ends on ESCAPE, without a word.
class Arguments : public PlatformRun, public ::testing::WithParamInterface<CommandLine> {};

TEST_P(Arguments, AreIgnored)
{
    ASSERT_TRUE(start(GetParam().args));
    EXPECT_TRUE(atItsPlaceWithItsSize(placement()));
    const std::vector<float> table = shippedTable();
    EXPECT_TRUE(compareWithProjection(firstFrame, table.data(), gridPoints, 0.0).none());
    tapKey(XK_Escape);
    ASSERT_TRUE(awaitExit(program, exitLimit));
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, Arguments,
                         ::testing::Values(CommandLine{"Geometry", {"-geometry", "320x240+0+0"}},
                                           CommandLine{"OtherDisplay", {"-display", ":1234"}},
                                           CommandLine{"GlutOptions",
                                                       {"-iconic", "-gldebug", "-direct"}},
                                           CommandLine{"Junk", {"--help", "puzzle.dat", ""}}),
                         caseName<CommandLine>);

using Picture = PlatformRun;

TEST_F(Picture, FirstFrameIsTheGridAsWhitePointsOnRed)
{
    const std::vector<float> table = shippedTable();
    ASSERT_EQ(table.size(), std::size_t{knotEntries} * 3);
    ASSERT_TRUE(start());
    Mismatch m = compareWithProjection(firstFrame, table.data(), gridPoints, 0.0);
    EXPECT_EQ(m.darkCentres, 0) << "point centres that are not white: " << m.firstFaults;
    EXPECT_EQ(m.strayPixels, 0) << "pixels away from every point that are not pure red: "
                                << m.firstFaults;
    EXPECT_GT(m.redPixels, windowSize * windowSize / 4) << "the background should be mostly red";
}

// The fairness checks count pixels of a model of the picture: every point a 5 x 5 square
// about its centre pixel. The program's own first frame must be that picture, but for
// the few pixels where a point's centre lies within rounding of a pixel's edge.
TEST_F(Picture, FirstFrameIsTheModelsPicturePixelForPixelAlmost)
{
    constexpr int mostDiffering = 64;  // pixels of the 640,000
    const std::vector<float> table = shippedTable();
    ASSERT_EQ(table.size(), std::size_t{knotEntries} * 3);
    ASSERT_TRUE(start());
    const std::vector<int> cover =
        coverPicture(reinterpret_cast<const float(*)[3]>(table.data()), gridPoints);
    int differing = 0, white = 0;
    for (int y = 0; y < windowSize; ++y)
        for (int x = 0; x < windowSize; ++x) {
            const unsigned char* p = firstFrame.at(x, y);
            const bool lit = p[0] == 255 && p[1] == 255 && p[2] == 255;
            white += lit;
            differing += lit != (cover[y * pictureSide + x] != 0);
        }
    EXPECT_LE(differing, mostDiffering) << "of " << white << " white pixels";
    EXPECT_GT(white, windowSize * windowSize / 10);
}

}  // namespace
