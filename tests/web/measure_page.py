#!/usr/bin/python3
"""Measures the web page in Chromium and in Firefox against a bare WebGL page.

measure_page.py SITE [RUNS] [BROWSER ...]: prints Markdown tables, each figure the
median of RUNS (7 when none is given, at most 11), in each browser (both when none is
named).

- The download: every file of SITE, gzipped at level 9, as a static host would send it.
- First frame after navigation: from the start of navigation to the end of the first
  WebGL draw, made to wait for the renderer by reading one pixel back. The page and
  the bare page are loaded in turn in one browser, each from a blank page that has
  drawn its frames (so that neither pays for tearing down the other), and both have
  the HTTP cache warm.
- Press to frame: from the mousedown event (its timeStamp) to the end of the next draw,
  the pointer moved there and settled first.
- A press's own work in the page: the browser's mousedown, from the first listener on
  the window to the last (GLUT's handler, the flip, the check for "Solved").
- The stages of start-up in each page, from the same runs: when each file was asked
  for and had arrived, when the page was read, the .wasm compiled and instantiated,
  main entered, the WebGL context asked for and made, the first frame asked for and
  begun, the first shader, the first draw issued and ended (the median of each, ms
  from the start of navigation). They come from the browser's own timings and from a
  script of the measurement's own, put into both pages: nothing of it is in the page.

The bare page draws the same 38,416 points of grid/data/knot.bin with the same
camera, point size and colours, with WebGL and 30 lines of JavaScript: the floor of
what drawing these points costs a page. It makes its context and its shaders while
the table is fetched. Both are served as serve.py serves, under the strict policy. A
press there negates the same cross in its own array and draws again.
"""
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                                'packaging', 'web'))
import serve  # noqa: E402
from browsers import BROWSERS  # noqa: E402
from play_page import await_  # noqa: E402

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

# In both pages before their own scripts: the end of every draw, every mousedown as it
# enters the window and as it leaves it, and the stages of start-up (window.__stages, the
# first time each happened, ms from the start of navigation). Nothing of it is in the
# page itself.
STAMPS = r"""
window.__draws = [];
window.__downs = [];
window.__stages = {};
window.__contextAsked = [];
window.__extensions = 0;
const stamp = (name, time = performance.now()) => {
  if (!(name in window.__stages)) window.__stages[name] = time;
};
const wrap = (object, name, before, after) => {
  const original = object[name];
  object[name] = function (...args) {
    if (before) before.call(this, args);
    const result = original.apply(this, args);
    if (after) after.call(this, args, result);
    return result;
  };
};
for (const kind of [WebGLRenderingContext, WebGL2RenderingContext]) {
  for (const name of ['drawArrays', 'drawElements'])
    wrap(kind.prototype, name, () => stamp('the first draw issued'), function () {
      this.readPixels(0, 0, 1, 1, this.RGBA, this.UNSIGNED_BYTE, new Uint8Array(4));
      window.__draws.push(performance.now());
    });
  wrap(kind.prototype, 'getExtension', () => stamp('extensions: the first asked for'),
       () => { window.__stages['extensions: the last enabled'] = performance.now();
               window.__extensions += 1; });
  wrap(kind.prototype, 'createShader', () => stamp('the first shader made'));
  wrap(kind.prototype, 'useProgram', null, () => stamp('the first program in use'));
  wrap(kind.prototype, 'bufferData', () => stamp('the first buffer filled'));
  wrap(kind.prototype, 'clear', () => stamp('the first clear'));
}
wrap(HTMLCanvasElement.prototype, 'getContext', function (args) {
  if (this.id === 'canvas' && String(args[0]).startsWith('webgl')) {
    stamp('WebGL context asked for');
    window.__contextAsked.push([args[0], args[1] || null]);
  }
}, function (args) {
  if (this.id === 'canvas' && String(args[0]).startsWith('webgl')) stamp('WebGL context made');
});
for (const name of ['compileStreaming', 'instantiateStreaming', 'compile', 'instantiate'])
  wrap(WebAssembly, name, () => stamp('.wasm compile asked for'),
       (args, result) => result.then(made => stamp(made instanceof WebAssembly.Module ?
                                                   '.wasm compiled' : '.wasm instantiated')));
wrap(window, 'addEventListener', args => {
  if (args[0] === 'pointerdown') stamp('main entered');  // the program's first listener
  if (args[0] === 'keydown') stamp('glutInit');
});
// page.js ends by focusing the window; knotwerry.js begins by asking for its own address.
wrap(window, 'focus', () => stamp('page.js run'));
const currentScript = Object.getOwnPropertyDescriptor(Document.prototype, 'currentScript');
Object.defineProperty(Document.prototype, 'currentScript', {configurable: true, get() {
  const script = currentScript.get.call(this);
  if (script && script.src.endsWith('/knotwerry.js')) stamp('knotwerry.js begun');
  return script;
}});
wrap(window, 'requestAnimationFrame', args => {
  stamp('the first frame asked for');
  const frame = args[0];
  args[0] = time => { stamp('the first frame begun'); return frame(time); };
});
window.addEventListener('mousedown', e => window.__downs.push([e.timeStamp, performance.now()]), true);
window.addEventListener('mousedown', e => window.__downs[window.__downs.length - 1].push(performance.now()));
"""

