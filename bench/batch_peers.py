#!/usr/bin/python3
"""Vibe's batch mode beside batched numpy, measured side by side in one run.

The three investigations of "Two Pendulums with Spring" (mech:1, order 2,
friction on) at 10^6 points:
  - Eigens over the argument S1 from 1 to 4: numpy builds the 10^6 first-order
    matrices [[0, I], [-A^-1 C, -A^-1 B]] at once (np.linalg.solve on the
    stack), takes np.linalg.eigvals of the (10^6, 4, 4) stack and sorts the
    pairs (Im, -Re) by frequency;
  - Harmonics over the forcing frequency from 1 to 4: one batched complex
    np.linalg.solve of (C - w^2 A + i w B) X = F on the (10^6, 2, 2) stack;
  - Dynamics in time, 10^6 steps of 10^-4 with the forcing cos(2 t): one
    Runge-Kutta step per interval as Vibe makes it. A chain in time cannot be
    batched, so numpy batches what can be (the step matrix and the forcing
    part of every step at once) and loops y <- M y + f_k in Python.
Each peer writes its columns with np.save; Vibe writes CSV (--out=/dev/null
and to a file) and .npy. Every time is the best of --repeat runs, taken in
turn. The peers' results are compared with Vibe's (largest relative
difference), so both computed the same thing. Then the --jobs table of Vibe
on Eigens and Harmonics.

Usage: bench/batch_peers.py build/vibe [--points=1000000] [--repeat=3]
numpy runs with OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE unset (this command
only); the script prints which BLAS numpy uses.
"""
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

# mech:1 at its starting values: M1 L1 S1 M2 L2 S2 L0 Cp g b11 b12 b22.
P = [0.1, 0.4, 0.2, 0.2, 0.3, 0.1, 0.3, 1.0, 9.80665, 0.02, 0.01, 0.02]
FAMPL, FMULT, FPHASE, FOMEGA = 1.0, 0.1, 0.0, 2.0
DYN_END = 100.0
DYN_START = 5e-6  # a start at 0 runs from 5e-6, as Vibe's matrix test puts it


def matrices(s1):
    """A, B, C of mech:1 for an array of S1 values: (N, 2, 2) each."""
    M1, L1, _, M2, L2, S2, L0, Cp, g, b11, b12, b22 = P
    s1 = np.asarray(s1, dtype=float)
    N = s1.size
    m = (s1 - S2) / L0
    w = 1.0 / (1.0 + m * m)
    A = np.zeros((N, 2, 2))
    A[:, 0, 0], A[:, 1, 1] = M1 * L1 ** 2, M2 * L2 ** 2
    B = np.broadcast_to(np.array([[b11, b12], [b12, b22]]), (N, 2, 2))
    C = np.empty((N, 2, 2))
    C[:, 0, 0] = M1 * L1 * g + Cp * w * s1 ** 2
    C[:, 0, 1] = C[:, 1, 0] = -Cp * w * s1 * S2
    C[:, 1, 1] = M2 * L2 * g + Cp * w * S2 ** 2
    return A, B, C


def first_order(A, B, C):
    N = A.shape[0]
    F = np.zeros((N, 4, 4))
    F[:, 0, 2] = F[:, 1, 3] = 1.0
    F[:, 2:, :2] = -np.linalg.solve(A, C)
    F[:, 2:, 2:] = -np.linalg.solve(A, B)
    return F


def numpy_eigens(points, out):
    args = 1.0 + (4.0 - 1.0) / (points - 1) * np.arange(points)
    lam = np.linalg.eigvals(first_order(*matrices(args)))
    order = np.argsort(-lam.imag, axis=1, kind="stable")
    lam = np.take_along_axis(lam, order, axis=1)[:, :2]
    table = np.column_stack([args, lam[:, 0].imag, -lam[:, 0].real, lam[:, 1].imag, -lam[:, 1].real])
    save(out, table)
    return table


def numpy_harmonics(points, out):
    w = 1.0 + (4.0 - 1.0) / (points - 1) * np.arange(points)
    A, B, C = matrices(np.full(1, P[2]))
    K = C[0] - w[:, None, None] ** 2 * A[0] + 1j * w[:, None, None] * B[0]
    F = np.full((points, 2, 1), FAMPL * FMULT * np.exp(1j * FPHASE))
    X = np.linalg.solve(K, F)[:, :, 0]
    table = np.column_stack([w, X[:, 0].real, X[:, 0].imag, X[:, 1].real, X[:, 1].imag])
    save(out, table)
    return table


