// The page around the program: its size on any screen, its messages, and the aim, which
// shows the picture around the pointer or finger enlarged and lets a finger aim before
// it presses. Runs before knotwerry.js, which takes up Module.
'use strict';
var canvas = document.getElementById('canvas');
var statusLine = document.getElementById('status');
var failure = document.getElementById('failure');

// --- the program, started as soon as the page is read ------------------------------
// What the program waits for before its first frame starts here, side by side, before
// knotwerry.js has even run: the .wasm is compiled while it arrives, and the picture's
// WebGL context is made meanwhile, with the attributes GLUT asks for (an RGB, double-
// buffered window with depth: no alpha, stencil or antialiasing), so that GLUT's
// getContext returns this one. Browsers load the .wasm only from a web server: opened
// as a file, the page runs nothing (see the end).
var served = location.protocol !== 'file:';
var program = served && compileProgram();
if (served)
  canvas.getContext('webgl', { antialias: false, alpha: false, depth: true, stencil: false });

function compileProgram() {
  var fetchProgram = function () { return fetch('knotwerry.wasm', { credentials: 'same-origin' }); };
  return WebAssembly.compileStreaming(fetchProgram()).catch(function () {
    // A host that sends it as some other type than application/wasm: from its bytes.
    return fetchProgram().then(function (response) {
      if (!response.ok)
        throw new Error(response.statusText);
      return response.arrayBuffer();
    }).then(function (bytes) { return WebAssembly.compile(bytes); });
  });
}

// A press on the picture is a press: no context menu.
canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

// One canvas pixel a device pixel, at any ratio and whenever it changes (a window
// moved to another screen, the page zoomed). The side is rounded up to the 1/64 CSS
// pixel that browsers lay out in, so that it never falls short of 800 device pixels.
function cssPixels(devicePixels) {
  return Math.ceil(devicePixels / (window.devicePixelRatio || 1) * 64) / 64 + 'px';
}
function fitRatio() {
  var ratio = window.devicePixelRatio || 1;
  document.documentElement.style.setProperty('--side', cssPixels(800));
  matchMedia('(resolution: ' + ratio + 'dppx)').addEventListener('change', fitRatio,
                                                                  { once: true });
  fitLens();
}

// --- the aim ---------------------------------------------------------------------------
// The box beside the picture shows REGION x REGION canvas pixels around the aimed one,
// each as a square of whole device pixels, with the cell a press there picks (4 x 4
// canvas pixels: slice x / 4, point y / 4) outlined in black. It draws from a copy of
// the frame, taken as the frame is drawn (Module.postMainLoop, in the same task): the
// program's WebGL canvas keeps no picture once the browser has shown it
// (preserveDrawingBuffer is off), and the aim moves between frames. Only frames drawn
// while the box shows an aim are copied (Chromium copies on the GPU, but Firefox
// waits for the frame to be drawn to copy it); when an aim starts and the frame on
// screen has no copy, the program is asked for the frame again.
var REGION = 48;        // canvas pixels a side
var GAIN = 0.25;        // a finger moves the aim a quarter as far as it moves
var CANCEL_BEYOND = 48; // CSS pixels beyond the picture where a lifted finger presses nothing
var lens = document.getElementById('lens');
var lensBody = document.getElementById('lens-body');
var magnifier = document.getElementById('magnifier');
var aimLine = document.getElementById('aim');
var hint = document.getElementById('hint');
// Made when the box first has something to show: a 2D context is a context on the GPU
// too, and making it while the page loads holds up the picture's first frame.
var lensContext = null;
var copy = null;          // the last frame copied, a 2D canvas
var copied = false;       // the copy is of the frame on screen
var aim = null;           // {x, y}: the aimed canvas pixel, fractions kept for a finger
var touch = null;         // the finger aiming: {id, x, y (CSS pixels, where it is), off}
var mouseAt = null;       // the mouse's last place over the picture, CSS pixels
var pictureLost = false;