# Two animation frames: what the page before left to draw is drawn.
SETTLE = 'await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))'

# What the browser's own timings say of the page and its files, ms from the start of
# navigation.
LOADED = r"""
const stages = Object.assign({}, window.__stages);
const page = performance.getEntriesByType('navigation')[0];
stages['the page fetched'] = page.responseEnd;
stages['the page read'] = page.domInteractive;
stages['its deferred scripts run'] = page.domContentLoadedEventStart;
for (const entry of performance.getEntriesByType('resource')) {
  const name = entry.name.split('/').pop();
  if (['page.js', 'page.css', 'knotwerry.js', 'knotwerry.wasm', 'bare.js', 'knot.bin'].includes(name)) {
    stages[name + ' asked for'] = entry.startTime;
    stages[name + ' fetched'] = entry.responseEnd;
  }
}
for (const entry of performance.getEntriesByType('paint'))
  stages['the page\'s ' + entry.name] = entry.startTime;
stages['the first draw ended'] = window.__draws[0];
return stages;
"""

# Its script in a file of its own, as the policy that serve.py sends allows no other.
BARE = r'''<!doctype html>
<html><head><meta charset="utf-8"><title>bare</title></head>
<body>
<canvas id="canvas" width="800" height="800"></canvas>
<script src="bare.js"></script>
</body></html>
'''

BARE_SCRIPT = r'''
'use strict';
document.body.style.margin = '8px';
const canvas = document.getElementById('canvas');
canvas.style.width = canvas.style.height = '800px';
const gl = canvas.getContext('webgl', {antialias: false, alpha: false});
const shader = (type, text) => {
  const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER,
  'attribute vec3 p; void main() { gl_Position = vec4(2.0 * p.x, -2.0 * p.z,' +
  ' (-(p.y - 10.0) - 25.5) / 24.5, 1.0); gl_PointSize = 5.0; }'));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
  'void main() { gl_FragColor = vec4(1.0); }'));
gl.linkProgram(program);
gl.useProgram(program);
gl.enable(gl.DEPTH_TEST);
gl.clearColor(1, 0, 0, 0);
let table, n;
function draw() {
  gl.bufferData(gl.ARRAY_BUFFER, table, gl.STREAM_DRAW);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.drawArrays(gl.POINTS, 0, n * n);
}
fetch('knot.bin').then(r => r.arrayBuffer()).then(bytes => {
  table = new Float32Array(bytes);
  n = Math.floor(Math.sqrt(table.length / 3));
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 0, 0);
  requestAnimationFrame(draw);
});
const negate = k => { for (let i = 3 * k; i < 3 * k + 3; ++i) table[i] = -table[i]; };
canvas.addEventListener('mousedown', event => {
  const r = Math.min(Math.floor(event.offsetX / 4), n), c = Math.min(Math.floor(event.offsetY / 4), n);
  for (let i = 0; i < n; ++i) { negate(i * n + r); negate(r * n + i); }
  negate(r * n + c);
  requestAnimationFrame(draw);
});
'''


def median(values, unit='ms', digits=0):
    return f'{statistics.median(values):.{digits}f} {unit}' if values else '—'


def spread(values):
    return f'{min(values):.0f} to {max(values):.0f}' if values else ''