def numpy_dynamics(points, out, y0):
    h = (DYN_END - DYN_START) / (points - 1)
    A, B, C = matrices(np.full(1, P[2]))
    F = first_order(A, B, C)[0]
    G = np.concatenate([np.zeros(2), np.linalg.solve(A[0], np.full(2, FAMPL * FMULT))])
    # The step matrix M (the step on the state) and the forcing part f_k of
    # every step, batched over k.
    I = np.eye(4)
    k1 = F
    k2 = F @ (I + h / 2 * k1)
    k3 = F @ (I + h / 2 * k2)
    k4 = F @ (I + h * k3)
    M = I + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
    t = DYN_START + h * np.arange(points - 1)
    force = lambda tt: np.cos(FOMEGA * tt + FPHASE)[:, None] * G
    g1, g2, g3 = force(t), force(t + h / 2), force(t + h)
    f1 = g1
    f2 = (h / 2) * f1 @ F.T + g2
    f3 = (h / 2) * f2 @ F.T + g2
    f4 = h * f3 @ F.T + g3
    f = h / 6 * (f1 + 2 * f2 + 2 * f3 + f4)
    ys = np.empty((points, 4))
    y = np.array(y0, dtype=float)
    ys[0] = y
    for k in range(points - 1):
        y = M @ y + f[k]
        ys[k + 1] = y
    # Vibe's columns: arg, then per coordinate its value and velocity.
    table = np.column_stack([DYN_START + h * np.arange(points), ys[:, 0], ys[:, 2], ys[:, 1], ys[:, 3]])
    save(out, table)
    return table


def save(out, table):
    """The peer's output as Vibe writes it: .npy, or CSV through np.savetxt."""
    if out.endswith(".npy"):
        np.save(out, table)
    else:
        n = table.shape[0]
        full = np.column_stack([np.zeros(n), np.arange(n), table])
        np.savetxt(out, full, fmt=["%d", "%d"] + ["%.17g"] * table.shape[1], delimiter=",",
                   header="set,point,arg", comments="")


def best(fn, repeat):
    times = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t0)
    return min(times)


def vibe_cmd(vibe, inv, points, extra):
    rng = "0:%g:%d" % (DYN_END, points) if inv == "dynamics" else "1:4:%d" % points
    cmd = [vibe, "--batch=" + inv, "--variant=mech:1", "--range=" + rng]
    if inv != "eigens":
        cmd += ["--rhs=9", "--omega=%g" % FOMEGA, "--mult=%g" % FMULT, "--phase=%g" % FPHASE]
    return cmd + extra


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def vibe_table(path):
    a = np.load(path)
    return np.column_stack([a[name] for name in a.dtype.names[2:]])


def rel_diff(a, b):
    """The largest difference in a column relative to the column's largest value."""
    return float(np.max(np.max(np.abs(a - b), axis=0) / np.max(np.abs(b), axis=0)))


def main():
    vibe = os.path.abspath(sys.argv[1])
    opts = dict(a[2:].split("=", 1) for a in sys.argv[2:] if a.startswith("--"))
    points = int(opts.get("points", 1000000))
    repeat = int(opts.get("repeat", 3))
    env_note = ", ".join("%s=%s" % (k, os.environ[k]) for k in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE")
                         if k in os.environ) or "none set"
    print("numpy %s, BLAS/LAPACK: %s; OPENBLAS_* for this run: %s" % (
        np.__version__, os.path.realpath("/usr/lib/x86_64-linux-gnu/liblapack.so.3"), env_note))
    print("load average before: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
    with tempfile.TemporaryDirectory() as tmp:
        peers = {"eigens": numpy_eigens, "harmonics": numpy_harmonics, "dynamics": numpy_dynamics}
        print("\n%d points (numpy CSV: one run; the others best of %d); Vibe with --jobs=8" % (points, repeat))
        print("investigation        numpy csv  numpy npy  vibe csv   vibe npy  |  csv/csv  npy/npy  "
              "max rel diff")
        for inv in ("eigens", "harmonics", "dynamics"):
            npy = os.path.join(tmp, inv + ".npy")
            run(vibe_cmd(vibe, inv, points, ["--jobs=8", "--format=npy", "--out=" + npy]))
            ours = vibe_table(npy)
            y0 = ours[0, [1, 3, 2, 4]]  # x1, x2, v1, v2
            def peer(name):
                out = os.path.join(tmp, inv + "-numpy." + name)
                return lambda: (peers[inv](points, out, y0) if inv == "dynamics" else peers[inv](points, out))
            diff = rel_diff(peer("npy")(), ours)
            t_np = best(peer("npy"), repeat)
            t_np_csv = best(peer("csv"), 1)
            t_csv = best(lambda: run(vibe_cmd(vibe, inv, points, ["--jobs=8", "--out=/dev/null"])), repeat)
            t_npy = best(lambda: run(vibe_cmd(vibe, inv, points, ["--jobs=8", "--format=npy", "--out=" + npy])),
                         repeat)
            print("%-20s %8.3f s %8.3f s %8.3f s %8.3f s | %8.3f %8.3f   %.1e" % (
                inv + (" (in time)" if inv == "dynamics" else ""), t_np_csv, t_np, t_csv, t_npy,
                t_csv / t_np_csv, t_npy / t_np, diff))
        print("\n--jobs on %d points (CSV to /dev/null), best of %d" % (points, repeat))
        print("investigation  jobs   time      speed-up  per thread")
        for inv in ("eigens", "harmonics"):
            base = None
            for jobs in (1, 2, 4, 8):
                t = best(lambda: run(vibe_cmd(vibe, inv, points, ["--jobs=%d" % jobs, "--out=/dev/null"])),
                         repeat)
                base = base or t
                print("%-13s %4d %8.3f s %8.2f %10.2f" % (inv, jobs, t, base / t, base / t / jobs))
    print("\nload average after: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))


if __name__ == "__main__":
    main()
