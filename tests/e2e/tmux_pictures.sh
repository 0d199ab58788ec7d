#!/usr/bin/env bash
# Result pictures drawn into the cells of a terminal without images (tmux),
# as a user sees them (capture-pane -e keeps the colours): every text
# readable, the prompt kept, nothing asked of the terminal that it shows as a
# title, and a blinking pause that sends only what changes.
# Usage: tmux_pictures.sh VIBE DATA_DIR   (exit 77 when tmux is missing)
set -u
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
needs tmux
T=(tmux -L "vibe-pictures-$$" -f /dev/null)
trap '"${T[@]}" kill-server 2> /dev/null; rm -rf "$work"' EXIT
cells() { "$python" "$e2e_dir/pane_cells.py" "$@"; }

# The program in a new session p1, p2, ... (the old one goes once the new
# one keeps the server alive).
session=0
start() {  # cols rows [args...]
  local cols=$1 rows=$2
  shift 2
  "${T[@]}" new -d -s p$((session + 1)) -x "$cols" -y "$rows" \
    "env LC_ALL=C.UTF-8 '$vibe' --backend=term --data='$data' $*"
  [ $session -gt 0 ] && "${T[@]}" kill-session -t p$session
  session=$((session + 1))
}
screen_now() { "${T[@]}" capture-pane -p -t p$session; }
on_screen() { screen_now | grep -qF -- "$1"; }
# shows TEXT [SECONDS]: the pane shows TEXT within the time (10 s)
shows() { poll "${2:-10}" on_screen "$1"; }
keys() { local k; for k in "$@"; do "${T[@]}" send-keys -t p$session "$k"; sleep 0.1; done; }
# English; the demo problem; Dynamics run; Graphics; E in the final pause.
dynamics_exact() {
  shows "Изучение" || return 1
  keys Escape Escape Right Right Enter Enter Enter Escape Escape Right Right Right Right Enter r Enter
  shows "Graphics" || return 1
  keys g Enter
  shows "FINAL PAUSE" || return 1
  keys e
  shows "Dotted" || return 1
}

# The kitty graphics probe is not sent where tmux would take it as the title.
start 80 25
check "tmux: the program starts" shows "Изучение"
title=$("${T[@]}" display -p -t p$session '#{pane_title}')
check "tmux: no graphics probe as the pane's title (it is '$title')" test "${title#Gi=}" = "$title"

# Every text of the picture in another colour than its background.
for size in 80x25 100x30 160x50; do
  start ${size%x*} ${size#*x}
  if ! dynamics_exact; then
    check "tmux $size: the Dynamics picture with E" false
    continue
  fi
  # The prompt wins over the axis unit label pushed into its row at 80 x 25.
  check "tmux $size: the prompt shows" on_screen "Press Any KEY"
  "${T[@]}" capture-pane -e -p -t p$session > "pic-$size.ansi"
  check "tmux $size: no text drawn in its own background colour" cells unreadable "pic-$size.ansi"
done

# Block symbols and iTerm images: a blink of the pause mark sends the cell
# rows it changes, not the whole picture again (13 KB and 3 MB a blink).
# What the program writes is read from the pane's pipe; the mark changes
# twice in 0.7 s, so 2.1 s hold six changes.
size_of() { wc -c < "$1" 2> /dev/null || echo 0; }
picture_sent() { grep -aq "$2" "$1" 2> /dev/null; }
quiet() { local a; a=$(size_of "$1"); sleep 0.25; [ "$a" = "$(size_of "$1")" ]; }
for mode in "blocks 4000 ▀" "iterm 400000 1337;File="; do
  set -- $mode
  start 80 25 --term-graphics=$1
  shows "Изучение"
  keys Escape Escape Right Right Enter Enter Enter Down Enter Escape Escape Right Right Enter r Enter
  shows "Graphics"
  "${T[@]}" pipe-pane -t p$session -o "cat >> '$work/$1.bytes'"
  keys g Enter
  poll 10 picture_sent "$1.bytes" "$3" && poll 5 quiet "$1.bytes"
  first=$(size_of "$1.bytes")
  sleep 2.1  # the span measured, not a wait for the screen
  per_blink=$(( ($(size_of "$1.bytes") - first) / 6 ))
  "${T[@]}" pipe-pane -t p$session
  echo "  $1: the picture $first bytes, then $per_blink bytes a blink"
  check "$1: a blink costs under $2 bytes" test "$first" -gt 0 -a "$per_blink" -lt "$2"
done
exit $fail
