#!/usr/bin/env bash
# The desktop window under a virtual X server at 1400 x 950 and 800 x 600:
# the text screen and a picture fill it at their aspect, crisp (only the
# seams between pixels blend: half the pixels a plain linear stretch blends
# at 1400 x 950, 62 % at 800 x 600), show what the headless PNG shows, and leave the processor idle.
# Usage: window_scale.sh VIBE DATA_DIR   (exit 77 when a tool is missing)
set -u
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
source "$e2e_dir/x_lib.sh"

# The picture headless: English, "Two Pendulums with Spring", Eigens.
run h '<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>
<Right> <Right> <Enter> r <Enter> g <Enter> <wait 300> <snap pic>'

# The frame's box in a screenshot: WxH+X+Y of what is not black.
box_of() {
  convert "$1" -bordercolor black -border 1 -fuzz 2% -trim info:- 2> /dev/null |
    awk '{ split($4, at, "+"); print $3, at[2], at[3] }'
}
fills() {  # width height: the frame fills the window at 4:3, centred
  shoot shot.png
  local geo x y
  read -r geo x y <<< "$(box_of shot.png)"
  box="$geo+$((x - 1))+$((y - 1))"
  [ "${geo%x*}" -ge $(($1 - 2)) ] && [ "${geo%x*}" -le $(($1 + 1)) ] &&
    [ "${geo#*x}" -ge $(($2 - 2)) ] && [ "${geo#*x}" -le $(($2 + 1)) ]
}
# Pixels whose colour is none of the picture's: the blends.
blends() {  # png reference-colours-png
  convert "$1" +dither -remap "$2" remapped.png
  compare -metric AE "$1" remapped.png null: 2>&1 | awk '{print int($1)}'
}
cpu_ms() { awk '{print int($1 / 1000000)}' "/proc/$1/schedstat"; }  # its processor time

# One window, made 1400 x 950 and then 800 x 600.
spawn "$vibe" --backend=window --data="$data"
pid=${x_pids[-1]}
wid=$(window_of name '^Vibe$') || { echo "FAIL - the window backend opened no window"; exit 1; }
first=1
for size in 1400x950 800x600; do
  W=${size%x*} H=${size#*x}
  # The frame's size at 4:3 in the window.
  fw=$W fh=$((W * 3 / 4))
  [ $fh -gt $H ] && fh=$H fw=$((H * 4 / 3))
  xdotool windowmove "$wid" 0 0 windowsize "$wid" "$W" "$H"
  xdotool windowfocus --sync "$wid" 2> /dev/null
  # The text screen is 640 x 400 in the middle of the 640 x 480 frame.
  box=""
  check "window $size: the text screen fills it at its aspect (${fw}x$((fh * 400 / 480)) wanted)" \
    poll 15 fills "$fw" "$((fh * 400 / 480))"
  echo "  text screen at $box"
  if [ $first = 1 ]; then
    xdotool key --delay 150 Escape Escape Right Right Return Return Return Down Return Escape Escape \
      Right Right Return r Return
    first=0
  else
    xdotool key --delay 150 e Return  # a picture ends on the main bar
  fi
  xdotool key --delay 300 g Return
  check "window $size: the picture fills it at its aspect (${fw}x$fh wanted)" poll 15 fills "$fw" "$fh"
  echo "  picture at $box"
  convert shot.png -crop "$box" +repage frame.png
  convert frame.png -resize '640x480!' pic.png
  last=$(picture_distance pic.png h/S-pic.png)
  check "window $size: the picture is the headless one (distance $last)" below "$last" 0.05
  # Crisp: fewer blended pixels than the headless picture stretched linearly.
  convert h/S-pic.png -filter Triangle -resize "${fw}x${fh}!" linear.png
  ours=$(blends frame.png h/S-pic.png) plain=$(blends linear.png h/S-pic.png)
  echo "  blended pixels: $ours, a plain linear stretch $plain"
  check "window $size: crisp (under 70 % of a linear stretch's blends)" test $((ours * 10)) -lt $((plain * 7))
  # The blinking pause and, after a key, the menu cost under 1 % of a processor.
  t0=$(cpu_ms "$pid")
  sleep 3  # the span measured
  t1=$(cpu_ms "$pid")
  check "window $size: idle at the picture ($((t1 - t0)) ms in 3 s)" test $((t1 - t0)) -lt 30
  [ -n "${KEEP:-}" ] && cp shot.png "$KEEP/window-$size.png"
  xdotool key space
  poll 10 fills "$fw" "$((fh * 400 / 480))"
  t0=$(cpu_ms "$pid")
  sleep 3
  t1=$(cpu_ms "$pid")
  check "window $size: idle at the menu ($((t1 - t0)) ms in 3 s)" test $((t1 - t0)) -lt 30
done
exit $fail