// Each at most three lines of the box on a phone (#hint keeps room for three).
var HINTS = {
  idle: 'Point at the picture, or touch it, to see here where a press would land.',
  mouse: 'A press of any button picks the outlined cell.',
  touch: 'Move the finger to move the aim, lift it to press. Slide it well off the' +
         ' picture to cancel.',
  off: 'Lifting here presses nothing. Slide back to aim again from here.',
  pressed: 'Pressed. Touch the picture to aim again.',
  cancelled: 'Cancelled: nothing was pressed.'
};

// The magnifier's side: REGION canvas pixels of a whole number of device pixels each,
// as wide as the box allows.
function fitLens() {
  var ratio = window.devicePixelRatio || 1;
  var width = lens.getBoundingClientRect().width;
  var scale = Math.max(1, Math.floor(width * ratio / REGION));
  if (magnifier.width !== REGION * scale) {
    magnifier.width = magnifier.height = REGION * scale;
  }
  magnifier.style.setProperty('--lens', cssPixels(REGION * scale));
  drawLens();
}
new ResizeObserver(fitLens).observe(lens);

function drawLens() {
  var side = magnifier.width, scale = side / REGION;
  var shows = aim && copied && !pictureLost;
  if (!lensContext && !shows)
    return;  // nothing drawn yet, nothing to clear
  lensContext = lensContext || magnifier.getContext('2d');
  lensContext.clearRect(0, 0, side, side);
  if (!shows)
    return;
  var x = Math.floor(aim.x), y = Math.floor(aim.y);
  var left = x - REGION / 2, top = y - REGION / 2;
  var from = [Math.max(0, left), Math.max(0, top)];
  var to = [Math.min(copy.width, left + REGION), Math.min(copy.height, top + REGION)];
  lensContext.imageSmoothingEnabled = false;
  lensContext.drawImage(copy, from[0], from[1], to[0] - from[0], to[1] - from[1],
                        (from[0] - left) * scale, (from[1] - top) * scale,
                        (to[0] - from[0]) * scale, (to[1] - from[1]) * scale);
  // The cell's outline, as thick as a third of a canvas pixel, on the cell's edges.
  var line = 2 * Math.max(1, Math.round(scale / 6));
  var cellLeft = (x - x % 4 - left) * scale - line / 2, cellTop = (y - y % 4 - top) * scale - line / 2;
  var cell = 4 * scale + line;
  lensContext.fillStyle = '#000';
  lensContext.fillRect(cellLeft, cellTop, cell, line);
  lensContext.fillRect(cellLeft, cellTop + cell - line, cell, line);
  lensContext.fillRect(cellLeft, cellTop, line, cell);
  lensContext.fillRect(cellLeft + cell - line, cellTop, line, cell);
}

function showAim(say) {
  var cell = aim && 'slice ' + (Math.floor(aim.x) >> 2) + ', point ' + (Math.floor(aim.y) >> 2);
  if (touch && touch.off) {
    aimLine.textContent = 'Lift to cancel (' + cell + ')';
    hint.textContent = HINTS.off;
  } else if (aim && !pictureLost) {
    aimLine.textContent = cell;
    hint.textContent = HINTS[say];
  } else {
    aimLine.textContent = '';
    hint.textContent = HINTS[say];
  }
  drawLens();
}

// Each frame, as it is drawn: the copy the box draws from, while it shows an aim.
function frameDrawn() {
  copied = false;
  if (!aim || pictureLost)
    return;
  if (!copy) {
    copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
  }
  copy.getContext('2d').drawImage(canvas, 0, 0);
  copied = true;
  drawLens();
}
// An aim has started: the frame on screen, again if it has no copy.
function needFrame() {
  if (!copied && Module.redraw)
    Module.redraw();
}

