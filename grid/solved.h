// Whether the knot is solved: the drawn entries' hash against the solved knot's, which
// is built in beside the table. The hash tells a solved knot from any other without
// holding a point of it.
#pragma once

#include <cstdint>

// A hash of the bits of the first `entries` entries of a table of x, y, z floats.
std::uint64_t tableHash(const float* table, int entries);

// 1 when the grid's drawn entries are the solved knot's, 0 when not. Needs a usable grid.
int knotSolved();
