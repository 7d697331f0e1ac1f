// The program in a web page, built with Emscripten: main, a window frame that a page
// does not have, the word that the knot is solved (the page shows it under the
// picture), the end on ESCAPE, and the few places where Emscripten's GLUT and GLEW
// differ from freeglut and GLEW on the desktop.
//
// The end is emscripten_force_exit: it marks the program ended, so that no later frame
// is drawn, tells the page the status (Module.onExit) and throws to leave the callback.
// Emscripten catches that throw quietly around the callbacks it runs itself
// (callUserCallback), and refuses to run any after the end; but its GLUT calls the
// program straight from its page listeners, where the throw would reach the page as an
// uncaught error. So adaptGlut(), run before glutInit registers those listeners, puts
// each of them inside callUserCallback. It also hands DELETE to the keyboard callback
// as 127, as freeglut on X11 does, where Emscripten's GLUT hands it to the special-key
// callback as 111. And it leaves the browser what a page is expected to leave it:
// - keys: GLUT cancels the default action of every key it hands on, so that F5, Tab,
//   Space or the arrows would do nothing on the page. The program takes INSERT, DELETE
//   and ESCAPE alone; every other key still reaches it, and asks for a redraw, as on
//   the desktop, but keeps what the browser does with it.
// - the wheel: X reports a wheel notch as a button press, and the desktop program flips
//   a cross for it, but a trackpad's scroll is dozens of small wheel events, which would
//   leave the puzzle changed or not by their count. On the page the wheel scrolls.
// - the pointer: a press picks the canvas pixel under it, one canvas pixel a device
//   pixel (the page sizes the canvas so). GLUT takes the mouse event's position, which
//   browsers give in whole CSS pixels, two or three device pixels apart on a dense
//   screen; the pointer event just before it carries the fractions, where the browser
//   gives them. The page aims with the same reckoning (Module.canvasPixel).
// - touch: Emscripten's GLUT turns a finger into a button press where it lands. On the
//   page a finger aims first and presses when lifted, so GLUT gets no touches; the page
//   presses through Module.pressAt, as a button press at that canvas pixel would, and
//   asks for a frame again through Module.redraw.
// And before the first frame the GL emulation does only what that frame needs: it
// enables no WebGL extension and makes no index list for quads, each of which it gets
// when it first reads it. The page has made the WebGL context meanwhile (page.js).
#include "platform/platform.h"

#include <GL/glew.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

[[noreturn]] void endWith(int status)
{
    emscripten_force_exit(status);
}

// Tells the page how many presses solved the knot, or 0 when a press has undone it.
EM_JS(void, saySolved, (int presses), {
    if (Module['solved'])
        Module['solved'](presses);
});

