# Shared set-up of the scripts that look at real windows under a virtual X
# server: `source` it after e2e_lib.sh. It starts Xvfb on a free display
# (stopped at exit with everything started through `spawn`) and offers
# screenshots and their comparison with the headless PNGs.
needs Xvfb xdotool import convert compare
x_pids=()
x_stop() {
  local p
  for p in "${x_pids[@]}"; do kill "$p" 2> /dev/null; done
  rm -rf "$work"
}
trap x_stop EXIT
# The server picks a display nobody uses and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1600x1200x24 3> "$work/x-display" > /dev/null 2>&1 &
x_pids+=($!)
poll 5 test -s "$work/x-display" || skip "no X server could start"
export DISPLAY=:$(head -1 "$work/x-display")
export LIBGL_ALWAYS_SOFTWARE=1

spawn() {  # command...: runs it in the background, stopped at exit; its output in $work/spawned.txt
  "$@" > "$work/spawned.txt" 2>&1 &
  x_pids+=($!)
}
# window_of class|name PATTERN: prints the first such window's id once it exists (20 s);
# else says on standard error whether the last command spawned still runs, and what it wrote.
window_of() {
  if ! poll 20 x_search "$1" "$2"; then
    local p=${x_pids[-1]}
    { kill -0 "$p" 2> /dev/null && echo "  no window: process $p still runs" || echo "  no window: process $p has ended"
      sed 's/^/  | /' "$work/spawned.txt"; } >&2
    return 1
  fi
  head -1 "$work/x-window"
}
x_search() { xdotool search --"$1" "$2" > "$work/x-window" 2> /dev/null; }
# The root window's pixels, which hold what every window shows.
shoot() { import -window root "$1"; }
# The part of a screenshot that is not black (a picture on black), as 640 x 480.
picture_of() {  # screenshot out
  convert "$1" -bordercolor black -border 1 -fuzz 2% -trim +repage -resize '640x480!' "$2"
}
# How far two pictures differ: the RMS of their difference at 160 x 120, 0..1.
picture_distance() {
  convert "$1" -resize '160x120!' "$work/d1.png"
  convert "$2" -resize '160x120!' "$work/d2.png"
  compare -metric RMSE "$work/d1.png" "$work/d2.png" null: 2>&1 | sed -E 's/.*\(([0-9.e-]+)\).*/\1/'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
