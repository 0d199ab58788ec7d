#!/usr/bin/python3
"""Vibe's batch sweeps on 1, 2, 4 and 8 threads, measured side by side in one run.

mech:1 (order 2, friction on), CSV to /dev/null:
  - Eigens over S1 from 1 to 4 and Harmonics over the forcing frequency, at
    --points (10^6);
  - Dynamics in varying mode: --sets values of M1, each a chain in time of
    --set-points (10^5) points; the sets are spread over the threads.
The runs of one table are taken in turn, --repeat times, and each keeps its
best, so that a change of the machine's load reaches them all alike; the load
average is printed before and after. With --baseline=VIBE a second binary
(an older build) runs beside the first at --jobs=1.

Usage: bench/batch_jobs.py build/vibe [--points=1000000] [--sets=5]
       [--set-points=100000] [--repeat=3] [--baseline=OTHER/vibe]
"""
import os
import subprocess
import sys
import time

JOBS = (1, 2, 4, 8)
M1 = (0.1, 0.15, 0.2, 0.25, 0.3)  # the varying mode takes at most five values


def vibe_cmd(vibe, inv, points, extra):
    """The problem and forcing of bench/batch_peers.py (which needs numpy)."""
    rng = "0:100:%d" % points if inv == "dynamics" else "1:4:%d" % points
    cmd = [vibe, "--batch=" + inv, "--variant=mech:1", "--range=" + rng]
    if inv != "eigens":
        cmd += ["--rhs=9", "--omega=2", "--mult=0.1", "--phase=0"]
    return cmd + extra


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])


def interleaved_best(commands, repeat):
    """The best time of each command, the commands taken in turn."""
    best = [float("inf")] * len(commands)
    for _ in range(repeat):
        for i, cmd in enumerate(commands):
            t0 = time.perf_counter()
            run(cmd)
            best[i] = min(best[i], time.perf_counter() - t0)
    return best


def main():
    vibe = os.path.abspath(sys.argv[1])
    opts = dict(a[2:].split("=", 1) for a in sys.argv[2:] if a.startswith("--"))
    points = int(opts.get("points", 1000000))
    sets = int(opts.get("sets", 5))
    set_points = int(opts.get("set-points", 100000))
    repeat = int(opts.get("repeat", 3))
    baseline = opts.get("baseline")
    print("%d cores; load average before: %s" % (os.cpu_count(), load()))
    cases = [
        ("eigens", "%d points" % points, lambda j, v=vibe: vibe_cmd(v, "eigens", points, j)),
        ("harmonics", "%d points" % points, lambda j, v=vibe: vibe_cmd(v, "harmonics", points, j)),
        ("dynamics", "%d sets of %d points" % (sets, set_points),
         lambda j, v=vibe: vibe_cmd(v, "dynamics", set_points,
                                    ["--vary=M1:" + ",".join("%g" % m for m in M1[:sets])] + j)),
    ]
    print("investigation  size                    jobs     time   speed-up  per thread")
    for inv, size, cmd in cases:
        commands = [cmd(["--jobs=%d" % j, "--out=/dev/null"]) for j in JOBS]
        if baseline:
            commands.append([os.path.abspath(baseline)] + commands[0][1:])
        times = interleaved_best(commands, repeat)
        for j, t in zip(JOBS, times):
            print("%-13s  %-22s %4d %8.3f s %8.2f %10.2f" % (inv, size, j, t, times[0] / t,
                                                            times[0] / t / j))
        if baseline:
            print("%-13s  %-22s %4s %8.3f s %8.2f   (baseline binary, --jobs=1)" % (
                inv, size, "1", times[-1], times[0] / times[-1]))
    print("load average after: %s" % load())


if __name__ == "__main__":
    main()
