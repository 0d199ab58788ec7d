#!/usr/bin/env bash
# Result pictures in real terminals under a virtual X server: xterm as a
# VT340 (sixel, found from its device attributes) and kitty (its own image
# protocol). The picture's top row must show the colours the headless PNG
# has at the same places: nothing scrolled away, nothing shifted.
set -u
KEEP=${KEEP:-}
source "$(dirname "$0")/e2e_lib.sh"
needs Xvfb xterm kitty xdotool import convert xdpyinfo
# Xvfb picks a free display itself, so parallel runs never meet.
Xvfb -displayfd 3 -screen 0 1600x1200x24 3> display.txt > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; [ -n "$KEEP" ] && cp "$work"/*.png "$KEEP"/; rm -rf "$work"' EXIT
poll 10 test -s display.txt || { echo "FAIL - Xvfb gave no display"; exit 1; }
export DISPLAY=:$(cat display.txt)
export LIBGL_ALWAYS_SOFTWARE=1
poll 10 xdpyinfo > /dev/null 2>&1 || { echo "FAIL - no X server could start"; exit 1; }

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
window_of() {  # class: the id of its first window
  wid=$(xdotool search --class "$1" 2> /dev/null | head -1)
  [ -n "$wid" ]
}
# The screen holds more than black: the program inside has drawn its screen.
drawn() {
  import -window root drawn.png 2> /dev/null &&
    [ "$(convert drawn.png -bordercolor black -border 1 -fuzz 2% -trim info:- 2> /dev/null | awk '{print $3}' | cut -dx -f1)" -gt 100 ]
}
# The keys at a person's pace: a lone Esc is told from Alt+key by the pause after it.
type_keys() {
  local k
  for k in "$@"; do xdotool key "$k"; sleep 0.15; done
}
# The picture: the bounding box of everything that is not black, at 640 x 480.
grab_picture() {  # name
  import -window root "$1-root.png" &&
    convert "$1-root.png" -bordercolor black -border 1 -fuzz 2% -trim +repage -resize '640x480!' "$1.png" 2> /dev/null
}
shoot() {  # name class command...: true when the picture matched the headless one in time
  local name=$1 class=$2 ok=1
  shift 2
  "$@" > /dev/null 2>&1 &
  local pid=$!
  wid=""
  if poll 10 window_of "$class" && poll 15 drawn; then
    xdotool windowfocus --sync "$wid" 2> /dev/null
    xdotool mousemove --window "$wid" 50 50
    type_keys $keys g Return
    poll 20 picture_matches "$name" && ok=0
    grab_picture "$name"
  else
    echo "  $name: no window with the program's screen"
  fi
  kill $pid 2> /dev/null
  return $ok
}
picture_matches() { grab_picture "$1" && compare_top "$1" > /dev/null; }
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
shoot xterm xterm xterm -ti vt340 -bg black -fg white -geometry 80x25 -fa Monospace -fs 10 \
  -e "$vibe" --backend=term --data="$data"
check "xterm (sixel): the top row where the headless PNG has it" compare_top xterm
# kitty needs OpenGL 3.3: Mesa's software renderer gives it (make deps installs it).
shoot kitty kitty kitty -o font_size=10 -o initial_window_width=820 -o initial_window_height=520 \
  -o remember_window_size=no "$vibe" --backend=term --data="$data"
check "kitty: the top row where the headless PNG has it" compare_top kitty

# The window backend at 1400 x 950: the text screen and the picture at one scale.
width_of() { convert "$1" -bordercolor black -border 1 -fuzz 2% -trim info:- 2> /dev/null | awk '{print $3}' | cut -dx -f1; }
"$vibe" --backend=window --data="$data" > /dev/null 2>&1 &
pid=$!
wid=""
named_vibe() { wid=$(xdotool search --name '^Vibe$' 2> /dev/null | head -1); [ -n "$wid" ]; }
# wide_as SHOT MIN: the non-black part of a fresh screenshot is at least MIN pixels wide
wide_as() { import -window root "$1" 2> /dev/null && [ "$(width_of "$1")" -ge "$2" ]; }
if poll 10 named_vibe; then
  xdotool windowmove "$wid" 0 0
  xdotool windowsize "$wid" 1400 950
  # The text screen drawn at the new size, once the title screen (narrower
  # than the menus) has gone: the 4:3 frame fills the height, 1266 of the
  # 1400 pixels. Its exact width, for the window opens at 1280 x 960 with a
  # text screen 1280 wide: a busy machine may show that one a while longer.
  frame_w=$((950 * 4 / 3))
  at_new_size() { wide_as window-text.png "$frame_w" && [ "$(width_of window-text.png)" -eq "$frame_w" ]; }
  poll 15 at_new_size
  tw=$(width_of window-text.png)
  xdotool windowfocus --sync "$wid" 2> /dev/null
  type_keys $keys g Return
  poll 20 picture_matches window
  check "window: the picture where the headless PNG has it" compare_top window
  pw=$(width_of window-root.png)
  echo "  window: text $tw pixels wide, picture $pw"
  check "window at 1400 x 950: text and picture at the same scale" test "$tw" -eq "$pw" -a "$pw" -ge 640
else
  echo "FAIL - the window backend opened no window"
  fail=1
fi
kill $pid 2> /dev/null
exit $fail
