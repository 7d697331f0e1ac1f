// Knowing the knot solved: the built-in table after the solution is solved and after
// any other presses is not, and the hash behind it tells every single change apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "grid/point_grid.h"
#include "grid/solved.h"
#include "tests/harness/table_files.h"

namespace {

// Presses after the solution, and whether the knot is then solved.
struct AfterSolution {
    const char* name;
    std::vector<Press> more;
    int solved;
};

void PrintTo(const AfterSolution& c, std::ostream* out)
{
    *out << c.name;
}

class Solved : public ::testing::TestWithParam<AfterSolution> {};

TEST_P(Solved, ByTheSolutionAndNothingElse)
{
    ASSERT_EQ(initPointGrid(), 1);
    ASSERT_EQ(knotSolved(), 0) << "the puzzle starts solved";
    const std::vector<Press> solution = readPresses(SOLUTION_PATH);
    ASSERT_FALSE(solution.empty());
    for (Press p : solution)
        flipCross(p.x, p.y);
    for (Press p : GetParam().more)
        flipCross(p.x, p.y);
    EXPECT_EQ(knotSolved(), GetParam().solved);
    // Back to the puzzle as it starts, for the next case.
    for (Press p : GetParam().more)
        flipCross(p.x, p.y);
    for (Press p : solution)
        flipCross(p.x, p.y);
    EXPECT_EQ(knotSolved(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Solved,
    ::testing::Values(AfterSolution{"TheSolutionAlone", {}, 1},
                      AfterSolution{"OneMorePress", {{100, 100}}, 0},
                      AfterSolution{"OneMorePressUndone", {{100, 100}, {101, 102}}, 1},
                      // The first press of the solution again, a point lower: a near miss.
                      AfterSolution{"ANearMiss", {{579, 201}, {579, 205}}, 0},
                      AfterSolution{"OnTheDiagonal", {{300, 300}}, 0},
                      AfterSolution{"InTheRightMargin", {{790, 100}}, 0},
                      // Reaches only the spare entries past the grid, which are not drawn.
                      AfterSolution{"InTheBottomRightCorner", {{799, 799}}, 0}),
    [](const ::testing::TestParamInfo<AfterSolution>& row) { return std::string(row.param.name); });

// Tables of 1 to 7 entries: every float's sign and every bit of its value count, the
// last ones (past a whole round of the hash's lanes) too, and a zero's sign as well.
TEST(TableHash, EveryFloatCounts)
{
    for (int entries = 1; entries <= 7; ++entries) {
        std::vector<float> table(3 * entries);
        for (int i = 0; i < 3 * entries; ++i)
            table[i] = i % 4 == 0 ? 0.0f : 0.25f * float(i + 1);
        const std::uint64_t hash = tableHash(table.data(), entries);
        for (int i = 0; i < 3 * entries; ++i) {
            std::vector<float> changed = table;
            changed[i] = -changed[i];
            EXPECT_NE(tableHash(changed.data(), entries), hash) << entries << " entries, float " << i;
            changed = table;
            changed[i] = std::nextafter(changed[i], 1.0e9f);
            EXPECT_NE(tableHash(changed.data(), entries), hash) << entries << " entries, float " << i;
        }
    }
}

// Swapping two floats is a change too: the hash is of the order, not of a set.
TEST(TableHash, TellsTheOrderOfTheFloats)
{
    float table[2][3] = {{1, 2, 3}, {4, 5, 6}};
    float swapped[2][3] = {{4, 5, 6}, {1, 2, 3}};
    EXPECT_NE(tableHash(&table[0][0], 2), tableHash(&swapped[0][0], 2));
}

}  // namespace
