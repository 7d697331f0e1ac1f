// Reads the point table and the lists of presses.
#include "tests/harness/table_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// Each 4-byte group is read as a little-endian uint32 and its bits are taken as a float, so the
// result is the same whatever the host's byte order. A trailing 1 to 3 bytes are dropped: 14 bytes
// give 3 floats. A file that cannot be opened gives no bytes, so an empty vector.
std::vector<float> readTable(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<float> values(bytes.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const unsigned char* b = &bytes[4 * i];
        std::uint32_t bits = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                             std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
        // memcpy moves the bits into the float as they are, where a pointer cast would break the
        // aliasing rules.
        std::memcpy(&values[i], &bits, sizeof bits);
    }
    return values;
}

std::vector<Press> readPresses(const char* path)
{
    std::ifstream file(path);
    std::vector<Press> presses;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Press press{};
        // Extra fields after "x y" are ignored. A file with only comments also returns empty, the
        // same as an unreadable one.
        if (!(fields >> press.x >> press.y))
            return {};  // a line that is not a press spoils the whole list
        presses.push_back(press);
    }
    return presses;
}

bool readPressArguments(char* const* args, int count, std::vector<Press>& presses, std::string& why)
{
    presses.clear();
    for (int i = 0; i < count; ++i) {
        Press press{};
        char after = 0;
        // The trailing %c makes a match of exactly 2 mean nothing follows the Y. So "3,4" is a
        // press, while "3,4x" scans 3 and is tried as a file name instead.
        if (std::sscanf(args[i], "%d,%d%c", &press.x, &press.y, &after) == 2) {
            presses.push_back(press);
            continue;
        }
        const std::vector<Press> listed = readPresses(args[i]);
        // An empty list is refused whether the file is missing, malformed or holds only comments.
        if (listed.empty()) {
            why = std::string(args[i]) + " is neither a press X,Y nor a readable list of presses";
            return false;
        }
        presses.insert(presses.end(), listed.begin(), listed.end());
    }
    return true;
}
