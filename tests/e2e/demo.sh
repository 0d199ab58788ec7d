#!/usr/bin/env bash
# Demo sessions in the running program: a session recorded and played back
# gives the same final screen; the recorder's file; the chord and the
# fallback key that end recording; a demo named on the command line; a
# nested demo; the endless mode stopped; the delay changed by the shift keys
# and by the player's own keys; the same snapshots on every run.
set -u
source "$(dirname "$0")/e2e_lib.sh"
# The screens without the clock, which shows the virtual time of the session.
same_screen() { cmp -s <(cut -c1-70 "$1") <(cut -c1-70 "$2"); }
clock() { head -1 "$1" | grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }'; }
later() { test "$(clock "$1")" -gt "$(clock "$2")"; }

# English, then System -> ! DEMO -> Write: rec.dem, "Go on writing".
write='<Esc> <Esc> <Alt+S> <Enter> <Enter> <Down> <Enter> rec.dem <Enter> <Right> <Enter>'
# The session: a variant, an Eigens run and its picture, the solution choice.
session='<Esc> <Esc> <Alt+P> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>
<Right> <Right> <Enter> r <Enter> g <Enter> <Esc> c <Enter>'
# English, then System -> ! DEMO -> Load: rec.dem; the second choice (automatic).
load() { echo "<Esc> <Esc> <Alt+S> <Enter> <Enter> <Enter> $1 <Enter> $2 <Enter>"; }

# ---- record, ending with the fallback key; play back ----
run rec "$write $session <Alt+F10> <Enter>"
check "recording: the session ends when the keys run out" test "$?" -eq 3
check "recording: the header names the file" has rec/rec.dem "# KZ_SYSTEM Demo File <rec.dem>."
check "recording: the end line" test "$(tail -1 rec/rec.dem)" = "# EOF <rec.dem>"
check "recording: keys right-aligned in four columns" \
  test "$(grep -v '^#' rec/rec.dem | head -4 | tr '\n' '|')" = "  1b|  1b| 119|   d|"
check "recording: the ending key is not written" lacks rec/rec.dem " 171"
check "recording: the session's last screen" has rec/S-end.txt "Wanna see solution number"
mkdir -p play && cp rec/rec.dem play/
run play "$(load rec.dem '<Down>') <wait 8000> x <snap mid>"
check "playback: the final screen equals the recorded one" same_screen rec/S-end.txt play/S-end.txt
check "playback: the solution choice on the final screen" has play/S-end.txt "Wanna see solution number"
check "playback: !DEMO while it plays" has play/S-mid.txt "!DEMO"
check "playback: !DEMO gone at the end" lacks play/S-end.txt "!DEMO"
check "playback: nothing on standard error but the harness" test "$(cat play/err.txt)" = "key script exhausted"
# The same demo again: the same screens (the demo reads its keys, not the clock).
mkdir -p again && cp rec/rec.dem again/
run again "$(load rec.dem '<Down>') <wait 8000> x <snap mid>"
check "playback: the same snapshots every time" cmp -s play/S-mid.txt again/S-mid.txt
check "playback: the same final snapshot every time" cmp -s play/S-end.txt again/S-end.txt

# ---- recording ended by the chord: the chord key goes on, unwritten ----
run chord "$write <Esc> <Esc> <Space> <shift LCA> <Enter> <shift none>"
check "chord: the end line follows the two keys" \
  test "$(grep -v '^# [KPY(ck]' chord/rec.dem | grep -v '^#$' | tr '\n' '|')" = "  1b|  1b|# EOF <rec.dem>|"

# ---- while recording a demo can only be inspected ----
mkdir -p inspect && cp rec/rec.dem inspect/old.dem
# (while recording a snapshot shows the screen before the key ahead of it)
run inspect "$write l <Enter> old.dem <Enter> <Down> <snap info> <Enter> <Down> <snap after> <Alt+F10> <Enter>"
check "inspect: two choices only" lacks inspect/S-info.txt "Infinity Loop"
check "inspect: ... Cancel and the automatic run" has inspect/S-info.txt "Run Demo and Restore (Automatic mode)"
check "inspect: the choice runs nothing" lacks inspect/S-after.txt "►Load"
check "inspect: recording goes on" has inspect/S-after.txt "►Write"

# ---- a demo named on the command line, with upper-case extension ----
mkdir -p cli && printf '#!language en\n119\nd\n' > cli/LESSON.DEM
run cli "" LESSON.DEM
check "command line: the lesson's language" has cli/S-end.txt "Mechanic Problems"
check "command line: the problem menu opened by the demo" has cli/S-end.txt "Electric Circuits"
check "command line: the demo is not read as settings" lacks cli/out.txt "?W-"

