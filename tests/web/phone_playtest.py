#!/usr/bin/python3
"""A phone for a playtest: the page in Chromium emulating a phone held upright (412 x 915
CSS pixels, device pixel ratio 2.625, touch only), served with the strict policy, kept
alive between commands. A player sends one command at a time and looks at screenshots.

    phone_playtest.py start [SITE]   start the phone with the page built in SITE
                                     (build/web when none is given); prints "ready"
    phone_playtest.py down X Y       put a finger down at CSS pixel (X, Y) of the screen,
                                     from its top-left; like a real finger it lands up
                                     to 10 pixels from there, at random
    phone_playtest.py move X Y       slide the finger to (X, Y), give or take a pixel
    phone_playtest.py up             lift the finger
    phone_playtest.py shot FILE.png  save the screen as the player sees it (1082 x 2402
                                     pixels: 2.625 a CSS pixel)
    phone_playtest.py stop           close the phone

The screen is 412 CSS pixels wide and 915 high. Dragging a finger on the text scrolls the
page, as on a phone. Each command returns once the page has handled it and drawn what it
draws; it prints "ok", or what went wrong. The phone lives in a process of its own, which
the commands reach through a socket in $KNOTWERRY_PLAYTEST_DIR (/tmp/knotwerry-playtest
when unset); its log is there too.
"""
import json
import math
import os
import random
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                                'packaging', 'web'))
import serve  # noqa: E402
from browsers import PHONE, Chromium  # noqa: E402

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
FOLDER = os.environ.get('KNOTWERRY_PLAYTEST_DIR', '/tmp/knotwerry-playtest')
SOCKET = os.path.join(FOLDER, 'phone.sock')
LANDING = 10.0    # CSS pixels a finger lands from where it was aimed, at most
SLIDE = 1.0       # CSS pixels a move ends from where it was asked, at most
START_LIMIT = 90  # seconds for the phone to start and show the page's first frame

# Two animation frames: every event before has been handled and its frame drawn.
SETTLED = 'await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))'


class Phone:
    def __init__(self, site):
        self.server = serve.make_server(site)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.browser = Chromium('')
        self.browser.phone()
        self.browser.open(f'http://127.0.0.1:{self.server.server_address[1]}/')
        deadline = time.monotonic() + START_LIMIT
        while not self.browser.run('return document.getElementById("status").textContent'
                                   ' !== "Loading\\u2026"'):
            if time.monotonic() > deadline:
                raise RuntimeError('the page did not finish loading')
            time.sleep(0.1)
        self.browser.run(SETTLED)
        self.finger = None  # where the finger is, CSS pixels
        self.chance = random.Random()

    def on_screen(self, x, y):
        return (min(max(x, 0.0), PHONE['width'] - 0.01), min(max(y, 0.0), PHONE['height'] - 0.01))

    def command(self, words):
        name, args = words[0], words[1:]
        if name in ('down', 'move'):
            if len(args) != 2:
                return f'usage: {name} X Y'
            try:
                x, y = float(args[0]), float(args[1])
            except ValueError:
                return f'usage: {name} X Y (numbers, CSS pixels)'
            if name == 'down' and self.finger is not None:
                return 'the finger is already down: lift it first (up)'
            if name == 'move' and self.finger is None:
                return 'no finger is down: put one down first (down X Y)'
            reach = LANDING if name == 'down' else SLIDE
            angle, distance = self.chance.uniform(0, 2 * math.pi), reach * math.sqrt(self.chance.random())
            x, y = self.on_screen(x + distance * math.cos(angle), y + distance * math.sin(angle))
            if name == 'move':  # a finger slides: through the points between
                steps = max(1, math.ceil(math.dist(self.finger, (x, y)) / 4))
                for step in range(1, steps):
                    self.browser.touch('move', self.finger[0] + (x - self.finger[0]) * step / steps,
                                       self.finger[1] + (y - self.finger[1]) * step / steps)
            self.browser.touch(name, x, y)
            self.finger = (x, y)
        elif name == 'up':
            if args:
                return 'usage: up'
            if self.finger is None:
                return 'no finger is down'
            self.browser.touch('up', *self.finger)
            self.finger = None
        elif name == 'shot':
            if len(args) != 1 or not args[0].endswith('.png'):
                return 'usage: shot FILE.png'
            png = self.browser.screenshot(0, 0, PHONE['width'], PHONE['height'])
            with open(args[0], 'wb') as file:
                file.write(png)
        else:
            return f'no command {name}: down X Y, move X Y, up, shot FILE.png, stop'
        self.browser.run(SETTLED)
        return 'ok'

    def close(self):
        self.browser.quit()
        self.server.shutdown()


def run_phone(site):
    """The phone's own process: answers one command a connection until stop."""
    phone = Phone(site)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    if os.path.exists(SOCKET):
        os.unlink(SOCKET)
    listener.bind(SOCKET)
    listener.listen(1)
    print('ready', flush=True)
    try:
        while True:
            connection, _ = listener.accept()
            with connection:
                words = json.loads(connection.makefile().readline())
                if words == ['stop']:
                    connection.sendall(b'ok\n')
                    return
                if words == ['ping']:  # start asks whether a phone is running
                    connection.sendall(b'ok\n')
                    continue
                try:
                    reply = phone.command(words)
                except Exception as failure:  # the reply says it; the phone stays up
                    reply = f'the phone failed: {failure}'
                connection.sendall((reply + '\n').encode())
    finally:
        listener.close()
        os.unlink(SOCKET)
        phone.close()


def send(words):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        client.connect(SOCKET)
    except OSError:
        return 'the phone is not running: start it with phone_playtest.py start'
    with client:
        client.sendall((json.dumps(words) + '\n').encode())
        return client.makefile().readline().strip() or 'the phone closed'


def start(site):
    if os.path.exists(SOCKET) and send(['ping']) == 'ok':
        return 'the phone is already running (phone_playtest.py stop closes it)'
    if not os.path.exists(os.path.join(site, 'index.html')):
        return f'no page in {site}: build it with make web'
    os.makedirs(FOLDER, exist_ok=True)
    log = open(os.path.join(FOLDER, 'phone.log'), 'w')
    process = subprocess.Popen([sys.executable, os.path.abspath(__file__), 'run', site],
                               stdout=subprocess.PIPE, stderr=log, stdin=subprocess.DEVNULL,
                               start_new_session=True, text=True)
    line = process.stdout.readline().strip()
    if line != 'ready':
        process.wait()
        return f'the phone did not start; see {log.name}'
    return 'ready'


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ('-h', '--help'):
        print(__doc__)
        return 0 if len(sys.argv) > 1 else 2
    if sys.argv[1] == 'run':
        run_phone(sys.argv[2])
        return 0
    if sys.argv[1] == 'start':
        reply = start(os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                                      os.path.join(TOP, 'build', 'web')))
    else:
        words = sys.argv[1:]
        if words[0] == 'shot' and len(words) == 2:
            words[1] = os.path.abspath(words[1])
        reply = send(words)
    print(reply)
    return 0 if reply in ('ok', 'ready') else 1


if __name__ == '__main__':
    sys.exit(main())
