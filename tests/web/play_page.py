#!/usr/bin/python3
"""Plays the web page in Chromium and in Firefox, as a player would, against the model.

The page is served from 127.0.0.1 on a free port. One list of cases runs in each
browser (browsers.py: headless Chromium over its DevTools protocol, Firefox in a window
on a private Xvfb over WebDriver BiDi). Input goes in through the browser's own input
events; what the page shows is read back as a screenshot of the canvas in device
pixels, and picture_check (the desktop tests' model of a press and their projection,
built for this machine) says whether it is the model's picture. Every wait polls with a
deadline: for a count of WebGL draws, which a script of the test's own counts in the
page, and for the model's picture.

play_page.py --site build/web --checker PATH [--browser chromium|firefox ...] [--only NAME]
ends with the line "N passed, M failed" and fails when any case failed in any browser.
"""
import argparse
import base64
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                                'packaging', 'web'))
import serve  # noqa: E402
from browsers import BROWSERS  # noqa: E402

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
TABLE = os.path.join(TOP, 'grid', 'data', 'knot.bin')
SOLUTION = os.path.join(TOP, 'tests', 'data', 'solution.txt')
GUIDE = os.path.join(TOP, 'docs', 'how-to-play.md')
LIMIT = 40.0      # seconds; generous for a loaded machine, every wait ends when it can
CANVAS = 800      # canvas pixels a side, and device pixels on screen
REGION = 48       # canvas pixels a side that the magnifier shows
BACKDROP = [27, 27, 27]  # the magnifier beyond the picture's edge
POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"

# Runs in every page before its own scripts: counts WebGL draws and keeps every error
# the page raises, every context menu it lets through, and for every key that reached
# the page whether its default action was cancelled (seen last, as the key leaves the
# page; kept across a reload, which F5 may make). Of the picture's WebGL context it
# keeps every getContext (its type, its attributes, and whether the program's script
# had run yet) and counts the extensions asked for before the first draw.
WATCH = r'''
window.__draws = 0;
window.__faults = [];
window.__menus = [];
window.__contexts = [];
window.__extensionsBeforeDraw = 0;
for (const kind of [WebGLRenderingContext, WebGL2RenderingContext]) {
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = kind.prototype[name];
    kind.prototype[name] = function (...args) { window.__draws++; return draw.apply(this, args); };
  }
  const getExtension = kind.prototype.getExtension;
  kind.prototype.getExtension = function (...args) {
    if (!window.__draws) window.__extensionsBeforeDraw++;
    return getExtension.apply(this, args);
  };
}
const getContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function (...args) {
  if (this.id === 'canvas')
    window.__contexts.push([args[0], args[1] || {}, 'GLUT' in window]);
  return getContext.apply(this, args);
};
window.addEventListener('error', e => window.__faults.push('error: ' + e.message));
window.addEventListener('securitypolicyviolation',
                        e => window.__faults.push('policy: ' + e.violatedDirective + ' ' + e.blockedURI));
window.addEventListener('unhandledrejection', e => window.__faults.push('rejection: ' + e.reason));
const consoleError = console.error;
console.error = function (...args) { window.__faults.push('console.error: ' + args.join(' ')); consoleError.apply(console, args); };
window.addEventListener('contextmenu', e => window.__menus.push(e.defaultPrevented));
window.__scrollEnds = 0;
window.addEventListener('scrollend', () => window.__scrollEnds++, true);
if (location.protocol === 'http:') {  // a page of our server's, not about:blank
  sessionStorage.loads = String(Number(sessionStorage.loads || 0) + 1);
  window.addEventListener('keydown', e => {
    const keys = JSON.parse(sessionStorage.keys || '[]');
    keys.push([e.key, e.defaultPrevented]);
    sessionStorage.keys = JSON.stringify(keys);
  });
}
'''

# Run in the page: decodes the screenshots of the canvas and of the magnifier, and for
# each candidate canvas pixel counts the magnifier's device pixels that are neither the
# canvas pixel they enlarge (or the backdrop beyond the picture) nor black on the
# outline of the candidate's cell. Passes with the first candidate that has none, and
# black all along the outline.
LENS_CHECK = r'''
const [pictures, candidates, region] = [%s, %s, %d];
const backdrop = %s;
const decoded = [];
for (const [text, x, y, side] of pictures) {  // side x side pixels at x, y of the PNG
  const bytes = Uint8Array.from(atob(text), c => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                         {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const surface = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
  surface.drawImage(bitmap, 0, 0);
  if (x + side > bitmap.width || y + side > bitmap.height)
    return {ok: false, why: `a screenshot of ${bitmap.width} x ${bitmap.height} has no ${side} at ${x},${y}`};
  decoded.push({width: side, height: side, data: surface.getImageData(x, y, side, side).data});
}
const [picture, lens] = decoded;
const scale = lens.width / region;
if (lens.height !== lens.width || !Number.isInteger(scale))
  return {ok: false, why: `the magnifier is ${lens.width} x ${lens.height} device pixels`};
let best = null;
for (const [x, y] of candidates) {
  const left = x - region / 2, top = y - region / 2;
  const cell = [((x >> 2) * 4 - left) * scale, ((y >> 2) * 4 - top) * scale];
  const reach = scale / 2 + 1;
  const near = (v, a) => Math.abs(v - a) <= reach || Math.abs(v - a - 4 * scale) <= reach;
  const along = (v, a) => v >= a - reach && v <= a + 4 * scale + reach;
  let wrong = 0, black = 0, first = '';
  for (let j = 0; j < lens.height; ++j)
    for (let i = 0; i < lens.width; ++i) {
      const at = 4 * (j * lens.width + i), seen = [lens.data[at], lens.data[at + 1], lens.data[at + 2]];
      const u = i + 0.5, v = j + 0.5;
      if (seen.every(c => c === 0) && ((near(u, cell[0]) && along(v, cell[1])) ||
                                       (near(v, cell[1]) && along(u, cell[0])))) {
        ++black;
        continue;
      }
      const from = [left + Math.floor(i / scale), top + Math.floor(j / scale)];
      let expected = backdrop;
      if (from[0] >= 0 && from[1] >= 0 && from[0] < picture.width && from[1] < picture.height) {
        const p = 4 * (from[1] * picture.width + from[0]);
        expected = [picture.data[p], picture.data[p + 1], picture.data[p + 2]];
      }
      if (seen.some((c, n) => c !== expected[n])) {
        if (!wrong)
          first = `device pixel ${i},${j} is ${seen}, canvas pixel ${from} is ${expected}`;
        ++wrong;
      }
    }
  if (!wrong && black >= 16 * scale)
    return {ok: true, pixel: [x, y], scale};
  if (!best || wrong < best.wrong)
    best = {ok: false, pixel: [x, y], wrong, black, first, scale};
}
return best;
'''


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def await_(condition, what, limit=LIMIT):
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f'timed out waiting for {what}')
        time.sleep(0.02)


