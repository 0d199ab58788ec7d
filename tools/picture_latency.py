#!/usr/bin/python3
"""How long a result picture takes to appear after the key that asks for it,
and the menu to come back after the key that leaves it, as a user sees it:
the screen is polled (tmux capture-pane, or the X window's pixels under Xvfb)
from just before the key is sent until it shows the settled picture (menu).

Usage: picture_latency.py VIBE DATA [--rounds=N] [--display=:N] CASE...
  CASE: tmux:COLSxROWS, kitty:COLSxROWS, xterm:COLSxROWS (xterm as a VT340,
  sixel). Prints one row per case: terminal, size, key-to-picture and
  picture-to-menu in ms (median and worst of the rounds).
Exit status 77 when a tool a case needs is missing.
"""
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy

# English, "Two Pendulums with Spring", Eigens run; then g moves the
# highlight to Graphics, whose Enter is the key measured.
SETUP = ["Escape", "Escape", "Right", "Right", "Return", "Return", "Return", "Down", "Return",
         "Escape", "Escape", "Right", "Right", "Return", "r", "Return"]
TMUX_NAMES = {"Escape": "Escape", "Right": "Right", "Down": "Down", "Return": "Enter",
              "space": "Space"}
POLL_LIMIT_S = 5.0


def need(*tools):
    for t in tools:
        if not shutil.which(t):
            print(f"{t} is not installed: skipped")
            sys.exit(77)


class Tmux:
    def __init__(self, vibe, data, cols, rows, work):
        need("tmux")
        self.t = ["tmux", "-L", f"latency-{os.getpid()}-{cols}x{rows}", "-f", "/dev/null"]
        subprocess.run(self.t + ["new", "-d", "-s", "m", "-x", str(cols), "-y", str(rows),
                                 f"env LC_ALL=C.UTF-8 '{vibe}' --backend=term --data='{data}'"],
                       check=True, cwd=work)

    def key(self, name):
        subprocess.run(self.t + ["send-keys", "-t", "m", TMUX_NAMES.get(name, name)], check=True)

    def state(self):
        out = subprocess.run(self.t + ["capture-pane", "-p", "-t", "m"],
                             capture_output=True, check=True).stdout
        # The top row has a clock and the picture says its time: digits
        # do not count.
        return out.translate(None, b"0123456789").split(b"\n")[1:]

    def matches(self, now, states):
        # The blinking pause mark differs in two rows (its first phase is
        # framed, the later ones not).
        return any(len(now) == len(s) and sum(a != b for a, b in zip(now, s)) <= 2
                   for s in states)

    def close(self):
        subprocess.run(self.t + ["kill-server"], capture_output=True)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XTerminal:
    """A terminal window on a private Xvfb; keys through XTEST, the screen
    read back with XGetImage."""

    def __init__(self, kind, vibe, data, cols, rows, work, display):
        need("Xvfb", "xdotool", kind)
        self.procs = []
        self.procs.append(subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", LC_ALL="C.UTF-8")
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.x11 = x11
        self.dpy = None
        deadline = time.monotonic() + POLL_LIMIT_S
        while time.monotonic() < deadline and not self.dpy:
            self.dpy = x11.XOpenDisplay(display.encode())
            if not self.dpy:
                time.sleep(0.05)
        if not self.dpy:
            raise RuntimeError("no X server")
        cmd = [vibe, "--backend=term", f"--data={data}"]
        if kind == "xterm":
            cmd = ["xterm", "-ti", "vt340", "-bg", "black", "-fg", "white", "-fa", "Monospace",
                   "-fs", "10", "-geometry", f"{cols}x{rows}", "-e"] + cmd
            cls = "xterm"
        else:
            cmd = ["kitty", "-o", "font_size=10", "-o", "remember_window_size=no",
                   "-o", f"initial_window_width={cols}c", "-o", f"initial_window_height={rows}c"] + cmd
            cls = "kitty"
        self.procs.append(subprocess.Popen(cmd, env=env, cwd=work, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
        self.env = env
        self.wid = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not self.wid:
            r = subprocess.run(["xdotool", "search", "--class", cls], env=env, capture_output=True,
                               text=True)
            ids = r.stdout.split()
            self.wid = int(ids[-1]) if ids else None
            if not self.wid:
                time.sleep(0.1)
        if not self.wid:
            raise RuntimeError(f"{kind} opened no window")
        subprocess.run(["xdotool", "windowmove", "--sync", str(self.wid), "0", "0"], env=env,
                       capture_output=True)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.wid)], env=env,
                       capture_output=True)
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(self.wid)], env=env,
                             capture_output=True, text=True).stdout
        vals = dict(line.split("=", 1) for line in geo.split() if "=" in line)
        self.w, self.h = int(vals.get("WIDTH", 800)), int(vals.get("HEIGHT", 600))
        self.rows = rows
        self.root = ctypes.c_ulong(ctypes.cast(self.x11.XDefaultRootWindow, ctypes.c_void_p).value)
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.root = self.x11.XDefaultRootWindow(self.dpy)
        time.sleep(1.5)  # the terminal starts the program and it answers the probe

    def key(self, name):
        sym = self.x11.XStringToKeysym(name.encode())
        code = self.x11.XKeysymToKeycode(self.dpy, sym)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x11.XFlush(self.dpy)

    def state(self):
        top = self.h // self.rows  # the top row has a clock
        img = self.x11.XGetImage(self.dpy, self.root, 0, top, self.w, self.h - top, 0xFFFFFFFF, 2)
        if not img:
            return b""
        im = img.contents
        pixels = numpy.frombuffer(ctypes.string_at(im.data, im.bytes_per_line * im.height),
                                  dtype=numpy.uint32)
        self.x11.XDestroyImage(img)
        return pixels

    def matches(self, now, states):
        # The picture says its time: a few hundred pixels may differ.
        return any(len(now) == len(s) and numpy.count_nonzero(now != s) < len(s) // 200
                   for s in states)

    def close(self):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


