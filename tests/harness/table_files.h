// The table files the tools and the tests read: a point table (little-endian float32 x,
// y, z per entry, as grid/data/knot.bin) and a list of presses (lines "x y", # starts a
// comment, as tests/data/solution.txt), the one reader of such lists; and the presses a
// tool is given on its command line.
#pragma once

#include <string>
#include <vector>

#include "design/press_model.h"

// Every float of the table file in order; empty when it cannot be read.
std::vector<float> readTable(const char* path);
// Every press of the file in order; empty when it cannot be read.
std::vector<Press> readPresses(const char* path);
// The presses of `count` command-line arguments, in order: each a press "X,Y" or a file
// of presses, whose presses come in its place. False, with the reason in `why`, when an
// argument is neither a press nor a readable list of at least one.
bool readPressArguments(char* const* args, int count, std::vector<Press>& presses,
                        std::string& why);