class Page:
    """The page loaded afresh in one browser, and the test's model of what it must show.
    Positions are canvas pixels: the pointer goes to the pixel's top-left corner, as a
    real pointer on that device pixel reports it."""

    def __init__(self, ctx, url=None, browser=None, ratio=1, phone=False):
        self.ctx, self.browser = ctx, browser or ctx.browser
        self.presses, self.twist = [], 0.0
        self.corners = {}  # where the canvas is in each screenshot
        if phone:
            self.browser.phone()
        else:
            self.browser.view(ratio)
        self.browser.errors()  # drop what earlier pages left
        self.browser.open(url or ctx.url)

    # --- reading the page ---------------------------------------------------------

    def js(self, body):
        return self.browser.run(body)

    def draws(self):
        return self.js('return window.__draws')

    def exit_status(self):
        return self.js('return document.body.dataset.exitStatus')

    def text(self, element):
        return self.js(f'return document.getElementById("{element}").innerText')

    def shown(self, element):
        return self.js(f'return document.getElementById("{element}").getClientRects().length > 0')

    def canvas_box(self):
        """The canvas in CSS pixels from the view's corner, the scroll and the ratio."""
        return self.js('const r = canvas.getBoundingClientRect();'
                       'return {x: r.left, y: r.top, width: r.width, height: r.height,'
                       '        scrollX, scrollY, ratio: devicePixelRatio,'
                       '        viewWidth: innerWidth, viewHeight: innerHeight}')

    def faults(self):
        return self.js('return window.__faults') + self.browser.errors()

    def keys_seen(self):
        return self.js('return JSON.parse(sessionStorage.keys || "[]")')

    def scroll_ends(self):
        return self.js('return window.__scrollEnds')

    def await_scrolled(self, what, ends=None, by=None):
        """Waits for the page to have scrolled down, and for that scroll to have ended
        (scrollend, which neither browser sends for a wheel here) or to have come to
        `by` CSS pixels, then scrolls it back to the top at once."""
        await_(lambda: self.js('return scrollY') > 0, f'{what} to scroll the page')
        if by is None:
            await_(lambda: self.scroll_ends() > ends, f'the scroll after {what} to end')
        else:
            await_(lambda: self.js('return scrollY') == by, f'{what} to scroll the page by {by}')
        self.js('window.scrollTo({top: 0, behavior: "instant"})')
        await_(lambda: self.js('return scrollY') == 0, 'the page to scroll back')

    def await_draws_beyond(self, count, what):
        await_(lambda: self.draws() > count, f'a frame after {what}')

    def settle(self):
        """Returns once the page has run two more animation frames: every event sent
        before has been handled, and any frame it asked for has had its chance."""
        self.js('await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))')

    def device_shot(self, box, side, ratio):
        """A screenshot holding side x side device pixels from the box's corner, and
        where in it they are. Where CSS puts the corner inside a device pixel (at a
        phone's ratio of 2.625), the browser draws it from the nearest; a browser that
        cannot clip there exactly gives the whole view."""
        corner = round(box['x'] * ratio), round(box['y'] * ratio)
        if not self.browser.clips_exactly(ratio):
            view = self.js('return [innerWidth, innerHeight]')
            return self.browser.screenshot(0, 0, *view), corner
        # A hundredth of a device pixel in, as a browser may round each edge down.
        return self.browser.screenshot((corner[0] + 0.01) / ratio, (corner[1] + 0.01) / ratio,
                                       side / ratio, side / ratio), (0, 0)

    def screenshot(self):
        box = self.canvas_box()
        png, corner = self.device_shot(box, CANVAS, box['ratio'])  # 800 device pixels
        self.ctx.shot_count += 1
        path = os.path.join(self.ctx.shots, f'{self.browser.name}-{self.ctx.shot_count}.png')
        with open(path, 'wb') as file:
            file.write(png)
        self.corners[path] = corner
        self.last_shot = path
        return path

    def compare(self, path, presses=None, twist=None):
        presses = self.presses if presses is None else presses
        twist = self.twist if twist is None else twist
        at = self.corners.get(path, (0, 0))
        run = subprocess.run([self.ctx.checker, '--at', f'{at[0]},{at[1]}', TABLE, path, repr(twist)] +
                             [f'{x},{y}' for x, y in presses],
                             capture_output=True, text=True)
        check(run.returncode in (0, 1), f'picture_check failed: {run.stderr.strip()}')
        return run.returncode == 0, run.stdout.strip()

    def await_model(self, what):
        """Polls the canvas until it shows the model's picture."""
        deadline = time.monotonic() + LIMIT
        while True:
            path = self.screenshot()
            matches, report = self.compare(path)
            if matches:
                return
            if time.monotonic() > deadline:
                raise Failure(f'{what}: the canvas does not show the model ({path}): {report}')
            time.sleep(0.05)

    def await_first_frame(self):
        await_(lambda: self.draws() > 0 or self.exit_status(), 'the first frame')
        check(self.exit_status() is None, f'the program ended at start, status {self.exit_status()}')
        self.await_model('the first frame')

    def would_show(self, presses, twist):
        """True when the model after this change differs from what the canvas shows."""
        matches, _ = self.compare(self.screenshot(), presses, twist)
        return not matches

    def box(self, element):
        return self.js(f'return document.getElementById("{element}").getBoundingClientRect().toJSON()')

    def in_view(self, box):
        """Whether the box, CSS pixels of the layout, is wholly in what the view shows."""
        view = self.js('const v = visualViewport;'
                       'return {left: v.offsetLeft, top: v.offsetTop, width: v.width, height: v.height}')
        return (box['left'] >= view['left'] - 0.01 and box['top'] >= view['top'] - 0.01 and
                box['right'] <= view['left'] + view['width'] + 0.01 and
                box['bottom'] <= view['top'] + view['height'] + 0.01)

    def aim(self):
        """The cell the page names as aimed at, (slice, point), or its text otherwise."""
        said = self.text('aim')
        found = re.fullmatch(r'slice (\d+), point (\d+)', said)
        return (int(found.group(1)), int(found.group(2))) if found else said

    def lens_shows(self, candidates):
        """Whether the magnifier shows the canvas around one of these canvas pixels,
        REGION canvas pixels a side, each a square of whole device pixels, with black
        only on the outline of that pixel's 4 x 4 cell: read back from screenshots of
        both, compared in the page (the browser decodes the PNGs)."""
        canvas = self.screenshot()
        box = self.box('magnifier')
        ratio = self.canvas_box()['ratio']
        side = self.js('return document.getElementById("magnifier").width')
        lens, corner = self.device_shot(box, side, ratio)
        # Where the browser cannot clip exactly, it may also draw the magnifier a device
        # pixel from where its box rounds to: the magnifier is looked for there too.
        shifts = [(0, 0)] if self.browser.clips_exactly(ratio) else [
            (dx, dy) for dx in (0, -1, 1) for dy in (0, -1, 1)]
        canvas = base64.b64encode(open(canvas, 'rb').read()).decode()
        lens = base64.b64encode(lens).decode()
        first = None
        for dx, dy in shifts:
            pictures = [[canvas, *self.corners[self.last_shot], CANVAS],
                        [lens, corner[0] + dx, corner[1] + dy, side]]
            shown = self.js(LENS_CHECK % (json.dumps(pictures), json.dumps(candidates), REGION,
                                          json.dumps(BACKDROP)))
            if shown['ok']:
                return shown
            first = first or shown
        return first

    # --- input --------------------------------------------------------------------

    def at(self, x, y):
        """Where canvas pixel (x, y) is, in CSS pixels of the view."""
        box = self.canvas_box()
        return box['x'] + x / box['ratio'], box['y'] + y / box['ratio']

    def lands(self, x, y, at=None):
        """The canvas pixel that a press at (x, y), or at these CSS pixels, picks: the
        one under the pointer, or where the browser gives whole CSS pixels only, the
        one at the corner of the CSS pixel nearest the pointer."""
        css_x, css_y = at or self.at(x, y)
        if not self.browser.whole_css_pixels:
            return x, y
        box = self.canvas_box()
        return (math.floor((math.floor(css_x + 0.5) - box['x']) * box['ratio']),
                math.floor((math.floor(css_y + 0.5) - box['y']) * box['ratio']))

    def press(self, x, y, button='left'):
        self.browser.mouse('down', *self.at(x, y), button, (button,))

    def release(self, x, y, button='left'):
        self.browser.mouse('up', *self.at(x, y), button)

    def click(self, x, y):
        """A left press and its release, and the press in the model."""
        self.press(x, y)
        self.release(x, y)
        self.pressed(*self.lands(x, y))

    def pixel_under(self, css_x, css_y):
        """The canvas pixel under a point of the view, as the page reckons it from the
        event (whole CSS pixels where the browser rounds), held to the picture."""
        box = self.canvas_box()
        if self.browser.whole_css_pixels:
            css_x, css_y = math.floor(css_x + 0.5), math.floor(css_y + 0.5)
        return tuple(min(max(math.floor((at - corner) * box['ratio'] + 1 / 64), 0), CANVAS - 1)
                     for at, corner in ((css_x, box['x']), (css_y, box['y'])))

    def move(self, x, y, held=()):
        self.browser.mouse('move', *self.at(x, y), None, held)

    def wheel(self, x, y, dy):
        self.browser.wheel(*self.at(x, y), 0, dy)

    def tap(self, name):
        self.browser.key(name, 'down')
        self.browser.key(name, 'up')

    def hold(self, name, repeats):
        """Holds the key through this many repeats, as the keyboard sends them."""
        self.browser.key(name, 'down')
        for _ in range(repeats):
            self.browser.key(name, 'down', repeat=True)
        self.browser.key(name, 'up')

    # --- the model ----------------------------------------------------------------

    def pressed(self, x, y):
        self.presses.append((x, y))

    def turned(self, degrees):
        self.twist += degrees

    def no_faults(self):
        faults = self.faults()
        check(not faults, f'the console shows errors: {json.dumps(faults)}')