// The mouse (or a pen) aims wherever it is over the picture, and presses at once.
function aimMouse() {
  if (touch || !mouseAt || !Module.canvasPixel)
    return;
  var pixel = Module.canvasPixel(mouseAt[0], mouseAt[1]);
  var over = pixel[0] >= 0 && pixel[1] >= 0 && pixel[0] < canvas.width && pixel[1] < canvas.height;
  aim = over ? { x: pixel[0], y: pixel[1] } : null;
  showAim(over ? 'mouse' : 'idle');
  if (aim)
    needFrame();
}
function mouseMoved(event) {
  if (event.pointerType === 'touch')
    return;
  mouseAt = [event.clientX, event.clientY];
  aimMouse();
}
canvas.addEventListener('pointermove', mouseMoved);
canvas.addEventListener('pointerdown', mouseMoved);
canvas.addEventListener('pointerleave', function (event) {
  if (event.pointerType === 'touch' || touch)
    return;
  mouseAt = null;
  aim = null;
  showAim('idle');
});
window.addEventListener('scroll', aimMouse, { passive: true });

// A finger aims: it starts at the canvas pixel it lands on (or the picture's nearest
// edge) and moves the aim a quarter as far as it moves. Lifting it presses there;
// lifting it far off the picture, a second finger or the browser taking the touch
// presses nothing.
var board = document.getElementById('board');

function beyondPicture(x, y) {
  var box = canvas.getBoundingClientRect();
  return x < box.left - CANCEL_BEYOND || x > box.right + CANCEL_BEYOND ||
         y < box.top - CANCEL_BEYOND || y > box.bottom + CANCEL_BEYOND;
}
function clampToPicture(value, side) {
  return Math.min(Math.max(value, 0), side - 1 / 256);
}

// The box in its place when it is wholly in view and clear of the finger; otherwise
// floating at the top or bottom of the view, whichever is farther from the finger.
function placeLens() {
  var view = window.visualViewport || { offsetLeft: 0, offsetTop: 0, width: innerWidth,
                                        height: innerHeight, scale: 1 };
  var margin = 8;
  var home = lens.getBoundingClientRect();
  var clear = !touch || touch.y < home.top - margin || touch.y > home.bottom + margin ||
              touch.x < home.left - margin || touch.x > home.right + margin;
  var inView = home.top >= view.offsetTop && home.left >= view.offsetLeft &&
               home.bottom <= view.offsetTop + view.height &&
               home.right <= view.offsetLeft + view.width;
  if (!touch || (clear && inView)) {
    lensBody.classList.remove('floating');
    lens.style.removeProperty('height');
    return;
  }
  if (!lensBody.classList.contains('floating')) {
    lens.style.setProperty('height', home.height + 'px');
    lensBody.classList.add('floating');
  }
  var shrink = 1 / view.scale;
  var height = lensBody.getBoundingClientRect().height;
  var atTop = touch.y > view.offsetTop + view.height / 2;
  var left = view.offsetLeft + margin * shrink;
  var top = atTop ? view.offsetTop + margin * shrink
                  : view.offsetTop + view.height - height - margin * shrink;
  lensBody.style.setProperty('transform', 'scale(' + shrink + ')');
  // The magnifier's corner on a device pixel's, so that its pixels stay whole.
  var ratio = window.devicePixelRatio || 1, body = lensBody.getBoundingClientRect();
  var inner = magnifier.getBoundingClientRect();
  var snap = function (at, within) {
    return Math.round((at + within) * ratio) / ratio - within;
  };
  lensBody.style.setProperty('left', snap(left, inner.left - body.left) + 'px');
  lensBody.style.setProperty('top', snap(top, inner.top - body.top) + 'px');
}

function endTouch(say) {
  touch = null;
  placeLens();
  showAim(say);
}

