// Knotwerry: a puzzle of white points on red in one fixed 800 x 800 window.
//
// grid/ owns the built-in table of points and the grid drawn from it, view/ draws a
// frame and sets the projection, input/ turns keys and button presses into changes
// and redraw requests, and app/ starts it all: GLUT and the window, GLEW, the grid,
// the callbacks, then GLUT's main loop, which never returns. Start reading run().
//
// main() is not here: each platform has its own entry, beside its window frame and its
// exit, and it calls run(): main() in platform/x11.cpp and platform/web.cpp, WinMain()
// in platform/win32.cpp.
#include <GL/glew.h>
#include <GL/glut.h>

#include "app/window.h"
#include "grid/point_grid.h"
#include "input/input.h"
#include "platform/platform.h"
#include "view/view.h"

namespace {

constexpr int startFailed = 575;  // the shell sees 575 % 256 = 63

}  // namespace

int run(char* glutArgument)
{
    char* glutArgs[] = {glutArgument, nullptr};
    int glutArgCount = 1;
    glutInit(&glutArgCount, glutArgs);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(windowX, windowY);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(windowTitle);
    fixWindowFrame(windowTitle, windowX, windowY, windowWidth, windowHeight);

    if (glewInit() != GLEW_OK)
        return startFailed;
    if (!initPointGrid())
        return startFailed;
    glEnable(GL_DEPTH_TEST);

    glutDisplayFunc(display);
    glutSpecialFunc(special);
    glutKeyboardFunc(keyboard);
    glutMouseFunc(mouse);
    glutReshapeFunc(reshape);

    glutReshapeWindow(windowWidth, windowHeight);
    glutMainLoop();
    return 0;
}
