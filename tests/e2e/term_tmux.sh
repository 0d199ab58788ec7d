#!/bin/bash
# The term backend in a real terminal emulator (tmux, 80 x 25): what a user
# sees of the screen from before the program, the OS shell, the request to
# enlarge the terminal and the alternative frame set.
# Usage: term_tmux.sh VIBE DATA_DIR   (exit 77, skipped, when tmux is missing)
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
needs tmux
T=(tmux -L "vibe-e2e-$$" -f /dev/null)
trap '"${T[@]}" kill-server 2>/dev/null; rm -rf "$work"' EXIT

screen_now() { "${T[@]}" capture-pane -t t -p; }
screen_has() { screen_now | grep -qF -- "$1"; }
# shows TEXT [SECONDS]: the screen shows TEXT within the time (5 s)
shows() { poll "${2:-5}" screen_has "$1"; }
# lacks TEXT: the screen does not show TEXT. Used only once a `shows` has
# seen the screen it judges, so it never looks at a screen still on its way.
lacks() { ! screen_has "$1"; }
# Keys at a person's pace: a lone Esc is told from Alt+key by the pause after it.
keys() { "${T[@]}" send-keys -t t "$@"; sleep 0.15; }

"${T[@]}" new -d -s t -x 80 -y 25 "env PS1='$ ' LC_ALL=C.UTF-8 bash --norc --noprofile"
keys "echo OLD-SCREEN-MARKER; $vibe --backend=term --data=$data; echo VIBE-ENDED=\$?" Enter
check "start: the problem choice is open" shows "Задачи механики"

# Alt+F5 shows the terminal's screen from before the program; a key brings it back.
keys M-F5
check "Alt+F5: the screen from before the program" shows "OLD-SCREEN-MARKER"
check "Alt+F5: the program's screen is gone" lacks "Задачи механики"
keys Space
check "Alt+F5: a key brings the program back" shows "Задачи механики"

# Ctrl+F3: the alternative frame set looks like frames, not like letters.
keys C-F3
frame_row() { screen_now | sed -n 2p; }
poll 5 eval 'frame_row | grep -q "^┌"'
frame_row=$(frame_row)
check "Ctrl+F3: the frame is drawn with frame shapes" grep -q '^┌─*\*' <<<"$frame_row"
check "Ctrl+F3: nothing but frame shapes around the title" \
  grep -qx '┌─*\* Изучение линейных колебаний \*─*┐' <<<"$frame_row"
check "Ctrl+F3: the menu text is still Russian" shows "Задачи механики"
keys C-F3

# Keys typed while the enlarge request shows do nothing.
"${T[@]}" resize-window -t t -x 60 -y 20
check "small terminal: the request to enlarge it, in the session's language" shows "Увеличьте окно"
keys Escape
keys Escape
"${T[@]}" resize-window -t t -x 80 -y 25
check "enlarged again: the menu is as it was (no Esc acted)" shows "Задачи механики"
check "enlarged again: still Russian" lacks "Mechanics"

# The OS shell: the screen from before, line ends as line ends.
keys Escape
keys Left Enter
keys o Enter  # the hot key moves the highlight; Enter runs the item
check "OS shell: its prompt" shows "->>"
check "OS shell: the screen from before the program stays" shows "OLD-SCREEN-MARKER"
check "OS shell: no line-feed glyph" lacks "◙"
keys "exit" Enter
check "OS shell: back in the program" shows "Система"

# Alt+X, Yes: the terminal comes back with its prompt.
keys M-x
check "Alt+X: the exit question" shows "Закончим работу"
keys Left Enter
check "the program ended with status 0" shows "VIBE-ENDED=0"
exit $fail