def settled_states(term, seconds=1.2):
    """Every screen seen while nothing is typed (a blink shows two)."""
    seen = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        now = term.state()
        if not term.matches(now, seen):
            seen.append(now)
        time.sleep(0.01)
    return seen


def time_until(term, key, states):
    """ms from just before the key until the screen is one of `states`."""
    start = time.monotonic()
    term.key(key)
    while time.monotonic() - start < POLL_LIMIT_S:
        if term.matches(term.state(), states):
            return (time.monotonic() - start) * 1000
    return float("inf")


def measure(term, rounds):
    for k in SETUP:
        term.key(k)
        time.sleep(0.25)
    time.sleep(0.8)
    term.key("g")  # the highlight on Graphics
    time.sleep(0.5)
    menu = settled_states(term)
    term.key("Return")
    time.sleep(1.5)
    picture = settled_states(term)
    term.key("space")
    time.sleep(1.5)
    if any(term.matches(p, menu) for p in picture):
        raise RuntimeError("the picture and the menu look the same")
    to_picture, to_menu = [], []
    for _ in range(rounds):
        to_picture.append(time_until(term, "Return", picture))
        time.sleep(0.6)
        to_menu.append(time_until(term, "space", menu))
        time.sleep(0.6)
    return to_picture, to_menu


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    opts = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
    if len(args) < 3:
        print(__doc__)
        return 2
    vibe, data = os.path.realpath(args[0]), os.path.realpath(args[1])
    rounds = int(opts.get("rounds", 5))
    display = opts.get("display", ":141")
    print(f"{'terminal':8} {'size':8} {'key-to-picture ms':>22} {'picture-to-menu ms':>22}")
    for case in args[2:]:
        kind, size = case.split(":")
        cols, rows = (int(v) for v in size.split("x"))
        with tempfile.TemporaryDirectory() as work:
            term = (Tmux(vibe, data, cols, rows, work) if kind == "tmux"
                    else XTerminal(kind, vibe, data, cols, rows, work, display))
            try:
                time.sleep(1.0)
                p, m = measure(term, rounds)
            finally:
                term.close()
        fmt = lambda v: f"{statistics.median(v):7.0f} (max {max(v):5.0f})"
        print(f"{kind:8} {size:8} {fmt(p):>22} {fmt(m):>22}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
