#!/usr/bin/env bash
# The Motion view in headless snapshots at three virtual times: Two
# Pendulums with Spring playing its first mode, each bob where the mode's
# angle of --batch=modes puts it (phi(t) = 0.5 a e^(-delta t) cos(omega t + p)),
# within a pixel. The frame a snapshot shows is the one drawn a frame (40 ms)
# before it: the view draws, then sleeps to the next frame.
set -u
source "$(dirname "$0")/e2e_lib.sh"

# English; Dynamics (no run yet: the view starts with mode 1); Motion.
mkdir m && (cd m && printf '%s\n' "<Esc> <Esc> <Right> <Right> <Right> <Right> <Right> <Right> <Enter>
m <Enter> <wait 400> <snap a> <wait 400> <snap b> <wait 400> <snap c> <Esc> <snap menu>
<Esc> <Esc> <Alt+X> <Right> <Enter>" > keys &&
  "$vibe" --backend=headless --data="$data" --keys=keys --snap=S > out.txt 2> err.txt)
check "motion: the session ends normally" test $? -eq 0
check "motion: back in the menu after Esc" has m/S-menu.txt "Motion"
"$vibe" --batch=modes --variant=mech:1 --range=0.2:0.2:1 > modes.csv
check "motion: the modes at the starting values" test "$(wc -l < modes.csv)" -eq 3
check "motion: each bob at the mode's angle, three times" "$python" - "$e2e_dir" modes.csv \
  m/S-a.png 0.36 m/S-b.png 0.76 m/S-c.png 1.16 <<'PY'
import math, sys
sys.path.insert(0, sys.argv.pop(1))
from png_lit import Image
rows = [l.strip().split(",") for l in open(sys.argv[1])][1:]
mode = [float(v) for v in rows[0]]  # mode 1
omega, delta, amps, phases = mode[4], mode[5], mode[7::2], mode[8::2]
bad = 0
for path, t in zip(sys.argv[2::2], map(float, sys.argv[3::2])):
    img = Image(path)
    def cluster(colour, y0, y1):
        pts = [(x, y) for y in range(y0, y1) for x in range(0, 400) if img.getpixel((x, y)) == colour]
        pts.sort()
        groups = []
        for p in pts:  # split at the widest gap in x
            if groups and p[0] - groups[-1][-1][0] <= 30: groups[-1].append(p)
            else: groups.append([p])
        return [(sum(p[0] for p in g) / len(g), sum(p[1] for p in g) / len(g)) for g in groups]
    bobs = cluster((255, 255, 85), 80, 459)
    pivots = cluster((0, 0, 0), 66, 75)  # the black rims of the two pivot dots
    if len(bobs) != 2 or len(pivots) != 2:
        print(path, "bobs", bobs, "pivots", pivots); bad += 1; continue
    for i in range(2):
        phi = 0.5 * amps[i] * math.exp(-delta * t) * math.cos(omega * t + phases[i])
        (px, py), (bx, by) = pivots[i], bobs[i]
        r = math.hypot(bx - px, by - py)
        ex, ey = r * math.sin(phi), r * math.cos(phi)
        print(path, "t", t, "bob", i + 1, "phi %.4f" % phi, "dx %.2f want %.2f" % (bx - px, ex),
              "dy %.2f want %.2f" % (by - py, ey))
        if abs(bx - px - ex) > 1 or abs(by - py - ey) > 1: bad += 1
sys.exit(1 if bad else 0)
PY
exit $fail