TESTS = []


def test(function):
    TESTS.append(function)
    return function


# --- the first frame, the buttons, the keys ----------------------------------------------

@test
def first_frame_is_the_models_projection_of_the_table(ctx):
    page = Page(ctx)
    page.await_first_frame()
    # Nothing from elsewhere: every file the page loaded came from our server.
    loaded = page.js('return [location.href].concat('
                     'performance.getEntriesByType("resource").map(r => r.name))')
    check(all(name.startswith(ctx.url) for name in loaded), f'the page loaded {loaded}')
    files = sorted(name[len(ctx.url):] for name in loaded[1:])
    check(set(files) - {'knotwerry.png'} == set(PAGE_FILES) and len(files) == len(set(files)),
          f'the page loaded {loaded}, not itself, its script and style and the program\'s'
          ' two files (and its icon)')


PAGE_FILES = ['page.css', 'page.js', 'knotwerry.js', 'knotwerry.wasm']


@test
def the_page_makes_the_programs_context_while_it_loads_as_glut_asks_for_it(ctx):
    """The page makes the picture's WebGL context before the program's script has run,
    with the attributes GLUT asks for, and GLUT's getContext returns that one: the
    context has what GLUT's attributes make on a canvas of their own."""
    page = Page(ctx)
    page.await_first_frame()
    asked = page.js('return window.__contexts')
    check(len(asked) == 2 and not asked[0][2] and asked[1][2],
          f'the picture\'s context was asked for {asked} ([type, attributes, the program\'s'
          ' script run]), not once by the page before the program ran and once by GLUT')
    made = page.js('''
        const has = document.getElementById('canvas').getContext('webgl').getContextAttributes();
        const fresh = window.__contexts.slice(0, 2).map(([kind, attributes]) => {
          const gl = document.createElement('canvas').getContext(kind, attributes);
          const got = gl.getContextAttributes();
          gl.getExtension('WEBGL_lose_context').loseContext();
          return got;
        });
        return [has, fresh]''')
    check(made[1] == [made[0], made[0]],
          f'the picture\'s context has {made[0]}; the page\'s and GLUT\'s attributes make'
          f' {made[1]}')
    page.press(401, 37)
    page.pressed(*page.lands(401, 37))
    page.await_model('a press')
    page.no_faults()


@test
def the_runtime_enables_no_extension_before_the_first_frame_yet_its_gl_has_them(ctx):
    """The runtime enables no WebGL extension before the first frame and makes no index
    list for quads, which the program never draws; its GL emulation still gets each
    when it first reads it: the two extensions it names, the browser's own, and a
    list of 2 MiB."""
    page = Page(ctx)
    page.await_first_frame()
    check(page.js('return window.__extensionsBeforeDraw') == 0,
          'extensions were enabled before the first frame')
    gl = page.js('''
        const gl = document.getElementById('canvas').getContext('webgl');
        const context = GL.currentContext;
        const unmade = 'get' in Object.getOwnPropertyDescriptor(context, 'tempQuadIndexBuffer');
        const list = context.tempQuadIndexBuffer;
        gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, list);
        const bytes = gl.getBufferParameter(gl.ELEMENT_ARRAY_BUFFER, gl.BUFFER_SIZE);
        gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, null);
        const supported = gl.getSupportedExtensions();
        const looked = [['compressionExt', 'WEBGL_compressed_texture_s3tc'],
                        ['anisotropicExt', 'EXT_texture_filter_anisotropic']].map(
          ([field, name]) => [name, context[field] === gl.getExtension(name),
                              (context[field] !== null) === supported.includes(name)]);
        return {unmade, list: list instanceof WebGLBuffer && list === context.tempQuadIndexBuffer,
                bytes, looked}''')
    check(gl['unmade'], 'the index list for quads was made before the emulation read it')
    check(gl['list'] and gl['bytes'] == 2 * 1024 * 1024,
          f'the emulation reads an index list for quads of {gl["bytes"]} bytes, or not one list')
    for name, same, found in gl['looked']:
        check(same and found, f'the emulation reads {name} as another than the browser\'s')
    page.press(401, 37)
    page.pressed(*page.lands(401, 37))
    page.await_model('a press after the emulation read what it had not made')
    page.no_faults()


