// make_knot DIR: writes the puzzle that the program is built with into DIR (grid/data):
// knot.bin, the knot as shipped, scrambled, as little-endian float32 x, y, z per entry;
// and solved_hash.inc, the hash of the solved knot's drawn entries, by which the program
// knows a solved knot without holding it.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/knot_design.h"
#include "grid/solved.h"

namespace {

constexpr int bytesPerEntry = 12;  // three float32 values

// Byte order is fixed here rather than taken from the host, so the file is the same everywhere.
void putLittleEndian(float value, unsigned char* out)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFu);
}

bool writeFile(const std::string& path, const void* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "make_knot: cannot open %s for writing\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "make_knot: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_knot DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    const std::unique_ptr<float[][3]> table = std::make_unique<float[][3]>(knotEntries);

    designPuzzle(table.get());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(knotEntries) * bytesPerEntry);
    for (int e = 0; e < knotEntries; ++e) {
        for (int c = 0; c < 3; ++c)
            putLittleEndian(table[e][c],
                            &bytes[static_cast<std::size_t>(e) * bytesPerEntry + 4 * c]);
    }
    if (!writeFile(dir + "/knot.bin", bytes.data(), bytes.size()))
        return 1;

    designKnot(table.get());
    char hash[64];
    const int length = std::snprintf(hash, sizeof hash, "0x%016" PRIx64 "ull\n",
                                     tableHash(&table[0][0], knotSide * knotSide));
    return writeFile(dir + "/solved_hash.inc", hash, std::size_t(length)) ? 0 : 1;
}
