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
from png_lit import Image
import math
rows = [[float(v) for v in l.split(",")] for l in list(open(sys.argv[1]))[1:]]
bad = 0
for path, t in zip(sys.argv[2::2], map(float, sys.argv[3::2])):
    row = min(rows, key=lambda r: abs(r[2] - t))
    assert abs(row[2] - t) < 1e-9, (row[2], t)
    phis = [row[3], row[5]]  # x1, x2: the angles
    img = Image(path)
    def cluster(colour, y0, y1):
        pts = sorted((x, y) for y in range(y0, y1) for x in range(0, 400)
                     if img.getpixel((x, y)) == colour)
        groups = []
        for p in pts:
            if groups and p[0] - groups[-1][-1][0] <= 30: groups[-1].append(p)
            else: groups.append([p])
        return [(sum(p[0] for p in g) / len(g), sum(p[1] for p in g) / len(g)) for g in groups]
    bobs = cluster((255, 255, 85), 80, 459)
    pivots = cluster((0, 0, 0), 66, 75)  # the black rims of the two pivot dots
    if len(bobs) != 2 or len(pivots) != 2:
        print(path, "bobs", bobs, "pivots", pivots); bad += 1; continue
    for i in range(2):
        (px, py), (bx, by), phi = pivots[i], bobs[i], phis[i]
        r = math.hypot(bx - px, by - py)
        ex, ey = r * math.sin(phi), r * math.cos(phi)
        print(path, "t", t, "bob", i + 1, "phi %.4f" % phi, "dx %.2f want %.2f" % (bx - px, ex),
              "dy %.2f want %.2f" % (by - py, ey))
        if abs(bx - px - ex) > 1 or abs(by - py - ey) > 1: bad += 1
sys.exit(1 if bad else 0)
PY
exit $fail