# ---- nested: the outer demo loads the inner one, then goes on ----
mkdir -p nest
printf '1b\n1b\n119\nd\n' > nest/inner.dem
{ printf 'd\n'; printf 'inner.dem' | od -An -tx1 | tr ' ' '\n' | grep . ; printf 'd\n150\nd\n'; printf '1b\n14d\n14d\nd\n'; } > nest/outer.dem
run nest "$(load outer.dem '<Down>')"
check "nested: the inner demo's keys, then the outer's" has nest/S-end.txt "Parameters..."
check "nested: the inner demo's problem menu was left" lacks nest/S-end.txt "Mechanic Problems"
check "nested: the outer demo's language kept" has nest/S-end.txt "Study Linear Vibrations"

# ---- endless mode: stopped by the stop key and by the chord ----
# Down and Up in the Demo Service menu: every pass ends where it began.
mkdir -p loop && printf '150\n148\n150\n148\n' > loop/l.dem
# Snapshots every half second: the end of a pass shows on the status line.
every=""
for i in $(seq 1 60); do every+=" <wait 500> x <snap s$i>"; done
run loop "$(load l.dem '<Down> <Down> <Down>') $every <wait 1000> <Esc>"
# Late snapshots (from the fifth pass on) still see the item move.
late() { cat loop/S-s{40..60}.txt | grep -c "$1"; }
check "endless: still playing after many passes" test "$(late 'Record the keys')" -gt 0
check "endless: ... both ways" test "$(late 'Load a demo file')" -gt 0
check "endless: !DEMO not written again after the first pass" lacks loop/S-s60.txt "!DEMO"
check "endless: stopped by the stop key" lacks loop/S-end.txt "!DEMO"
mkdir -p loop2 && cp loop/l.dem loop2/
run loop2 "$(load l.dem '<Down> <Down> <Down>') <wait 30000> x <shift LCA>"
check "endless: stopped by Ctrl+Alt+Left Shift" lacks loop2/S-end.txt "!DEMO"

# ---- the delay: the shift keys and the player's keys change it ----
for d in plain slower faster shiftl shiftr; do mkdir -p "$d" && cp loop/l.dem "$d/"; done
printf '1b\n1b\n119\nd\n1b\n1b\n153\nd\n1b\n1b\n119\nd\n' > plain/l.dem
for d in slower faster shiftl shiftr; do cp plain/l.dem "$d/"; done
run plain "$(load l.dem '<Down>')"
run slower "$(load l.dem '<Down>') <wait 2500> +"
run faster "$(load l.dem '<Down>') <wait 2500> -"
run shiftl "$(load l.dem '<Down>') <shift L>"
run shiftr "$(load l.dem '<Down>') <shift R>"
check "delay: + makes the demo slower" later slower/S-end.txt plain/S-end.txt
check "delay: - makes the demo faster" later plain/S-end.txt faster/S-end.txt
check "delay: Left Shift makes it slower" later shiftl/S-end.txt plain/S-end.txt
check "delay: Right Shift makes it faster" later plain/S-end.txt shiftr/S-end.txt
check "delay: the same final menus whatever the pace" same_screen plain/S-end.txt slower/S-end.txt

# ---- the delay item: the information window shows the new delay ----
mkdir -p delay && cp rec/rec.dem delay/
run delay "<Esc> <Esc> <Alt+S> <Enter> <Enter> s <Enter> 3 <Enter> <snap set> l <Enter> rec.dem <Enter> <snap info> <Esc>"
check "delay item: the information window shows it" has delay/S-info.txt "Delay Time is [sec]  :  3"
check "delay item: its check mark" has delay/S-set.txt "►Set   Demo Delay Time"

# ---- the program's end: a demo that quits it, a recording left running ----
mkdir -p quit && printf '12d\n14d\nd\n' > quit/q.dem
run quit "" q.dem
check "a demo's own Alt+X: a normal end" test "$?" -eq 0
check "... with every block given back" lacks quit/out.txt "kz_alocnt"
run quitrec "$write <Esc> <Esc> <Alt+X> <Right> <Enter>"
check "quitting while recording: a normal end" test "$?" -eq 0
check "... and the file gets its end line" test "$(tail -1 quitrec/rec.dem)" = "# EOF <rec.dem>"

# ---- broken demo files give their messages ----
mkdir -p bad && : > bad/empty.dem && printf '1b\n400\n' > bad/nowin.dem
printf '%s\n%s\n' '# only comments' "$(head -c 10000 /dev/zero | tr '\0' 'z')" > bad/junk.dem
openfile() { echo "<Esc> <Esc> <Alt+S> <Enter> <Enter> <Enter> $1 <Enter> <snap box> <Enter> <snap next>"; }
for f in empty junk nowin; do mkdir -p "bad/$f" && cp "bad/$f.dem" "bad/$f/"; run "bad/$f" "$(openfile $f.dem)"; done
check "empty file: its message" has bad/empty/S-box.txt "Demo File is Empty. OK ?"
check "junk and a 10 000-character line: no commands" has bad/junk/S-box.txt "Demo File is Empty. OK ?"
check "a window without text: its message" has bad/nowin/S-box.txt "Empty Demo Window !"
check "a window without text: the demo still loads" has bad/nowin/S-next.txt "Number of commands   :  2"
exit $fail
