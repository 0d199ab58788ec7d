#!/usr/bin/env bash
# Result pictures outside the framebuffer: F2 in a picture saves it as PNG
# and SVG; batch --picture writes a valid SVG; a terminal without images
# (tmux) shows the picture's texts as text and its curves as Braille dots.
set -u
source "$(dirname "$0")/e2e_lib.sh"

# English, "Two Pendulums with Spring", Eigens run, Graphics, F2, a key.
choose='<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>'
mkdir f2 && (cd f2 && printf '%s\n' "$choose <Right> <Right> <Enter> r <Enter> g <Enter> <wait 300>
<F2> <wait 300> <snap saved> <F2> <wait 300> <Esc> <Esc> <Alt+X> <Right> <Enter>" > keys &&
  "$vibe" --backend=headless --data="$data" --keys=keys --snap=S > out.txt 2> err.txt)
check "F2: the session ends normally" test $? -eq 0
check "F2: PNG and SVG written" test -s f2/vibe-001.png -a -s f2/vibe-001.svg
check "F2 again: the next number" test -s f2/vibe-002.svg
if command -v xmllint > /dev/null; then
  check "F2: the SVG is well-formed XML" xmllint --noout f2/vibe-001.svg
  "$vibe" --batch=harmonics --picture=h.svg > h.csv
  check "batch --picture: a well-formed SVG" xmllint --noout h.svg
  check "batch --picture: one polyline per curve and more" test "$(grep -c '<polyline' h.svg)" -ge 6
else
  echo "skip - xmllint is not installed (libxml2-utils)"
fi

# tmux: no image protocol, so texts, panels and Braille dots in the cells.
if command -v tmux > /dev/null; then
  sock="$work/tmux.sock"
  shot() {  # cols rows name
    tmux -S "$sock" new-session -d -s pic -x "$1" -y "$2" \
      "'$vibe' --backend=term --data='$data'"
    sleep 1
    for k in Escape Escape Right Right Enter Enter Enter Down Enter Escape Escape Right Right \
             Enter r Enter; do
      tmux -S "$sock" send-keys -t pic "$k"
      sleep 0.15
    done
    sleep 0.5
    tmux -S "$sock" send-keys -t pic g
    sleep 0.2
    tmux -S "$sock" send-keys -t pic Enter
    sleep 1
    tmux -S "$sock" capture-pane -p -t pic > "$3"
    tmux -S "$sock" kill-server 2> /dev/null
  }
  for size in "80 25" "160 50"; do
    set -- $size
    shot "$1" "$2" "tmux-$1.txt"
    check "tmux $1x$2: the title as text" has "tmux-$1.txt" "* FREE  VIBRATIONS *"
    check "tmux $1x$2: the prompt as text" has "tmux-$1.txt" "Press Any KEY"
    check "tmux $1x$2: axis digits" grep -qE '(^|[^0-9])(10|15|20|25|30)([^0-9]|$)' "tmux-$1.txt"
    check "tmux $1x$2: curves as Braille" grep -qP '[\x{2801}-\x{28FF}]' "tmux-$1.txt"
    for line in "Parameters List :" "M1  = 0.100000" "S1  is ARGUMENT." "b22 = 0.020000"; do
      check "tmux $1x$2: side column '$line'" has "tmux-$1.txt" "$line"
    done
  done
else
  echo "skip - tmux is not installed"
fi
exit $fail
