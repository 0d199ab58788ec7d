#!/usr/bin/env bash
# Result pictures drawn into the cells of a terminal without images (tmux),
# as a user sees them (capture-pane -e keeps the colours): every text
# readable, nothing asked of the terminal that it shows as a title, and a
# blinking pause that sends only what changes.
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
  "${T[@]}" capture-pane -e -p -t p$session > "pic-$size.ansi"
  check "tmux $size: no text drawn in its own background colour" cells unreadable "pic-$size.ansi"
done
exit $fail
