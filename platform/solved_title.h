// The desktop window's title once the knot is solved, alike on X11 and Windows.
#pragma once

#include <cstddef>
#include <cstdio>

// "TITLE — Solved in 12 presses." (UTF-8; "1 press." for one) into `out`.
template <std::size_t size> void solvedTitle(char (&out)[size], const char* title, int presses)
{
    std::snprintf(out, size, "%s \xE2\x80\x94 Solved in %d %s.", title, presses,
                  presses == 1 ? "press" : "presses");
}
