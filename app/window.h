// The window the program opens: where, how large and under what title. Start-up asks
// GLUT for it; the tests, the figures and the benchmarks hold the program to it.
#pragma once

constexpr int windowX = 100, windowY = 200;           // screen pixels, top-left
constexpr int windowWidth = 800, windowHeight = 800;  // client area, pixels
constexpr char windowTitle[] = "Tavrosk: Knotwerry";
