#!/usr/bin/env bash
# Result pictures in real terminals under a virtual X server: xterm as a
# VT340 (sixel, found from its device attributes) and kitty (its own image
# protocol). The picture's top row must show the colours the headless PNG
# has at the same places: nothing scrolled away, nothing shifted.
set -u
KEEP=${KEEP:-}
source "$(dirname "$0")/e2e_lib.sh"
for tool in Xvfb xterm kitty xdotool import convert; do
  if ! command -v $tool > /dev/null; then
    echo "skip - $tool is not installed (xvfb xterm kitty xdotool imagemagick)"
    exit 0
  fi
done
display=:$((90 + RANDOM % 100))
Xvfb $display -screen 0 1600x1200x24 > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; [ -n "$KEEP" ] && cp "$work"/*.png "$KEEP"/; rm -rf "$work"' EXIT
export DISPLAY=$display
export LIBGL_ALWAYS_SOFTWARE=1
for i in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
if ! xdpyinfo > /dev/null 2>&1; then
  echo "skip - no X server could start"
  exit 0
fi

keys="Escape Escape Right Right Return Return Return Down Return Escape Escape Right Right Return r Return"
# The same picture headless: English, "Two Pendulums with Spring", Eigens.
printf '%s\n' '<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>
<Right> <Right> <Enter> r <Enter> g <Enter> <wait 300> <snap pic>' > keys
"$vibe" --backend=headless --data="$data" --keys=keys --snap=H > /dev/null 2>&1

colour() {  # file x y -> r,g,b
  convert "$1" -crop "1x1+$2+$3" txt:- | tail -1 | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
near() {  # "r g b" "r g b": each channel within 40
  set -- $1 $2
  [ $(( ($1-$4)*($1-$4) < 1600 && ($2-$5)*($2-$5) < 1600 && ($3-$6)*($3-$6) < 1600 )) -eq 1 ]
}
shoot() {  # name class command...
  local name=$1 class=$2
  shift 2
  "$@" > /dev/null 2>&1 &
  local pid=$! wid=""
  for i in $(seq 100); do
    wid=$(xdotool search --class "$class" 2> /dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    kill $pid 2> /dev/null
    return 1
  fi
  sleep 2
  xdotool windowfocus --sync "$wid" 2> /dev/null
  xdotool mousemove --window "$wid" 50 50
  for k in $keys; do xdotool key $k; sleep 0.2; done
  sleep 1
  xdotool key g
  sleep 0.3
  xdotool key Return
  sleep 2.5
  import -window root "$name-root.png"
  kill $pid 2> /dev/null
  # The picture: the bounding box of everything that is not black, at 640 x 480.
  convert "$name-root.png" -bordercolor black -border 1 -fuzz 2% -trim +repage \
    -resize '640x480!' "$name.png"
}
compare_top() {  # name
  local ok=0
  for x in 30 76 320 500 540; do
    for y in 3 10; do
      if ! near "$(colour H-pic.png $x $y)" "$(colour "$1.png" $x $y)"; then
        echo "  $1 at $x,$y: $(colour "$1.png" $x $y), headless $(colour H-pic.png $x $y)"
        ok=1
      fi
    done
  done
  return $ok
}
if shoot xterm xterm xterm -ti vt340 -bg black -fg white -geometry 80x25 -fa Monospace -fs 10 \
  -e "$vibe" --backend=term --data="$data"; then
  check "xterm (sixel): the top row where the headless PNG has it" compare_top xterm
else
  echo "skip - xterm opened no window"
fi
if shoot kitty kitty kitty -o font_size=10 -o initial_window_width=820 -o initial_window_height=520 \
  -o remember_window_size=no "$vibe" --backend=term --data="$data"; then
  check "kitty: the top row where the headless PNG has it" compare_top kitty
else
  echo "skip - kitty opened no window (it needs OpenGL 3.3)"
fi

# The window backend at 1400 x 950: the text screen and the picture at one scale.
width_of() { convert "$1" -bordercolor black -border 1 -fuzz 2% -trim info:- | awk '{print $3}' | cut -dx -f1; }
"$vibe" --backend=window --data="$data" > /dev/null 2>&1 &
pid=$!
wid=""
for i in $(seq 100); do
  wid=$(xdotool search --name '^Vibe$' 2> /dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -n "$wid" ]; then
  xdotool windowmove "$wid" 0 0
  xdotool windowsize "$wid" 1400 950
  sleep 2.5
  xdotool windowfocus --sync "$wid" 2> /dev/null
  import -window root window-text.png
  for k in $keys; do xdotool key $k; sleep 0.2; done
  sleep 1
  xdotool key g
  sleep 0.3
  xdotool key Return
  sleep 2
  import -window root window-picture.png
  kill $pid 2> /dev/null
  tw=$(width_of window-text.png)
  pw=$(width_of window-picture.png)
  echo "  window: text $tw pixels wide, picture $pw"
  check "window at 1400 x 950: text and picture at the same scale" test "$tw" -eq "$pw" -a "$pw" -ge 640
else
  kill $pid 2> /dev/null
  echo "skip - the window backend opened no window"
fi
exit $fail