board.addEventListener('pointerdown', function (event) {
  if (event.pointerType !== 'touch')
    return;
  event.preventDefault();  // no mouse events made up from the touch
  if (touch) {  // a second finger
    endTouch('cancelled');
    return;
  }
  if (!Module.canvasPixel || !Module.pressAt || pictureLost)
    return;
  var pixel = Module.canvasPixel(event.clientX, event.clientY);
  touch = { id: event.pointerId, x: event.clientX, y: event.clientY, off: false };
  aim = { x: clampToPicture(pixel[0] + 0.5, canvas.width),
          y: clampToPicture(pixel[1] + 0.5, canvas.height) };
  placeLens();
  showAim('touch');
  needFrame();
});
board.addEventListener('pointermove', function (event) {
  if (!touch || event.pointerId !== touch.id)
    return;
  // Off the picture, the aim stays where it was, outlined and named, to be taken up
  // again when the finger slides back.
  var ratio = window.devicePixelRatio || 1;
  var off = beyondPicture(event.clientX, event.clientY);
  if (!off && !touch.off) {
    aim.x = clampToPicture(aim.x + (event.clientX - touch.x) * ratio * GAIN, canvas.width);
    aim.y = clampToPicture(aim.y + (event.clientY - touch.y) * ratio * GAIN, canvas.height);
  }
  touch.x = event.clientX;
  touch.y = event.clientY;
  touch.off = off;
  placeLens();
  showAim('touch');
});
board.addEventListener('pointerup', function (event) {
  if (!touch || event.pointerId !== touch.id)
    return;
  if (touch.off) {
    endTouch('cancelled');
    return;
  }
  endTouch('pressed');
  Module.pressAt(Math.floor(aim.x), Math.floor(aim.y));
});
board.addEventListener('pointercancel', function (event) {
  if (touch && event.pointerId === touch.id)
    endTouch('cancelled');
});
// Neither a scroll, a zoom nor mouse events made up from a touch on the picture.
board.addEventListener('touchstart', function (event) { event.preventDefault(); },
                       { passive: false });
board.addEventListener('contextmenu', function (event) { event.preventDefault(); });
fitRatio();

// --- the program's messages ----------------------------------------------------------

// A browser may take its graphics back from a page (a GPU reset, a phone's tab put
// to sleep); the picture cannot be drawn again without starting afresh.
canvas.addEventListener('webglcontextlost', function () {
  pictureLost = true;
  showAim('idle');
  if (document.body.dataset.exitStatus === undefined)
    statusLine.textContent = 'The browser has taken the picture away.' +
                             ' Reload the page to get it back (the puzzle starts again).';
});

// In place of the canvas: why the program cannot run.
function cannotRun(message) {
  canvas.hidden = true;
  lens.hidden = true;
  statusLine.textContent = '';
  failure.hidden = false;
  failure.textContent = message;
}

function ended(status) {
  document.body.dataset.exitStatus = String(status);
  if (status === 0)
    statusLine.textContent = 'Knotwerry has ended. Reload the page to start it again.';
  else
    cannotRun('Knotwerry cannot start: this browser gives the page no WebGL.' +
              ' Turn WebGL on, or use another browser, and reload the page.');
}

function couldNotLoad() {
  cannotRun('Knotwerry could not load. Reload the page to try again.');
}

var Module = {
  canvas: canvas,
  onExit: ended,
  onAbort: couldNotLoad,
  // The program compiled above, made an instance of with the runtime's imports.
  instantiateWasm: function (imports, receive) {
    program.then(function (compiled) { return WebAssembly.instantiate(compiled, imports); })
           .then(function (instance) { receive(instance); }, couldNotLoad);
    return {};
  },
  onRuntimeInitialized: function () { statusLine.textContent = ''; },
  postMainLoop: frameDrawn,
  // After the press that solves the knot, and 0 after the press that undoes it.
  solved: function (presses) {
    if (pictureLost)
      return;
    statusLine.textContent = presses === 0 ? '' :
      'Solved in ' + presses + (presses === 1 ? ' press.' : ' presses.');
  }
};

// Browsers load the program's .wasm only from a web server: opened as a file, the
// program (knotwerry.js, next) is kept from fetching it.
if (!served) {
  cannotRun('Knotwerry runs only from a web server: serve this folder' +
            ' (make web-run does) and open the address it gives.');
  Module.instantiateWasm = function () { return {}; };
} else {
  statusLine.textContent = 'Loading\u2026';
}
window.focus();