def measure(kind, url, runs):
    browser = BROWSERS[kind](STAMPS)
    first = {'knotwerry': [], 'bare': []}
    stages = {'knotwerry': [], 'bare': []}
    press = {'knotwerry': [], 'bare': []}
    handler, extensions = [], []
    try:
        for run in range(runs + 1):  # the first round warms the cache, and is dropped
            for page in ('knotwerry', 'bare'):
                # From a blank page, settled: the page before is torn down there, not in
                # the figure of the page after it (in Chromium that takes the page after's
                # main thread for tens of ms, waiting on the GPU process).
                browser.open('about:blank')
                browser.run(SETTLE)
                browser.open(url + ('index.html' if page == 'knotwerry' else 'bare.html'))
                await_(lambda: browser.run('return window.__draws.length') > 0, f'{page}\'s first frame')
                if run:
                    first[page].append(browser.run('return window.__draws[0]'))
                    stages[page].append(browser.run(LOADED))
                    if page == 'knotwerry':
                        extensions.append(browser.run('return window.__extensions'))
                if run != runs:
                    continue
                # Presses on the last round, each awaited to its frame.
                browser.run(SETTLE)
                for i in range(4 * runs):
                    x, y = 8 + 37 + 17 * i, 8 + 101 + 13 * i
                    # The pointer there first, and any frame that asks for drawn (the
                    # page's magnifier asks for one as an aim starts): only the press's.
                    browser.mouse('move', x, y)
                    browser.run(SETTLE)
                    draws = browser.run('return window.__draws.length')
                    browser.mouse('down', x, y, 'left', ('left',))
                    browser.mouse('up', x, y, 'left')
                    await_(lambda: browser.run('return window.__draws.length') > draws, 'a press\'s frame')
                    down = browser.run('return window.__downs[window.__downs.length - 1]')
                    drawn = browser.run(f'return window.__draws[{draws}]')
                    press[page].append(drawn - down[0])
                    if page == 'knotwerry':
                        handler.append(down[2] - down[1])
        version = browser.version()
    finally:
        browser.quit()
    return {'first': first, 'stages': stages, 'press': press, 'handler': handler,
            'extensions': extensions, 'version': version}


def stage_table(name, stages, extensions):
    """The stages of each page in one browser, in the order they came: the median of
    each, ms from the start of navigation, and the step from the stage before."""
    for page, title in (('knotwerry', 'Knotwerry'), ('bare', 'Bare WebGL page')):
        runs = stages[page]
        names = {stage for run in runs for stage in run}
        medians = {stage: statistics.median(run[stage] for run in runs if stage in run)
                   for stage in names}
        print(f'| {name}, {title}: stage | median, ms from navigation | step |')
        print('|---|---|---|')
        before = 0.0
        for stage in sorted(names, key=medians.get):
            label = stage
            if stage == 'extensions: the last enabled':
                label += f' ({statistics.median(extensions):.0f} of them)'
            print(f'| {label} | {medians[stage]:.1f} | {medians[stage] - before:+.1f} |')
            before = medians[stage]
        print()


def main():
    if len(sys.argv) < 2:
        sys.exit('usage: measure_page.py SITE [RUNS] [BROWSER ...]')
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    kinds = sys.argv[3:] or ['chromium', 'firefox']

    rows = []
    total = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), 'rb') as file:
            data = file.read()
        packed = len(gzip.compress(data, 9))
        total += packed
        rows.append(f'| `{name}`, gzipped (of {len(data) / 1024:.0f} KiB) | {packed / 1024:.1f} KiB |')
    rows.append(f'| the download, gzipped | {total / 1024:.1f} KiB |')

    folder = tempfile.mkdtemp(prefix='knotwerry-measure-')
    for name in os.listdir(site):
        shutil.copy(os.path.join(site, name), folder)
    shutil.copy(os.path.join(TOP, 'grid', 'data', 'knot.bin'), folder)
    with open(os.path.join(folder, 'bare.html'), 'w') as file:
        file.write(BARE)
    with open(os.path.join(folder, 'bare.js'), 'w') as file:
        file.write(BARE_SCRIPT)
    server = serve.make_server(folder)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f'http://127.0.0.1:{server.server_address[1]}/'
    load = os.getloadavg()[0]
    results = {}
    try:
        for kind in kinds:
            results[kind] = measure(kind, url, runs)
    finally:
        server.shutdown()
        shutil.rmtree(folder)

    print(f'{time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())}, load average {load:.2f} before,'
          f' {os.getloadavg()[0]:.2f} after')
    print()
    print('| Figure | Value |')
    print('|---|---|')
    for row in rows:
        print(row)
    print()
    print('| Browser | Figure | Knotwerry | Bare WebGL page | Ratio |')
    print('|---|---|---|---|---|')
    for kind, result in results.items():
        name = f'{kind} {result["version"]}'
        for figure, values in ((f'first frame after navigation (median of {runs})', result['first']),
                               (f'press to frame (median of {4 * runs})', result['press'])):
            ratio = statistics.median(values['knotwerry']) / statistics.median(values['bare'])
            print(f'| {name} | {figure} | {median(values["knotwerry"])} ({spread(values["knotwerry"])})'
                  f' | {median(values["bare"])} ({spread(values["bare"])}) | {ratio:.2f} |')
        handler = result['handler']
        print(f'| {name} | a press\'s mousedown, first listener to last (median of {len(handler)})'
              f' | {median(handler, digits=2)} | | |')
    print()
    for kind, result in results.items():
        stage_table(f'{kind} {result["version"]}', result['stages'], result['extensions'])


if __name__ == '__main__':
    main()
