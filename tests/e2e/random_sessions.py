#!/usr/bin/env python3
"""Random sessions: seeded key scripts of keys, clicks and waits, each run
through the real program in the headless backend with a wall-clock limit.

A session fails when it hangs (runs past the limit), ends with a status other
than 0 (quit) or 3 (script exhausted), prints a sanitizer report, or quits
leaving counted blocks behind. A failing script is shrunk to the shortest
form that still fails the same way, and printed with the command that
replays it.

Every session runs in a private mount namespace where the whole file tree is
read-only and the working directory is an empty tmpfs: random keys reach the
file browser (delete, rename, copy) and the program runs as whatever user
runs the tests. Without user namespaces the run is skipped (status 77).

The short run of the tests:
    random_sessions.py build/vibe data --sessions=40 --keys=400 --seed=1
A long run by hand, under the sanitizer build:
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    tests/e2e/random_sessions.py build-asan/vibe data \
        --sessions=2000 --keys=400 --seed=1000 --jobs=6 --limit=60
Replay one session's script: --replay=FILE (prints how it ended).
"""
import argparse
import concurrent.futures
import os
import random
import re
import signal
import subprocess
import sys
import tempfile

SKIP = 77

NAMED = ["Enter"] * 14 + ["Esc"] * 10 + ["Up", "Down", "Left", "Right"] * 4 + [
    "Tab", "BTab", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "Bksp",
    "Ctrl+Enter", "Ctrl+Enter", "Space", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "Ctrl+F1", "Ctrl+F2", "Ctrl+F3", "Ctrl+F4",
    "Ctrl+F5", "Alt+F1", "Alt+F5", "Ctrl+Home", "Ctrl+End"]
