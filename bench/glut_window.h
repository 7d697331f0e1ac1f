// The window the bench programs open, as knotwerry's start-up opens its own: GLUT given
// one argument, double-buffered RGB with depth, of app/window.h's size and place. The floors keep
// these few calls of their own rather than call knotwerry's start-up, which would bring
// its frame, GLEW and grid with it. Defined here, in the header, so that every build of
// a floor (the Windows one too) has it by including it.
#pragma once

#include <GL/glut.h>

#include "app/window.h"

// glutInit with `name` as the only argument, then the window, titled `title`.
inline void openBenchWindow(char* name, const char* title)
{
    char* glutArgs[] = {name, nullptr};
    int glutArgCount = 1;
    glutInit(&glutArgCount, glutArgs);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(windowX, windowY);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(title);
}
