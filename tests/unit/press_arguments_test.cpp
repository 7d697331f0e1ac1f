// The presses a tool is given on its command line, as make screenshots and the figures'
// tests give them: presses X,Y and files of presses, read in order by the one reader of
// press lists; and what it refuses, saying which argument.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/table_files.h"

namespace {

// The presses as "X,Y" words; "refused" when the reader refuses them.
std::string text(const std::vector<Press>& presses)
{
    std::string words;
    for (Press p : presses)
        words += (words.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return words;
}

// A file of the tests' own, holding `text`; its path.
std::string listFile(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

std::string read(std::vector<std::string> args, std::string& why)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::vector<Press> presses = {{-1, -1}};  // whatever was there goes
    if (!readPressArguments(argv.data(), int(argv.size()), presses, why))
        return "refused";
    return text(presses);
}

TEST(PressArguments, GiveEachPressAndEachFilesPressesInOrder)
{
    const std::string list = listFile("two.txt", "# two presses\n3 4\n\n5 6\n");
    std::string why;
    EXPECT_EQ(read({"1,2", list, "7,8", list}, why), "1,2 3,4 5,6 7,8 3,4 5,6");
    EXPECT_EQ(read({}, why), "");
    const std::vector<Press> solution = readPresses(SOLUTION_PATH);
    ASSERT_FALSE(solution.empty());
    EXPECT_EQ(read({SOLUTION_PATH}, why), text(solution));
}

// A list with a line that is no press, or with no press at all, is refused whole.
TEST(PressArguments, RefuseWhatIsNeitherAPressNorAListOfPresses)
{
    const std::string spoilt = listFile("spoilt.txt", "3 4\n5,6\n");
    const std::string empty = listFile("empty.txt", "# nothing yet\n");
    for (const std::string& bad : {std::string("1,2,"), std::string("1,x"), std::string("1 2"),
                                   spoilt, empty, ::testing::TempDir() + "missing.txt"}) {
        std::string why;
        EXPECT_EQ(read({"1,2", bad}, why), "refused") << bad;
        EXPECT_NE(why.find(bad), std::string::npos) << why;
    }
}

}  // namespace
