#!/usr/bin/env bash
# Sessions that once froze the program at full load; each must end. A status
# of 124 is the time limit of `timeout`: the program never read a key again.
set -u
source "$(dirname "$0")/e2e_lib.sh"

session() {  # name, script: runs it with snapshots N-*; prints the status
  printf '%s\n' "$2" > "$1.keys"
  timeout 30 "$vibe" --backend=headless --data="$data" --keys="$1.keys" --snap="$1" \
    > "$1.out" 2> "$1.err"
  echo $?
}

# A mass of zero fails the matrix test; in its error box a letter that two
# items of the Russian main bar begin with is handed to the bar, the
# parameter screen reopens and takes the Esc meant for the pull-down, and the
# box got the letter back, for ever.
status=$(session hand '<Alt+C> <Enter> <Enter> <Del> <Ctrl+Enter> г <snap box> <Enter>
  <Esc> <snap again> <Alt+X> <Right> <Enter>')
check "a letter handed back to the error box ends (got $status)" test "$status" -eq 0
check "the box waits for a key" has hand-box.txt "Введите правильные значения."
check "Esc in the reopened screen shows the box again" has hand-again.txt "Введите правильные значения."
status=$(session found '<Right> <Enter> + <Ctrl+Enter> <Enter> <Esc> С <Esc> <Alt+X> <Right> <Enter>')
check "the random session's script ends (got $status)" test "$status" -eq 0

# Yes in the exit window ends the program from a parameter screen whose data
# fail the test, asked in the form or in the error box.
status=$(session form '<Alt+C> <Enter> <Enter> <Del> <Ctrl+Enter> <Enter> <Alt+X> <Right> <Enter>')
check "exit from the form of bad data (got $status)" test "$status" -eq 0
status=$(session box '<Alt+C> <Enter> <Enter> <Del> <Ctrl+Enter> <Alt+X> <Right> <Enter>')
check "exit from the error box (got $status)" test "$status" -eq 0

exit $fail
