#!/usr/bin/python3
"""Frames per second and CPU of the Motion view in the window backend,
playing and paused, measured directly: the backend logs each present's
time (VIBE_PRESENT_LOG) and the CPU comes from /proc.

Needs a running X server (DISPLAY, e.g. Xvfb) and xdotool to type the keys.
Usage: window_fps.py VIBE DATA   Prints frames/s, frame interval (median,
largest ms) and CPU % for playing and paused.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

SETTLE_S, MEASURE_S = 1.5, 5.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def presents(path):
    with open(path) as f:
        return [int(l) for l in f if l.strip()]


def window_id(pid, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        r = subprocess.run(["xdotool", "search", "--pid", str(pid)], capture_output=True, text=True)
        ids = r.stdout.split()
        if ids:
            return ids[-1]
        time.sleep(0.1)
    sys.exit("no window appeared")


def keys(win, *names):
    for k in names:
        subprocess.run(["xdotool", "key", "--window", win, k], check=True)
        time.sleep(0.15)


def span(pid, log, seconds):
    """Frames per second, median and largest interval, CPU % over `seconds`."""
    before, c0, t0 = len(presents(log)), cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    stamps, c1, t1 = presents(log)[before:], cpu_seconds(pid), time.monotonic()
    gaps = [b - a for a, b in zip(stamps, stamps[1:])] or [0]
    return len(stamps) / (t1 - t0), statistics.median(gaps), max(gaps), 100 * (c1 - c0) / (t1 - t0)


def main():
    vibe, data = sys.argv[1], sys.argv[2]
    tmp = tempfile.mkdtemp()
    log = os.path.join(tmp, "presents")
    env = dict(os.environ, VIBE_PRESENT_LOG=log, SDL_AUDIODRIVER="dummy")
    p = subprocess.Popen([vibe, "--backend=window", f"--data={data}"], env=env, cwd=tmp,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        win = window_id(p.pid)
        time.sleep(1.0)
        # English; the Dynamics menu; Motion.
        keys(win, "Escape", "Escape", *["Right"] * 6, "Return", "m", "Return")
        time.sleep(SETTLE_S)
        play = span(p.pid, log, MEASURE_S)
        keys(win, "space")
        time.sleep(SETTLE_S)
        pause = span(p.pid, log, MEASURE_S)
        print("state    frames/s  median ms  largest ms  CPU %")
        for name, (fps, med, big, cpu) in (("playing", play), ("paused", pause)):
            print(f"{name:8} {fps:9.1f} {med:10.0f} {big:11.0f} {cpu:6.1f}")
    finally:
        p.kill()
        p.wait()


if __name__ == "__main__":
    main()