@test
def served_under_a_strict_policy_the_page_runs_with_no_violation(ctx):
    """The policy allows scripts, styles and pictures from the page's own site only,
    and WebAssembly, but no inline script or style, no eval, no data: address. The
    page's every path is watched for a violation (WATCH); here the watch itself is
    shown to see one."""
    page = Page(ctx)
    page.await_first_frame()
    policies = page.js('const names = ["", "page.js", "page.css", "knotwerry.js", "knotwerry.wasm"];'
                       'const got = [];'
                       'for (const name of names)'
                       '  got.push((await fetch(name, {method: "HEAD"})).headers.get("content-security-policy"));'
                       'return got')
    check(policies == [POLICY] * 5, f'the server sent the policies {policies}')
    page.js('window.__probe = document.createElement("div");'
            'window.__probe.setAttribute("style", "color: blue"); document.body.append(window.__probe)')
    await_(lambda: page.js('return window.__faults.length') > 0,
           'the page to report an inline style attribute as a violation')
    faults = page.js('const f = window.__faults; window.__faults = []; return f')
    check(len(faults) == 1 and faults[0].startswith('policy: style-src'),
          f'a style attribute made the page report {faults}')
    page.browser.errors()  # the browser's own line on the probe
    page.press(401, 37)
    page.pressed(*page.lands(401, 37))
    page.await_model('a press under the policy')
    page.no_faults()


@test
def the_program_holds_the_committed_table_as_its_data(ctx):
    with open(TABLE, 'rb') as file:
        table = file.read()
    with open(os.path.join(ctx.site, 'knotwerry.wasm'), 'rb') as file:
        program = file.read()
    check(len(table) % 12 == 0 and len(table) > 12 * 38416, 'grid/data/knot.bin is not the table')
    check(program.count(table) == 1, 'knotwerry.wasm does not hold grid/data/knot.bin\'s bytes once')


def guide_to_playing():
    """The guide's first paragraph, and the headings of its sections and of its hints, as
    the page must show them (their words)."""
    with open(GUIDE, encoding='utf-8') as file:
        text = re.sub(r'<!--.*?-->', '', file.read(), flags=re.S)
    blocks = [' '.join(block.split()) for block in re.split(r'\n\s*\n', text) if block.strip()]
    headings = [re.sub(r'[*`]', '', line[3:].strip()) for line in text.splitlines()
                if line.startswith('## ')]
    return (blocks[1], [h for h in headings if not h.startswith('Hint: ')],
            [h for h in headings if h.startswith('Hint: ')])


@test
def the_page_tells_how_to_play_from_the_guide_with_each_hint_closed_till_opened(ctx):
    page = Page(ctx)
    page.await_first_frame()
    first, sections, hints = guide_to_playing()
    shown = page.js('''
        const title = [...document.querySelectorAll('h2')].find(h => h.textContent === 'How to play');
        if (!title) return null;
        const after = [];
        for (let e = title.nextElementSibling; e; e = e.nextElementSibling) after.push(e);
        const words = e => e.textContent.split(/\\s+/).filter(w => w).join(' ');
        return {first: after.length ? words(after[0]) : '',
                sections: after.filter(e => e.tagName === 'H3').map(words),
                hints: after.filter(e => e.tagName === 'DETAILS').map(
                    e => [words(e.querySelector('summary')), e.open,
                          e.children.length > 1 && e.children[1].checkVisibility()]),
                pictures: document.images.length,
                marker: document.documentElement.innerHTML.includes('guide:')}''')
    check(shown is not None, 'the page has no How to play')
    check(shown['first'] == first, f'How to play starts {shown["first"][:60]!r}, not {first[:60]!r}')
    check(shown['sections'] == sections, f'the page\'s sections are {shown["sections"]}, not {sections}')
    check([h[0] for h in shown['hints']] == hints, f'the page\'s hints are {shown["hints"]}, not {hints}')
    check(not shown['pictures'] and not shown['marker'], 'the page shows a picture or a marker line')
    for number, (summary, opened, seen) in enumerate(shown['hints']):
        check(not opened and not seen, f'the hint {summary!r} is open before the player opens it')
        # The player clicks the hint's summary.
        box = page.js(f'const s = document.querySelectorAll("details > summary")[{number}];'
                      's.scrollIntoView({block: "center", behavior: "instant"});'
                      'const r = s.getBoundingClientRect();'
                      'return {x: r.left + 10, y: r.top + r.height / 2}')
        page.browser.mouse('down', round(box['x']), round(box['y']), 'left', ('left',))
        page.browser.mouse('up', round(box['x']), round(box['y']), 'left')
        await_(lambda: page.js(f'const d = document.querySelectorAll("details")[{number}];'
                               'return d.open && d.children[1].checkVisibility()'),
               f'the hint {summary!r} to open')
    page.no_faults()


BUTTON_CASES = [
    ('left', (401, 37)),
    ('middle', (8, 790)),
    ('right', (600, 300)),
    ('left in the right margin', (799, 120)),
]


@test
def a_press_of_each_button_flips_the_models_cross_and_its_release_does_nothing(ctx):
    page = Page(ctx)
    page.await_first_frame()
    for name, (x, y) in BUTTON_CASES:
        button = name.split()[0]
        check(page.would_show(page.presses + [(x, y)], page.twist), f'{name}: this press would not show')
        page.press(x, y, button)
        page.pressed(x, y)
        page.await_model(f'{name} press')
        # The release, then INSERT as a marker that the release has been handled.
        page.release(x, y, button)
        page.tap('Insert')
        page.turned(1)
        page.await_model(f'{name} release and INSERT')
    check(page.js('return window.__menus') == [True], 'the right press let a context menu through')
    page.no_faults()


@test
def holding_a_button_and_dragging_flips_once_where_it_went_down(ctx):
    page = Page(ctx)
    page.await_first_frame()
    page.press(300, 300)
    page.pressed(300, 300)
    for x, y in [(320, 300), (500, 500), (100, 700), (799, 799), (900, 100), (-5, 40)]:
        page.move(x, y, held=('left',))
    page.release(-5, 40)
    page.tap('Insert')
    page.turned(1)
    page.await_model('a drag, its release and INSERT')