ALT = ["Alt+" + c for c in "ABCDEFGHIJKLMNOPQRSTUVWYZ"]  # Alt+X below, rarer
LATIN = list("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
CYRILLIC = list("абвгдежзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")
DIGITS = list("0123456789") + [".", "-", "+", ",", "*", "/", "(", ")", "=", "_"]
SHIFTS = ["L", "R", "C", "A", "LCA", "none"]
WAITS = [10, 50, 100, 500, 2000, 10000]

SANITIZER = re.compile(r"ERROR: \w*Sanitizer|runtime error:|SUMMARY: \w+Sanitizer|"
                       r"Sanitizer has encountered a fatal error")


def random_token(rng):
    r = rng.random()
    if r < 0.40:
        return "<%s>" % rng.choice(NAMED)
    if r < 0.52:
        return "<%s>" % rng.choice(ALT)
    if r < 0.522:  # the exit window: rare, or few sessions would use their keys
        return "<Alt+X>"
    if r < 0.65:
        return rng.choice(LATIN)
    if r < 0.75:
        return rng.choice(CYRILLIC)
    if r < 0.86:
        return rng.choice(DIGITS)
    if r < 0.92:
        if rng.random() < 0.8:
            return "<click %d %d>" % (rng.randrange(25), rng.randrange(80))
        return "<click px %d %d>" % (rng.randrange(640), rng.randrange(480))
    if r < 0.98:
        return "<wait %d>" % rng.choice(WAITS)
    return "<shift %s>" % rng.choice(SHIFTS)


def session_script(seed, keys):
    rng = random.Random(seed)
    return [random_token(rng) for _ in range(keys)]


# Root makes the mount namespace itself; anyone else needs a user namespace
# for it (which a chroot does not allow, so there root must not ask for one).
UNSHARE = ["unshare", "-m"] if os.geteuid() == 0 else ["unshare", "-rm"]


def sandbox_works():
    try:
        return subprocess.run(UNSHARE + ["true"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=20).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


# Inside the namespace: every mount read-only, a tmpfs as the working
# directory, then the program with the script on standard input.
SANDBOX = r'''
for m in $(awk '{print $5}' /proc/self/mountinfo); do
  mount -o remount,bind,ro "$m" 2>/dev/null
done
mount -t tmpfs -o size=64m vibe-session "$1" || exit 125
cd "$1" || exit 125
shift
exec "$@"
'''


def run_session(vibe, data, tokens, limit):
    """('ok'|'hang'|'status N'|'sanitizer'|'leak', detail); tokens: a list or a script text."""
    text = tokens if isinstance(tokens, str) else " ".join(tokens) + "\n"
    with tempfile.TemporaryDirectory(prefix="vibe-random-") as work:
        cmd = UNSHARE + ["--propagation", "private", "sh", "-c", SANDBOX, "sandbox",
               work, vibe, "--backend=headless", "--data=" + data, "--keys=-"]
        # Its own process group, so that a hang is ended with everything it started.
        p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, start_new_session=True)
        try:
            stdout, stderr = p.communicate(text.encode(), timeout=limit)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.communicate()
            return "hang", "no end after %g s" % limit
    out = stdout.decode(errors="replace")
    err = stderr.decode(errors="replace")
    if SANITIZER.search(err):
        m = SANITIZER.search(err)
        line = err[m.start():].splitlines()[0]
        return "sanitizer", line
    if p.returncode == 125:
        raise RuntimeError("sandbox set-up failed: " + err.strip())
    if p.returncode not in (0, 3):
        tail = err.strip().splitlines()[-1:] or [""]
        return "status %d" % p.returncode, tail[0]
    if p.returncode == 0 and "kz_alocnt" in out:
        return "leak", out.strip().splitlines()[-1]
    return "ok", "quit" if p.returncode == 0 else "exhausted"


def shrink(vibe, data, tokens, kind, limit):
    """The shortest script found that still fails with the same kind."""
    def fails(t):
        return run_session(vibe, data, t, limit)[0] == kind

    # The shortest failing prefix first (keys after the fault rarely matter).
    lo, hi = 1, len(tokens)
    while lo < hi:
        mid = (lo + hi) // 2
        if fails(tokens[:mid]):
            hi = mid
        else:
            lo = mid + 1
    tokens = tokens[:hi]
    # Then drop chunks, halving their size (ddmin without complements).
    chunk = max(1, len(tokens) // 2)
    while chunk >= 1:
        i, changed = 0, False
        while i < len(tokens):
            trial = tokens[:i] + tokens[i + chunk:]
            if trial and fails(trial):
                tokens, changed = trial, True
            else:
                i += chunk
        if not changed:
            chunk //= 2
    return tokens


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("vibe")
    ap.add_argument("data")
    ap.add_argument("--sessions", type=int, default=40)
    ap.add_argument("--keys", type=int, default=400)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--limit", type=float, default=30.0, help="seconds per session")
    ap.add_argument("--shrink-limit", type=float, default=None,
                    help="seconds per session while shrinking (default: the limit)")
    ap.add_argument("--replay", help="run one script file and say how it ended")
    a = ap.parse_args()
    vibe, data = os.path.realpath(a.vibe), os.path.realpath(a.data)
    if not sandbox_works():
        print("random sessions skipped: no private mount namespace (unshare -rm)")
        return SKIP
    if a.replay:
        with open(a.replay, encoding="utf-8") as f:
            tokens = f.read()
        kind, detail = run_session(vibe, data, tokens, a.limit)
        print(kind, detail)
        return 0 if kind == "ok" else 1

    seeds = range(a.seed, a.seed + a.sessions)
    failures, quit = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        jobs = {pool.submit(run_session, vibe, data, session_script(s, a.keys), a.limit): s
                for s in seeds}
        for job in concurrent.futures.as_completed(jobs):
            kind, detail = job.result()
            if kind != "ok":
                failures.append((jobs[job], kind, detail))
            quit += detail == "quit"
    failures.sort()
    hangs = sum(1 for f in failures if f[1] == "hang")
    print("sessions %d, keys %d, hangs %d, reports %d (%d quit through the exit window "
          "before their last key)" %
          (a.sessions, a.sessions * a.keys, hangs, len(failures) - hangs, quit))
    for seed, kind, detail in failures:
        tokens = shrink(vibe, data, session_script(seed, a.keys), kind,
                        a.shrink_limit or a.limit)
        print("\nseed %d: %s (%s)" % (seed, kind, detail))
        print("shortest script (%d tokens):" % len(tokens))
        print("  " + " ".join(tokens))
        print("replay: printf '%%s\\n' '%s' > s.keys && %s --backend=headless --data=%s --keys=s.keys"
              % (" ".join(tokens).replace("'", "'\\''"), vibe, data))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
