// Input: ESCAPE quits at once, INSERT and DELETE turn the picture, a press flips a cross
// and says so when it leaves the knot solved; everything else only asks for a redraw.
#include "input/input.h"

#include <GL/glut.h>

#include "grid/point_grid.h"
#include "grid/solved.h"
#include "platform/platform.h"
#include "view/view.h"

namespace {

constexpr unsigned char escapeKey = 27;
constexpr unsigned char deleteKey = 127;
constexpr double turnStep = 1.0;  // degrees per key event, repeats included

int presses = 0;          // button presses since start-up, the wheel's too
bool saidSolved = false;  // the knot is said to be solved now

// After each press: says so when it leaves the knot solved, and takes it back at the
// next press, which leaves it unsolved.
void judgePress()
{
    ++presses;
    const bool solved = knotSolved() != 0;
    if (solved || saidSolved)
        showSolved(solved ? presses : 0);
    saidSolved = solved;
}

}  // namespace

void keyboard(unsigned char key, int, int)
{
    if (key == escapeKey)
        quitNow();  // at once: no last frame, no clean-up
    if (key == deleteKey)
        view.twist -= turnStep;
    glutPostRedisplay();
}

void special(int key, int, int)
{
    if (key == GLUT_KEY_INSERT)
        view.twist += turnStep;
    glutPostRedisplay();
}

// Any button, wheel notches included (freeglut reports those as presses of buttons 3
// and 4); releases do nothing.
void mouse(int, int state, int x, int y)
{
    if (state != GLUT_DOWN)
        return;
    flipCross(x, y);
    judgePress();
    glutPostRedisplay();
}
