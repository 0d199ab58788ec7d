#!/usr/bin/env bash
# PLOT picture files in the running program: a Harmonics picture saved as a
# PLOT file and restored; the file rendered as SVG and PNG, the SVG's curve
# points checked against the file's own records.
set -u
source "$(dirname "$0")/e2e_lib.sh"
choose='<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>'
graphics='<Right> <Right> <Enter>'
printf '%s\n' "$choose <Right> <Right> <Right> <Enter> r <Enter> g <Enter> <snap picture> <Esc> <Esc> $graphics
s <Enter> pic.plo <Enter> e <Enter> pic.plo <Enter> <snap restored> <Esc> <snap back>
<Esc> <Alt+X> <Right> <Enter>" > keys
"$vibe" --backend=headless --data="$data" --keys=keys --snap=S > out.txt 2> err.txt
check "save and restore: the session ends normally" test "$?" -eq 0
check "save and restore: nothing on standard error" test ! -s err.txt
check "the file: page frame, plot area, curves and text column pens" \
  test "$(grep '^SP' pic.plo | tr -s ' ' | sort -u | tr '\n' '|')" = "SP 1 |SP 14|SP 2 |SP 3 |SP 4 |SP 5 |"
check "the file: the title" has pic.plo '" (Complex Solution)  = F (External FREQUENCY)."'
check "the file: the problem in the text column" has pic.plo '"<Two Pendulums with Spring>"'
check "the file: four curve labels" test "$(grep -c '\* X \[ [12] \]' pic.plo)" -eq 4
check "the file: the forcing in the text column" has pic.plo '"Fomega   =     1.0000"'
check "restore: the graphics screen" framebuffer S-restored.png
check "restore: back to the menus" has S-back.txt "Graphics"

"$vibe" --plot-to=svg --out=pic.svg pic.plo
check "svg: rendered" test "$?" -eq 0
"$vibe" --plot-to=png --out=pic.png pic.plo
check "png: rendered" framebuffer pic.png
"$vibe" --plot-to=svg --out=x.svg missing.plo 2> miss.txt
check "svg: a missing file is an error" test "$?" -eq 2
check "svg: ... with a message" has miss.txt "cannot read missing.plo"
# The pen-4 path of the SVG holds the curves' points, mapped by the window
# that the file's own points give (2.5 % margins), within rounding.
check "svg: the curves where the file puts them" "$python" - pic.plo pic.svg <<'PY'
import re, sys
recs = [l.split() for l in open(sys.argv[1], encoding="latin-1")]
pts = [(float(r[1]), float(r[2])) for r in recs if r and r[0] in ("MA", "PA", "PS")]
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
mx, my = (x1 - x0) * 0.025, (y1 - y0) * 0.025
x0, x1, y0, y1 = x0 - mx, x1 + mx, y0 - my, y1 + my
pen, curve = 1, []
for r in recs:
    if r and r[0] == "SP": pen = int(r[1])
    elif r and r[0] in ("MA", "PA") and pen == 4:
        curve.append(((float(r[1]) - x0) * 639 / (x1 - x0), (y1 - float(r[2])) * 479 / (y1 - y0)))
path = re.search(r'<path d="([^"]*)" stroke="#aa0000"', open(sys.argv[2]).read()).group(1)
got = [tuple(map(float, m)) for m in re.findall(r"[ML]([-\d.]+) ([-\d.]+)", path)]
got = got[len(got) - len(curve):]
bad = [(a, b) for a, b in zip(curve, got) if abs(a[0] - b[0]) > 0.02 or abs(a[1] - b[1]) > 0.02]
sys.exit(1 if len(curve) < 40 or bad else 0)
PY
# The run's picture and the restored one against the same records: every
# curve point of the file lies on a curve pixel of both framebuffers (the plot
# panel of the run, the whole screen with 2.5 % margins for the restore),
# within two pixels of rounding.
check "round trip: the run and the restore draw the same curves" "$python" - "$e2e_dir" pic.plo S-picture.png S-restored.png <<'PY'
import sys
sys.path.insert(0, sys.argv.pop(1))
from png_lit import Image
recs = [l.split() for l in open(sys.argv[1], encoding="latin-1")]
run, back = Image(sys.argv[2]), Image(sys.argv[3])
pts = [(float(r[1]), float(r[2])) for r in recs if r and r[0] in ("MA", "PA", "PS")]
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
mx, my = (x1 - x0) * 0.025, (y1 - y0) * 0.025
x0, x1, y0, y1 = x0 - mx, x1 + mx, y0 - my, y1 + my
pen, curve = 1, []
for r in recs:
    if r and r[0] == "SP": pen = int(r[1])
    elif r and r[0] in ("MA", "PA") and pen == 4: curve.append((float(r[1]), float(r[2])))
def near(img, x, y, colour):
    colours = colour if isinstance(colour, set) else {colour}
    return any(img.getpixel((min(max(int(round(x)) + dx, 0), 639), min(max(int(round(y)) + dy, 0), 479))) in colours
               for dx in range(-2, 3) for dy in range(-2, 3))
# The run draws each curve in a colour of its own (the second part dashed).
CURVES = {(255, 255, 85), (85, 255, 85), (255, 255, 255), (0, 0, 0), (255, 85, 255), (255, 85, 85),
          (85, 255, 255), (170, 85, 0), (170, 0, 0), (0, 170, 0)}
# The plot panel of the result picture: pixels 75..490 across, 38..441 down.
L, R, T, B = 75, 490, 38, 441
miss_run = [p for p in curve if not near(run, L + (p[0] - 1.0) / 3.7 * (R - L), T + (7.0 - p[1]) / 6.0 * (B - T), CURVES)]
miss_back = [p for p in curve if not near(back, (p[0] - x0) * 639 / (x1 - x0), (y1 - p[1]) * 479 / (y1 - y0), (170, 0, 0))]
print(len(curve), "points; missing in the run:", len(miss_run), "in the restore:", len(miss_back))
sys.exit(1 if len(curve) < 40 or miss_run or miss_back else 0)
PY
exit $fail
