// Whether the knot is solved, by the hash of the drawn entries: four FNV-1a lanes side by
// side over the floats two at a time, so that a check costs a few hundredths of a
// millisecond a press.
#include "grid/solved.h"

#include <cstring>
#include <initializer_list>

#include "grid/point_grid.h"

namespace {

// The solved knot's hash, written with the puzzle by design/make_knot.
constexpr std::uint64_t solvedHash =
#include "grid/data/solved_hash.inc"
    ;

constexpr std::uint64_t fnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t fnvPrime = 0x100000001b3ull;

// Floats i and i + 1 of the table as one 64-bit word, their bits as they are: a press
// only ever negates, so a solved knot is the solved knot's bits exactly.
std::uint64_t pairBits(const float* table, long i)
{
    std::uint64_t bits;
    std::memcpy(&bits, table + i, sizeof bits);
    return bits;
}

}  // namespace

std::uint64_t tableHash(const float* table, int entries)
{
    const long floats = 3L * entries;
    // Four lanes, each its own chain of multiplications, so that they overlap.
    std::uint64_t a = fnvOffset, b = fnvOffset + 1, c = fnvOffset + 2, d = fnvOffset + 3;
    long i = 0;
    for (; i + 8 <= floats; i += 8) {
        a = (a ^ pairBits(table, i)) * fnvPrime;
        b = (b ^ pairBits(table, i + 2)) * fnvPrime;
        c = (c ^ pairBits(table, i + 4)) * fnvPrime;
        d = (d ^ pairBits(table, i + 6)) * fnvPrime;
    }
    // What is left over, fewer floats than a round of the lanes, goes into the first; a
    // lone last float is paired with 0.0.
    for (; i + 2 <= floats; i += 2)
        a = (a ^ pairBits(table, i)) * fnvPrime;
    if (i < floats) {
        const float last[2] = {table[i], 0.0f};
        a = (a ^ pairBits(last, 0)) * fnvPrime;
    }
    std::uint64_t hash = fnvOffset;
    for (std::uint64_t lane : {a, b, c, d})
        hash = (hash ^ lane) * fnvPrime;
    return hash;
}

int knotSolved()
{
    return tableHash(pointTable, drawnCount) == solvedHash ? 1 : 0;
}