// The browser's key codes: 46 is DELETE (127 for freeglut), 45 INSERT, 27 ESCAPE.
EM_JS(void, adaptGlut, (), {
    var specialKey = GLUT.getSpecialKey, asciiKey = GLUT.getASCIIKey;
    GLUT.getSpecialKey = function(keyCode) { return keyCode == 46 ? null : specialKey(keyCode); };
    GLUT.getASCIIKey = function(event) { return event['keyCode'] == 46 ? 127 : asciiKey(event); };

    var keydown = GLUT.onKeydown;
    GLUT.onKeydown = function(event) {
        if ([45, 46, 27].indexOf(event['keyCode']) < 0)
            event.preventDefault = function() {};
        keydown(event);
    };

    GLUT.onMouseWheel = function() {};

    // The canvas pixel under a point of the view, CSS pixels. The page shows a canvas
    // pixel on each device pixel. A real pointer sits on a device pixel's corner, which
    // CSS pixels at a ratio of 1.5 or 3 only come near.
    Module['canvasPixel'] = function(clientX, clientY) {
        var box = Module['canvas'].getBoundingClientRect(), ratio = window.devicePixelRatio;
        return [Math.floor((clientX - box.left) * ratio + 1 / 64),
                Math.floor((clientY - box.top) * ratio + 1 / 64)];
    };
    var pointer = null;
    window.addEventListener('pointerdown', function(event) { pointer = event; }, true);
    Browser.calculateMouseEvent = function(event) {
        var at = event;
        if (event.type == 'mousedown' && pointer && pointer.button == event.button &&
            Math.abs(pointer.clientX - event.clientX) < 1 &&
            Math.abs(pointer.clientY - event.clientY) < 1)
            at = pointer;
        var pixel = Module['canvasPixel'](at.clientX, at.clientY);
        Browser.mouseX = pixel[0];
        Browser.mouseY = pixel[1];
    };

    GLUT.touchHandler = function() {};
    // The frame again, for the page's magnifier, which copies frames only while it shows.
    Module['redraw'] = function() { _glutPostRedisplay(); };
    // A left press and its release at canvas pixel (x, y), as GLUT hands a button's.
    Module['pressAt'] = function(x, y) {
        callUserCallback(function() {
            if (!GLUT.mouseFunc)
                return;
            Browser.mouseX = x;
            Browser.mouseY = y;
            getWasmTableEntry(GLUT.mouseFunc)(0, 0, x, y);
            getWasmTableEntry(GLUT.mouseFunc)(0, 1, x, y);
        });
    };

    // The emulation's index list for GL_QUADS, 2 MB made and uploaded with the context:
    // the program draws no quads, so it is made when the emulation first reads it.
    var makeTempBuffers = GL.generateTempBuffers;
    GL.generateTempBuffers = function(quads, context) {
        makeTempBuffers(false, context);
        if (!quads)
            return;
        Object.defineProperty(context, 'tempQuadIndexBuffer', {configurable: true, get: function() {
            var made = {GLctx: context.GLctx};
            makeTempBuffers(true, made);
            Object.defineProperty(context, 'tempQuadIndexBuffer',
                                  {value: made.tempQuadIndexBuffer, writable: true});
            return made.tempQuadIndexBuffer;
        }});
    };

    // The two extensions the GL emulation looks up itself, to name them in
    // glGetString(GL_EXTENSIONS) and to take compressed textures, neither of which the
    // program asks for: each is looked up, and so enabled, when the emulation first
    // reads it, not with the context (the link leaves out enabling every extension).
    Browser.moduleContextCreatedCallbacks.push(function() {
        var context = GL.currentContext;
        [['compressionExt', 'WEBGL_compressed_texture_s3tc'],
         ['anisotropicExt', 'EXT_texture_filter_anisotropic']].forEach(function(wanted) {
            Object.defineProperty(context, wanted[0], {configurable: true, get: function() {
                var extension = context.GLctx.getExtension(wanted[1]);
                Object.defineProperty(context, wanted[0], {value: extension, writable: true});
                return extension;
            }});
        });
    });

    ['onKeydown', 'onKeyup', 'onMousemove', 'onMouseButtonDown', 'onMouseButtonUp'].forEach(
        function(name) {
            var handler = GLUT[name];
            GLUT[name] = function(event) { callUserCallback(function() { handler(event); }); };
        });
});

}  // namespace

// Emscripten's glewInit accepts anything, even a page that gave no WebGL context; this
// one refuses then, as GLEW does on the desktop without a GL context, so that start-up
// ends with its failure status instead of failing in the first GL call.
extern "C" GLenum glewInit()
{
    return emscripten_webgl_get_current_context() != 0 ? GLEW_OK : GLEW_ERROR_NO_GL_VERSION;
}

// A canvas in a page has no frame to fix: its size is the window's, set by GLUT.
void fixWindowFrame(const char*, int, int, int, int) {}

void showSolved(int presses)
{
    saySolved(presses);
}

void quitNow()
{
    endWith(0);
}

int main()
{
    adaptGlut();
    // GLUT gets our name alone, as on the desktop. run() returns only when start-up
    // failed: otherwise GLUT's main loop hands the page back to the browser, and the
    // program lives on in its callbacks until ESCAPE.
    char name[] = "knotwerry";
    endWith(run(name));
}