@test
def insert_and_delete_turn_the_picture_held_or_alone_without_a_first_click(ctx):
    page = Page(ctx)
    page.await_first_frame()
    for name, degrees in [('Insert', 1), ('Insert', 1), ('Delete', -1), ('Delete', -1),
                          ('Delete', -1), ('Insert', 1)]:
        page.tap(name)
        page.turned(degrees)
        page.await_model(f'{name}, the twist now {page.twist}')
    page.hold('Insert', 9)
    page.turned(10)
    page.await_model('INSERT held through 9 repeats')
    page.hold('Delete', 4)
    page.turned(-5)
    page.await_model('DELETE held through 4 repeats')
    seen = page.keys_seen()
    check(seen and all(prevented for _, prevented in seen),
          f'the browser was left INSERT or DELETE: {seen}')
    page.no_faults()


# Keys that the page leaves to the browser, and those of them that scroll the page.
# F11 goes twice, to full screen and back (where the browser takes it from a page's
# events: headless Chromium does, Firefox does not); F5 reloads the page where the
# browser takes it (Chromium), so it goes last.
BROWSER_KEYS = ['a', '5', 'Enter', 'Backspace', 'F2', 'ArrowLeft', 'ArrowRight', 'Home',
                'Space', 'ArrowDown', 'PageDown', 'End', 'ArrowUp', 'Tab', 'F11', 'F5']
# Tab too: it takes the focus to the first of the guide's hints, below the picture.
SCROLLS = {'Space', 'ArrowDown', 'PageDown', 'End', 'Tab'}


@test
def the_browser_keeps_every_other_key_and_each_still_asks_for_a_frame(ctx):
    page = Page(ctx)
    page.await_first_frame()
    page.js('sessionStorage.keys = "[]"')
    page.press(500, 200)
    page.release(500, 200)
    page.pressed(500, 200)
    page.await_model('a press before the keys')
    view = page.js('return [innerWidth, innerHeight]')
    for name in BROWSER_KEYS:
        loads = page.js('return sessionStorage.loads')
        before, ends = page.draws(), page.scroll_ends()
        for _ in range(2 if name == 'F11' else 1):
            page.tap(name)
        if page.js('return sessionStorage.loads') != loads:
            # The browser reloaded the page: the program starts again.
            page.presses, page.twist = [], 0.0
            page.await_first_frame()
        else:
            page.await_draws_beyond(before, name)
            if name in SCROLLS:
                page.await_scrolled(name, ends=ends)
            await_(lambda: page.js('return [innerWidth, innerHeight]') == view,
                   f'the view to be {view} again after {name}')
            page.await_model(name)
    seen = page.keys_seen()
    # Leaving full screen, Chromium keeps the second F11 to itself.
    sent = [' ' if n == 'Space' else n for n in BROWSER_KEYS]
    check([key for i, (key, _) in enumerate(seen) if key != 'F11' or seen[i - 1][0] != 'F11'] == sent,
          f'the keys that reached the page: {seen}')
    cancelled = [key for key, prevented in seen if prevented]
    check(not cancelled, f'the page cancelled the default action of {cancelled}')
    page.no_faults()


# --- a storm of events ---------------------------------------------------------------

@test
def after_a_storm_of_1000_events_the_page_shows_the_models_picture(ctx):
    page = Page(ctx)
    page.await_first_frame()
    chance = random.Random(11)
    held = None  # the button held down
    before = page.draws()
    for _ in range(1000):
        roll = chance.random()
        x, y = chance.randrange(CANVAS), chance.randrange(CANVAS)
        if held is None and roll < 0.3:
            held = chance.choice(['left', 'middle', 'right'])
            page.press(x, y, held)
            page.pressed(x, y)
        elif held is not None and roll < 0.5:
            page.release(x, y, held)
            held = None
        elif roll < 0.7:
            page.move(x, y, (held,) if held else ())
        elif roll < 0.8:
            page.tap('Insert')
            page.turned(1)
        elif roll < 0.9:
            page.tap('Delete')
            page.turned(-1)
        else:
            page.tap(chance.choice(['a', '5', 'F2', 'Backspace']))
    if held is not None:
        page.release(0, 0, held)
    page.await_model(f'the storm ({len(page.presses)} presses, twist {page.twist})')
    check(page.draws() > before, 'no frame was drawn during the storm')
    page.no_faults()


# --- the wheel -----------------------------------------------------------------------

WHEEL_CASES = [
    ('one small delta', [3]),
    ('a stream of 7 small deltas', [2, 3, 2, 3, 2, 3, 2]),
    ('a notch of 120', [120]),
]


@test
def the_wheel_over_the_canvas_scrolls_the_page_and_never_flips_a_cross(ctx):
    for name, deltas in WHEEL_CASES:
        page = Page(ctx)
        page.await_first_frame()
        for delta in deltas:
            page.wheel(300, 200, delta)
        page.await_scrolled(name, by=sum(deltas))
        # INSERT as a marker that every wheel event before it has been handled.
        page.tap('Insert')
        page.turned(1)
        page.await_model(f'{name}, then INSERT')
        page.no_faults()


# --- the end, and a start without WebGL ------------------------------------------------

ENDED = 'Knotwerry has ended. Reload the page to start it again.'


@test
def escape_ends_the_program_with_status_0_and_nothing_changes_after(ctx):
    page = Page(ctx)
    page.await_first_frame()
    page.press(401, 37)
    page.pressed(401, 37)
    page.await_model('a press before ESCAPE')
    page.tap('Escape')
    await_(lambda: page.exit_status() is not None, 'the page to say the program ended')
    check(page.exit_status() == '0', f'exit status {page.exit_status()}, not 0')
    check(page.text('status') == ENDED, f'the line under the canvas says {page.text("status")!r}')
    line = page.js('const r = document.getElementById("status").getBoundingClientRect();'
                   'return {top: r.top, height: r.height, lines: document.getElementById("status").getClientRects().length}')
    box = page.canvas_box()
    check(line['lines'] == 1 and line['height'] < 30, f'the end is not said in one line: {line}')
    check(line['top'] >= box['y'] + box['height'], 'the line is not under the canvas')
    page.settle()
    draws = page.draws()
    for act in [lambda: page.press(600, 300), lambda: page.release(600, 300),
                lambda: page.press(100, 100, 'right'), lambda: page.release(100, 100, 'right'),
                lambda: page.tap('Insert'), lambda: page.tap('Delete'), lambda: page.tap('a'),
                lambda: page.tap('Escape')]:
        act()
    page.settle()
    page.settle()
    check(page.draws() == draws, f'{page.draws() - draws} frames were drawn after the end')
    matches, report = page.compare(page.screenshot())
    check(matches, f'the picture changed after the end: {report}')
    check(page.exit_status() == '0', 'the exit status changed after the end')
    page.no_faults()


FAILED = ('Knotwerry cannot start: this browser gives the page no WebGL. '
          'Turn WebGL on, or use another browser, and reload the page.')


