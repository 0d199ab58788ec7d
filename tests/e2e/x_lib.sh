# Shared set-up of the scripts that look at real windows under a virtual X
# server: `source` it after e2e_lib.sh. It starts Xvfb on a free display
# (stopped at exit with everything started through `spawn`) and offers
# screenshots and their comparison with the headless PNGs.
for tool in Xvfb xdotool xdpyinfo import convert compare; do
  command -v $tool > /dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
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
for ((i = 0; i < 100; i++)); do [ -s "$work/x-display" ] && break; sleep 0.05; done
[ -s "$work/x-display" ] || { echo "no X server could start: skipped"; exit 77; }
export DISPLAY=:$(head -1 "$work/x-display")
export LIBGL_ALWAYS_SOFTWARE=1

spawn() {  # command...: runs it in the background, stopped at exit
  "$@" > /dev/null 2>&1 &
  x_pids+=($!)
}
# window_of CLASS|NAME PATTERN [SECONDS]: prints the first window's id once it exists.
window_of() {
  local i wid
  for ((i = 0; i < ${3:-20} * 10; i++)); do
    wid=$(xdotool search --"$1" "$2" 2> /dev/null | head -1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}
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
# until_shown SECONDS COMMAND...: polls COMMAND every 0.2 s until it succeeds.
until_shown() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 5; i++)); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
