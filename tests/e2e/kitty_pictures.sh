#!/usr/bin/env bash
# A Dynamics picture in kitty under a virtual X server, before and after E
# (the exact solution drawn over it, sent as frame edits of the image):
# what kitty shows must be the headless PNG, nothing shifted.
# Usage: kitty_pictures.sh VIBE DATA_DIR   (exit 77 when a tool is missing)
set -u
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
needs kitty
source "$e2e_dir/x_lib.sh"

# The same session headless: English, the demo problem, Dynamics run, Graphics, E.
run h '<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Esc> <Esc>
<Right> <Right> <Right> <Right> <Enter> r <Enter> g <Enter> <wait 500> <snap pic>
e <wait 500> <snap exact>'
check "headless: both pictures" test -s h/S-pic.png -a -s h/S-exact.png

spawn kitty -o font_size=10 -o initial_window_width=100c -o initial_window_height=30c \
  -o remember_window_size=no "$vibe" --backend=term --data="$data"
wid=$(window_of class kitty) || skip "kitty opened no window (it needs OpenGL 3.3)"
xdotool windowfocus --sync "$wid" 2> /dev/null
# The menu is up once the window is no longer black.
menu_up() { shoot shot.png; [ "$(convert shot.png -fuzz 2% -trim info:- 2> /dev/null | awk '{print $3}')" != 1x1 ]; }
check "kitty: the program's screen shows" poll 15 menu_up
xdotool key --delay 150 Escape Escape Right Right Return Return Return Escape Escape \
  Right Right Right Right Return r Return
xdotool key --delay 300 g Return

# shows_like PNG OTHER: kitty's picture is the headless PNG (closer than
# 0.08, a picture shifted by 17 pixels is 0.18 away) and clearly nearer to
# it than to OTHER, the picture before or after.
last=""
shows_like() {
  shoot shot.png
  picture_of shot.png kitty.png
  last=$(picture_distance kitty.png "$1")
  local other
  other=$(picture_distance kitty.png "$2")
  below "$last" 0.08 && below "$last" "$(awk -v o="$other" 'BEGIN { print o * 0.75 }')"
}
check "kitty: the Dynamics picture as headless" poll 15 shows_like h/S-pic.png h/S-exact.png
echo "  distance $last"
xdotool key e
check "kitty: after E, the picture with the exact curves as headless" \
  poll 15 shows_like h/S-exact.png h/S-pic.png
echo "  distance $last"
[ -n "${KEEP:-}" ] && cp kitty.png shot.png h/S-*.png "$KEEP"/
exit $fail
