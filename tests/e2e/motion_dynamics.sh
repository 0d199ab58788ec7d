#!/usr/bin/env bash
# The Motion view playing a Dynamics result: Two Pendulums with Spring with
# x(0) = (0.3, -0.2) and 41 points over 1..5 set in the Dynamics parameters
# screen by keys, run, then Motion snapped at three virtual times on the
# table's grid (t = 1.4, 1.8, 2.2). Each bob must sit at L sin(phi), L cos(phi)
# from its pivot, phi from --batch=dynamics with the same --init and range,
# within a pixel. The frame a snapshot shows is the one drawn a frame (40 ms)
# before it: the view draws, then sleeps to the next frame.
set -u
source "$(dirname "$0")/e2e_lib.sh"

# English; Dynamics, Parameters: Steps (3rd field) 41, then X(0) of both
# coordinates (11th and 14th fields); save; Run; Motion.
mkdir m && (cd m && printf '%s\n' "<Esc> <Esc> <Right> <Right> <Right> <Right> <Right> <Right> <Enter>
<Enter> <Down> <Down> 41 <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> 0.3
<Down> <Down> <Down> -0.2 <snap params> <Ctrl+Enter>
r <Enter> <snap run> m <Enter> <wait 440> <snap a> <wait 400> <snap b> <wait 400> <snap c>
<Esc> <Esc> <Esc> <Alt+X> <Right> <Enter>" > keys &&
  "$vibe" --backend=headless --data="$data" --keys=keys --snap=S > out.txt 2> err.txt)
check "motion dynamics: the session ends normally" test $? -eq 0
check "motion dynamics: the initial conditions typed" has m/S-params.txt "   2     -0.20000        0.00000 "
check "motion dynamics: 41 points typed" has m/S-params.txt "Number of Steps :        41"
"$vibe" --batch=dynamics --variant=mech:1 --init=0.3,-0.2,0,0 --range=1:5:41 > dyn.csv
check "motion dynamics: the batch run" test "$(wc -l < dyn.csv)" -eq 42
check "motion dynamics: each bob at the run's angle, three times" "$python" - "$e2e_dir" dyn.csv \
  m/S-a.png 1.4 m/S-b.png 1.8 m/S-c.png 2.2 <<'PY'
import sys
sys.path.insert(0, sys.argv.pop(1))
from pendulum_pixels import bobs_off
rows = [[float(v) for v in l.split(",")] for l in list(open(sys.argv[1]))[1:]]
bad = 0
for path, t in zip(sys.argv[2::2], map(float, sys.argv[3::2])):
    row = min(rows, key=lambda r: abs(r[2] - t))
    assert abs(row[2] - t) < 1e-9, (row[2], t)
    bad += bobs_off(path, t, [row[3], row[5]])  # x1, x2: the angles
sys.exit(1 if bad else 0)
PY
exit $fail
