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
needs xmllint
check "F2: the SVG is well-formed XML" xmllint --noout f2/vibe-001.svg
"$vibe" --batch=harmonics --picture=h.svg > h.csv
check "batch --picture: a well-formed SVG" xmllint --noout h.svg
check "batch --picture: one polyline per curve and more" test "$(grep -c '<polyline' h.svg)" -ge 6
# A picture for a document: today's date (not the test clock's) and no
# prompts of the interactive pause.
for inv in eigens harmonics dynamics; do
  before=$(date +%m/%d/%y)
  "$vibe" --batch=$inv --picture=$inv.svg > $inv.csv
  after=$(date +%m/%d/%y)
  check "batch --picture $inv: today's date" eval 'has $inv.svg "&lt;$before&gt;" || has $inv.svg "&lt;$after&gt;"'
  check "batch --picture $inv: no pause prompt" eval 'lacks $inv.svg "Press Any KEY" && lacks $inv.svg "FINAL PAUSE"'
done
"$vibe" --batch=dynamics --exact --picture=exact.svg > exact.csv
check "batch --picture --exact: no pause prompt" eval 'lacks exact.svg "FINAL PAUSE" && lacks exact.svg "E-Exact"'

# tmux: no image protocol, so texts, panels and Braille dots in the cells.
needs tmux
T=(tmux -L "vibe-pictures-$$" -f /dev/null)
trap '"${T[@]}" kill-server 2> /dev/null; rm -rf "$work"' EXIT
pane() { "${T[@]}" capture-pane -p -t pic; }
pane_has() { pane | grep -qF -- "$1"; }
# The pane no longer changes: two captures 0.2 s apart are the same.
settled() { local a; a=$(pane); sleep 0.2; [ "$a" = "$(pane)" ]; }
# Keys at a person's pace: a lone Esc is told from Alt+key by the pause after it.
send() { local k; for k; do "${T[@]}" send-keys -t pic "$k"; sleep 0.15; done; }
shot() {  # cols rows name
  "${T[@]}" new-session -d -s pic -x "$1" -y "$2" "'$vibe' --backend=term --data='$data'"
  poll 10 pane_has "Задачи механики" || echo "  tmux $1x$2: no start screen"
  send Escape Escape
  poll 10 pane_has "Study of Linear Vibrations" || echo "  tmux $1x$2: not in English"
  send Right Right Enter Enter Enter Down Enter Escape Escape Right Right Enter
  poll 10 pane_has "SavePictures..." || echo "  tmux $1x$2: no Eigens menu"
  send r Enter g Enter
  poll 10 pane_has "Press Any KEY" && poll 10 settled
  pane > "$3"
  "${T[@]}" kill-server 2> /dev/null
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
exit $fail
