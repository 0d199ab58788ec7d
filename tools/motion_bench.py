#!/usr/bin/python3
"""Frames per second and bytes per frame of the Motion view in the terminal
backend, per picture mode, in an 80 x 25 pseudo-terminal; and the CPU the
process uses while the view plays and while it is paused.

The program draws a frame, then sleeps to the next one: its output comes in
bursts, one per presented frame. A burst ends where no byte comes for 15 ms.

Usage: motion_bench.py VIBE DATA [MODE...]   (MODE: kitty sixel symbols;
default all three). Prints a table: mode, frames/s, bytes/frame (median
and largest), burst time (median ms), CPU % playing, CPU % paused.
"""
import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import termios
import time

KEYS = [b"\x1b", b"\x1b"] + [b"\x1b[C"] * 6 + [b"\r", b"m", b"\r"]
SETTLE_S, MEASURE_S, GAP_S = 1.5, 5.0, 0.015


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def drain(fd, seconds, bursts=None):
    end = time.monotonic() + seconds
    last, size, start = None, 0, None
    while True:
        left = end - time.monotonic()
        if left <= 0:
            break
        r, _, _ = select.select([fd], [], [], min(left, GAP_S))
        now = time.monotonic()
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if last is None or now - last > GAP_S:
                if bursts is not None and size:
                    bursts.append((size, last - start))
                size, start = 0, now
            size += len(chunk)
            last = now
        elif last is not None and now - last > GAP_S and size:
            if bursts is not None:
                bursts.append((size, last - start))
            size = 0
    return bursts


def measure(vibe, data, mode):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update({"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"})
        os.execv(vibe, [vibe, "--backend=term", f"--term-graphics={mode}", f"--data={data}"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 400, 640))
    drain(fd, 1.0)
    for k in KEYS:
        os.write(fd, k)
        drain(fd, 0.15)
    drain(fd, SETTLE_S)
    c0, t0 = cpu_seconds(pid), time.monotonic()
    bursts = drain(fd, MEASURE_S, [])
    c1, t1 = cpu_seconds(pid), time.monotonic()
    playing = 100 * (c1 - c0) / (t1 - t0)
    os.write(fd, b" ")  # pause
    drain(fd, 1.0)
    c0, t0 = cpu_seconds(pid), time.monotonic()
    drain(fd, 3.0)
    paused = 100 * (cpu_seconds(pid) - c0) / (time.monotonic() - t0)
    os.write(fd, b"\x1b")
    drain(fd, 0.5)
    os.kill(pid, 15)
    os.waitpid(pid, 0)
    sizes = [s for s, _ in bursts]
    return (len(bursts) / MEASURE_S, statistics.median(sizes), max(sizes),
            1000 * statistics.median(d for _, d in bursts), playing, paused)


def main():
    vibe, data = sys.argv[1], sys.argv[2]
    modes = sys.argv[3:] or ["kitty", "sixel", "symbols"]
    print("| backend | frames/s | bytes/frame median | bytes/frame max | burst ms | CPU % playing | CPU % paused |")
    print("|---|---|---|---|---|---|---|")
    for mode in modes:
        fps, med, top, ms, play, pause = measure(vibe, data, mode)
        print(f"| term {mode} 80x25 | {fps:.1f} | {med:.0f} | {top} | {ms:.1f} | {play:.1f} | {pause:.1f} |")


if __name__ == "__main__":
    main()
