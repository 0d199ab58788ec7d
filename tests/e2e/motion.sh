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
from pendulum_pixels import bobs_off
rows = [l.strip().split(",") for l in open(sys.argv[1])][1:]
mode = [float(v) for v in rows[0]]  # mode 1
omega, delta, amps, phases = mode[4], mode[5], mode[7::2], mode[8::2]
bad = 0
for path, t in zip(sys.argv[2::2], map(float, sys.argv[3::2])):
    phis = [0.5 * amps[i] * math.exp(-delta * t) * math.cos(omega * t + phases[i]) for i in range(2)]
    bad += bobs_off(path, t, phis)
sys.exit(1 if bad else 0)
PY
exit $fail