@test
def without_webgl_the_page_says_so_in_one_line_in_place_of_the_canvas(ctx):
    browser = ctx.start(webgl=False)
    try:
        page = Page(ctx, browser=browser)
        await_(lambda: page.exit_status() is not None, 'the page to end without WebGL')
        check(page.exit_status() == '575', f'status {page.exit_status()}, not 575')
        check(page.shown('failure') and page.text('failure') == FAILED,
              f'the page says {page.text("failure")!r}')
        check(page.js('return document.getElementById("failure").getClientRects().length') == 1
              and '\n' not in page.text('failure'), 'the message is not one line')
        check(not page.shown('canvas'), 'the blank canvas is still shown')
        check(page.draws() == 0, 'something was drawn')
        page.no_faults()
    finally:
        browser.quit()


@test
def opened_as_a_file_the_page_says_it_needs_a_web_server(ctx):
    page = Page(ctx, url='file://' + os.path.abspath(os.path.join(ctx.site, 'index.html')))
    await_(lambda: page.shown('failure'), 'the page to say why it cannot run')
    check(page.text('failure').startswith('Knotwerry runs only from a web server'),
          f'the page says {page.text("failure")!r}')
    check(not page.shown('canvas'), 'the canvas is shown')
    page.no_faults()


@test
def a_program_that_cannot_load_is_told_in_place_of_the_canvas(ctx):
    """The page served with a .wasm cut short, as a broken upload would leave it."""
    folder = tempfile.mkdtemp(prefix='knotwerry-broken-')
    server = None
    try:
        for name in os.listdir(ctx.site):
            shutil.copy(os.path.join(ctx.site, name), folder)
        with open(os.path.join(folder, 'knotwerry.wasm'), 'r+b') as file:
            file.truncate(os.path.getsize(file.name) // 2)
        server = serve.make_server(folder)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        page = Page(ctx, url=f'http://127.0.0.1:{server.server_address[1]}/')
        await_(lambda: page.shown('failure'), 'the page to say the program could not load')
        check(page.text('failure') == 'Knotwerry could not load. Reload the page to try again.',
              f'the page says {page.text("failure")!r}')
        check(not page.shown('canvas') and page.text('status') == '',
              'the canvas or the loading line is still shown')
        check(page.draws() == 0, 'something was drawn')
        page.no_faults()
    finally:
        if server:
            server.shutdown()
        shutil.rmtree(folder)


# --- any screen ----------------------------------------------------------------------

RATIOS = [1, 1.5, 2, 3]


@test
def at_every_ratio_the_whole_canvas_is_in_view_sharp_one_device_pixel_a_canvas_pixel(ctx):
    for ratio in RATIOS:
        page = Page(ctx, ratio=ratio)
        page.await_first_frame()  # the model's picture, 800 x 800, only red and white
        box = page.canvas_box()
        check(box['ratio'] == ratio, f'the page sees ratio {box["ratio"]}, not {ratio}')
        check(abs(box['width'] * ratio - CANVAS) < 0.5 and abs(box['height'] * ratio - CANVAS) < 0.5,
              f'at ratio {ratio} the canvas is {box["width"]} x {box["height"]} CSS pixels')
        check(box['scrollX'] == 0 and box['scrollY'] == 0 and box['x'] >= 0 and box['y'] >= 0 and
              box['x'] + box['width'] <= box['viewWidth'] and
              box['y'] + box['height'] <= box['viewHeight'],
              f'at ratio {ratio} the canvas {box} is not whole in the window\'s view')
        page.press(400, 36)
        page.release(400, 36)
        page.pressed(*page.lands(400, 36))
        page.tap('Insert')
        page.turned(1)
        page.await_model(f'a press and INSERT at ratio {ratio}')
        page.no_faults()


@test
def at_ratios_2_and_3_a_press_picks_the_canvas_pixel_under_the_pointer_at_slice_edges(ctx):
    """Either side of the edge between slices 99 and 100 (canvas x 399 | 400), and of
    the edge between cells 9 and 10 (canvas y 39 | 40), a quarter into the device
    pixel. At ratio 2 the edges fall between whole CSS pixels, at ratio 3 inside them."""
    for ratio in (2, 3):
        page = Page(ctx, ratio=ratio)
        page.await_first_frame()
        box = page.canvas_box()
        for x, y in [(399, 150), (400, 150), (250, 39), (250, 40)]:
            at = box['x'] + (x + 0.25) / ratio, box['y'] + (y + 0.25) / ratio
            page.browser.mouse('down', *at, 'left', ('left',))
            page.browser.mouse('up', *at, 'left')
            page.pressed(*page.lands(x, y, at))
            page.await_model(f'at ratio {ratio}, a press on canvas pixel {x},{y}')
        page.no_faults()


# --- the aim: the mouse over the picture, a finger on it -----------------------------------

# Canvas pixels to hover over and press, at ratios 1 and 2: a cell of the band, either
# side of the edge between slices 99 and 100, and the corners, where the magnifier
# shows the backdrop beyond the picture.
HOVERS = [(401, 37), (399, 150), (400, 150), (2, 1), (798, 797), (161, 642)]


@test
def the_mouse_over_the_picture_shows_the_cell_it_would_press_enlarged_and_named(ctx):
    for ratio in (1, 2):
        page = Page(ctx, ratio=ratio)
        page.await_first_frame()
        check(page.text('aim') == '', f'before any pointer the aim says {page.text("aim")!r}')
        for x, y in HOVERS:
            page.move(x, y)
            lx, ly = page.lands(x, y)
            said = f'slice {lx // 4}, point {ly // 4}'
            await_(lambda: page.text('aim') == said,
                   f'at ratio {ratio}, the aim to say {said!r} over canvas pixel {x},{y}'
                   f' (it says {page.text("aim")!r})')
            shown = page.lens_shows([[lx, ly]])
            check(shown['ok'], f'at ratio {ratio} over canvas pixel {x},{y} the magnifier'
                               f' does not show the picture there: {shown}')
            # A press there presses the cell named, and the magnifier shows its frame.
            check(page.would_show(page.presses + [(lx // 4 * 4, ly // 4 * 4)], page.twist),
                  f'a press on {said} would not show')
            page.press(x, y)
            page.release(x, y)
            page.pressed(lx // 4 * 4, ly // 4 * 4)
            page.await_model(f'at ratio {ratio}, a press where the aim said {said}')
            shown = page.lens_shows([[lx, ly]])
            check(shown['ok'], f'after the press on {said} the magnifier shows {shown}')
        page.move(CANVAS + 10, 300)  # beside the picture, short of the magnifier
        await_(lambda: page.text('aim') == '', 'the aim to go when the pointer leaves the picture')
        page.no_faults()


def touch_at(page, x, y, kind='move', finger=0):
    page.browser.touch(kind, x, y, finger)
    page.settle()


def lens_clear_of(page, x, y, what):
    """The magnifier wholly in view, and not under the finger at (x, y)."""
    lens = page.box('lens-body')
    check(page.in_view(lens), f'{what}: the magnifier {lens} is not wholly in view')
    check(not (lens['left'] - 8 <= x <= lens['right'] + 8 and lens['top'] - 8 <= y <= lens['bottom'] + 8),
          f'{what}: the magnifier {lens} is under the finger at {x:.1f},{y:.1f}')


def aim_finger(page, target, x, y):
    """Moves the finger down at (x, y) as a player would, watching the aim's name, until
    it names the target cell; returns where the finger is."""
    for _ in range(60):
        aimed = page.aim()
        check(isinstance(aimed, tuple), f'while aiming the aim says {aimed!r}')
        if aimed == target:
            return x, y
        x += max(-30, min(30, 3 * (target[0] - aimed[0])))
        y += max(-30, min(30, 3 * (target[1] - aimed[1])))
        touch_at(page, x, y)
        lens_clear_of(page, x, y, f'aiming at {target}')
    raise Failure(f'the finger did not bring the aim to {target}: it says {page.aim()}')


# (slice, point) to press, and where the finger lands from the cell's centre, CSS
# pixels: never on it, as a real finger.
TOUCHES = [
    ((60, 47), (7, -6)),
    ((40, 160), (-9.3, 4.4)),
    ((0, 0), (-10, -10)),      # beside the picture's corner
    ((150, 120), (0.4, 10)),
    ((195, 195), (10, 9.6)),   # the last cell of the knot, the finger in the margin
]


@test
def on_a_phone_a_finger_aims_where_it_lands_moves_the_aim_finely_and_presses_when_lifted(ctx):
    page = Page(ctx, phone=True)
    page.await_first_frame()
    box = page.canvas_box()
    view = page.js('return [innerWidth, innerHeight]')
    check(box['scrollY'] == 0 and box['y'] + box['height'] <= view[1] and box['x'] >= 0 and
          box['x'] + box['width'] <= view[0], f'on a phone the picture {box} is not wholly in view')
    lens = page.box('lens-body')
    check(page.in_view(lens) and (lens['bottom'] <= box['y'] or lens['left'] >= box['x'] + box['width']),
          f'on a phone the magnifier {lens} is not in view beside the picture {box}')
    for target, (dx, dy) in TOUCHES:
        check(page.would_show(page.presses + [(target[0] * 4, target[1] * 4)], page.twist),
              f'a press on {target} would not show')
        centre = page.at(target[0] * 4 + 2, target[1] * 4 + 2)
        x, y = centre[0] + dx, centre[1] + dy
        touch_at(page, x, y, 'down')
        draws = page.draws()  # the box may have asked for the frame on screen again
        landed = page.pixel_under(x, y)
        check(page.aim() == (landed[0] // 4, landed[1] // 4),
              f'the finger landed on canvas pixel {landed}, the aim says {page.aim()}')
        lens_clear_of(page, x, y, f'the finger down for {target}')
        x, y = aim_finger(page, target, x, y)
        moved = page.canvas_box()
        check((moved['x'], moved['y']) == (box['x'], box['y']),
              f'aiming at {target} moved the picture from {box} to {moved}')
        shown = page.lens_shows([[target[0] * 4 + i, target[1] * 4 + j]
                                 for i in range(4) for j in range(4)])
        check(shown['ok'], f'aimed at {target}, the magnifier shows {shown}')
        check(page.draws() == draws, f'moving the finger to {target} drew {page.draws() - draws} frames')
        matches, report = page.compare(page.screenshot())
        check(matches, f'aiming at {target} changed the picture before the lift: {report}')
        touch_at(page, x, y, 'up')
        page.pressed(target[0] * 4, target[1] * 4)
        page.await_model(f'the lift after aiming at {target}')
        check(page.aim() == target, f'after the lift the aim says {page.aim()}')
    page.no_faults()


def slide_off(page, x, y):
    """Slides the finger from (x, y) to well below the picture and lifts it there."""
    box = page.canvas_box()
    for step in range(1, 5):
        touch_at(page, x, y + (box['y'] + box['height'] + 80 - y) * step / 4)
    said = page.text('aim')
    check(re.fullmatch(r'Lift to cancel \(slice \d+, point \d+\)', said),
          f'slid off, the aim says {said!r}')
    # Further off, the aim stays where it was.
    touch_at(page, x + 30, box['y'] + box['height'] + 120)
    check(page.text('aim') == said, f'further off, the aim says {page.text("aim")!r}, not {said!r}')
    touch_at(page, x + 30, box['y'] + box['height'] + 120, 'up')


def second_finger(page, x, y):
    touch_at(page, x + 60, y + 30, 'down', finger=1)
    touch_at(page, x + 60, y + 30, 'up', finger=1)
    touch_at(page, x, y, 'up')


def browser_takes_it(page, x, y):
    page.browser.touch('cancel', x, y)
    page.settle()


CANCELS = [('slid well off the picture', slide_off), ('a second finger', second_finger),
           ('the browser takes the touch', browser_takes_it)]


@test
def a_finger_slid_off_the_picture_or_joined_by_another_presses_nothing(ctx):
    page = Page(ctx, phone=True)
    page.await_first_frame()
    for name, cancel in CANCELS:
        if cancel is browser_takes_it and not page.browser.touch_cancels:
            print(f'     {page.browser.name} cannot cancel a touch: not tried', flush=True)
            continue
        x, y = page.at(240, 200)
        under = page.pixel_under(x, y)
        check(page.would_show([under], page.twist), f'a press at {under} would not show')
        touch_at(page, x, y, 'down')
        check(page.aim() == (under[0] // 4, under[1] // 4), f'the finger down, the aim says {page.aim()}')
        cancel(page, x, y)
        check(page.text('hint').startswith('Cancelled'), f'{name}: the box says {page.text("hint")!r}')
        # INSERT as a marker that the lift has been handled.
        page.tap('Insert')
        page.turned(1)
        page.await_model(f'{name}, then INSERT')
    page.no_faults()


@test
def on_a_phone_scrolled_the_magnifier_comes_into_view_away_from_the_finger(ctx):
    page = Page(ctx, phone=True)
    page.await_first_frame()
    lens = page.box('lens-body')
    # The box's top half out of view, the picture still wholly in it: scrolled by a
    # multiple of 8 CSS pixels, whole device pixels at a phone's 2.625, which Firefox's
    # screenshots need.
    page.js(f'window.scrollTo({{top: {lens["height"] // 16 * 8}, behavior: "instant"}})')
    await_(lambda: page.js('return scrollY') > 0, 'the page to scroll')
    box = page.canvas_box()
    for y in (20, box['height'] - 20):  # the finger high on the picture, then low
        x, y = box['x'] + 100, box['y'] + y
        touch_at(page, x, y, 'down')
        lens_clear_of(page, x, y, f'scrolled, the finger at {x:.0f},{y:.0f}')
        shown = page.lens_shows([list(page.pixel_under(x, y))])
        check(shown['ok'], f'the floating magnifier shows {shown}')
        slide_off(page, x, y)
    page.tap('Insert')
    page.turned(1)
    page.await_model('the touches while scrolled, then INSERT')
    page.js('window.scrollTo({top: 0, behavior: "instant"})')
    await_(lambda: page.box('lens-body')['top'] == lens['top'], 'the magnifier back in its place')
    page.no_faults()


@test
def on_a_phone_a_finger_scrolls_the_page_beside_the_picture_but_not_on_it(ctx):
    page = Page(ctx, phone=True)
    page.await_first_frame()
    box = page.canvas_box()
    text = page.box('status')
    if page.browser.pans:
        x, y = box['x'] + 100, text['bottom'] + 150
        touch_at(page, x, y, 'down')
        for step in range(1, 11):
            touch_at(page, x, y - 20 * step)
        touch_at(page, x, y - 200, 'up')
        await_(lambda: page.js('return scrollY') > 50, 'a finger dragged up the text to scroll the page')
        page.js('window.scrollTo({top: 0, behavior: "instant"})')
        await_(lambda: page.js('return scrollY') == 0, 'the page to scroll back')
    else:
        print(f'     {page.browser.name} does not scroll the page for touch actions: not tried',
              flush=True)
    x, y = box['x'] + 150, box['y'] + 250
    touch_at(page, x, y, 'down')
    for step in range(1, 6):
        touch_at(page, x, y - 20 * step)
    page.tap('Insert')  # and the frame it asks for: any scroll would have begun
    page.turned(1)
    page.await_model('a finger dragged up the picture, then INSERT')
    check(page.js('return scrollY') == 0, 'a finger dragged on the picture scrolled the page')
    aimed = page.aim()
    touch_at(page, x, y - 100, 'up')
    page.pressed(aimed[0] * 4, aimed[1] * 4)
    page.await_model(f'the lift after the drag on the picture, where the aim said {aimed}')
    if not page.browser.pinches:
        print(f'     {page.browser.name} does not zoom the page for touch actions: not tried',
              flush=True)
        page.no_faults()
        return
    # Two fingers spread apart on the text zoom the page; on the picture they do not.
    for (x, y), zooms in (((box['x'] + 150, box['y'] + 150), False),
                          ((box['x'] + 150, text['bottom'] + 150), True)):
        touch_at(page, x, y - 20, 'down', finger=0)
        touch_at(page, x, y + 20, 'down', finger=1)
        for step in range(1, 11):
            touch_at(page, x, y - 20 - 8 * step, finger=0)
            touch_at(page, x, y + 20 + 8 * step, finger=1)
        touch_at(page, x, y + 100, 'up', finger=1)
        touch_at(page, x, y - 100, 'up', finger=0)
        if zooms:
            await_(lambda: page.js('return visualViewport.scale') > 1.5,
                   'two fingers spread on the text to zoom the page')
        else:
            page.tap('Insert')
            page.turned(1)
            page.await_model('two fingers spread on the picture, then INSERT')
            check(page.js('return visualViewport.scale') == 1,
                  'two fingers spread on the picture zoomed the page')
    page.no_faults()


# --- solved, and a lost picture ----------------------------------------------------------

def solution(ctx):
    """The solution's presses, as the desktop's tests read them (picture_check --presses)."""
    run = subprocess.run([ctx.checker, '--presses', SOLUTION], capture_output=True, text=True)
    check(run.returncode == 0, f'picture_check cannot read the solution: {run.stderr.strip()}')
    return [tuple(int(v) for v in line.split(',')) for line in run.stdout.split()]


@test
def the_press_that_solves_the_knot_is_told_and_the_next_press_clears_it(ctx):
    page = Page(ctx)
    page.await_first_frame()
    # A stray press first, undone after the solution's presses: solved at the 14th
    # press. One more press clears it, and undoing that solves it again.
    steps = ([((100, 100), '')] + [(press, '') for press in solution(ctx)] +
             [((100, 100), 'Solved in 14 presses.'), ((500, 500), ''),
              ((500, 500), 'Solved in 16 presses.')])
    for count, ((x, y), said) in enumerate(steps, 1):
        page.click(x, y)
        page.await_model(f'press {count}, at {x},{y}')
        check(page.text('status') == said,
              f'after press {count} the page says {page.text("status")!r}, not {said!r}')
    page.no_faults()


LOST = ('The browser has taken the picture away. '
        'Reload the page to get it back (the puzzle starts again).')


@test
def a_lost_webgl_context_is_told_with_how_to_get_the_picture_back(ctx):
    page = Page(ctx)
    page.await_first_frame()
    page.js('window.__lose = document.getElementById("canvas").getContext("webgl")'
            '.getExtension("WEBGL_lose_context"); window.__lose.loseContext()')
    await_(lambda: page.text('status') == LOST, 'the page to say the picture is lost')
    page.press(401, 37)
    page.tap('Insert')
    page.settle()
    page.js('window.__lose.restoreContext()')
    page.settle()
    page.js('Module.solved(14)')  # as a press that solved the knot unseen would
    check(page.text('status') == LOST, f'the page says {page.text("status")!r}')
    page.no_faults()


class Context:
    def __init__(self, kind, url, site, checker, shots):
        self.kind, self.url, self.site, self.checker, self.shots = kind, url, site, checker, shots
        self.shot_count = 0
        self.browser = self.start()

    def start(self, webgl=True):
        return BROWSERS[self.kind](WATCH, webgl=webgl)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--site', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--browser', action='append', choices=sorted(BROWSERS),
                        help='the browsers to play in (both when none is named)')
    parser.add_argument('--only', help='run only the tests whose name contains this')
    args = parser.parse_args()

    server = serve.make_server(args.site)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f'http://127.0.0.1:{server.server_address[1]}/'
    shots = tempfile.mkdtemp(prefix='knotwerry-web-')
    print(f'Serving {args.site} at {url}', flush=True)

    passed = failed = 0
    try:
        for kind in args.browser or ['chromium', 'firefox']:
            started = time.monotonic()
            ctx = Context(kind, url, args.site, os.path.abspath(args.checker), shots)
            print(f'{kind}: started in {time.monotonic() - started:.1f} s', flush=True)
            try:
                for function in TESTS:
                    if args.only and args.only not in function.__name__:
                        continue
                    started = time.monotonic()
                    try:
                        function(ctx)
                        # Every path ends with no console error.
                        faults = ctx.browser.run('return window.__faults || []') + ctx.browser.errors()
                        check(not faults, f'the console shows errors: {json.dumps(faults)}')
                    except Exception as failure:
                        failed += 1
                        why = failure if isinstance(failure, Failure) else '\n' + traceback.format_exc()
                        print(f'FAIL {kind} {function.__name__}: {why}', flush=True)
                        continue
                    passed += 1
                    print(f'ok   {kind} {function.__name__} ({time.monotonic() - started:.1f} s)',
                          flush=True)
            finally:
                ctx.browser.quit()
    finally:
        server.shutdown()
    if failed:
        print(f'The screenshots are kept in {shots}')
    else:
        shutil.rmtree(shots)
    print(f'{passed} passed, {failed} failed')
    return 1 if failed or not passed else 0


if __name__ == '__main__':
    sys.exit(main())
