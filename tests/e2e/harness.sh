#!/usr/bin/env bash
# The harness contract: exit codes, snapshots, the end file, option errors.
set -u
source "$(dirname "$0")/e2e_lib.sh"

# An empty script: the start-up runs, then status 3 and S-end.txt.
: > empty.keys
"$vibe" --backend=headless --data="$data" --keys=empty.keys --snap=S 2> err.txt
check "empty script ends with status 3" test $? -eq 3
check "key script exhausted is reported" grep -q "key script exhausted" err.txt
check "S-end.txt is written" test -s S-end.txt
check "end snapshot has 25 lines" test "$(wc -l < S-end.txt)" -eq 25

# A snapshot before a key, and a normal end.
printf '<snap first> <Alt+X> <Right> <Enter>\n' > quit.keys
"$vibe" --backend=headless --data="$data" --keys=quit.keys --snap=S > out.txt 2> err.txt
status=$?
check "snapshot text written" test -s S-first.txt
check "snapshot png written" test -s S-first.png
check "png signature" sh -c "head -c 8 S-first.png | od -An -tx1 | grep -q '89 50 4e 47'"
lines_of_80() {  # every line of the file is 80 characters
  local line
  while IFS= read -r line; do [ "${#line}" -eq 80 ] || return 1; done < "$1"
}
check "every line is 80 characters" lines_of_80 S-first.txt
check "normal end has status 0 (got $status)" test "$status" -eq 0
check "no leaked blocks reported" sh -c "! grep -q kz_alocnt out.txt"

# Bad options: status 2 and a message naming the option.
"$vibe" --no-such-option 2> err.txt
check "unknown option has status 2" test $? -eq 2
check "message names the option" grep -q -- "--no-such-option" err.txt
"$vibe" --backend=teletype 2> err.txt
check "bad value has status 2" test $? -eq 2
check "message names --backend" grep -q -- "--backend" err.txt
# Key scripts that are no scripts: status 2 and a message, never a crash
# or a run on an empty script.
mkdir -p keys.d
printf '< >\n' > blank.keys
for case in "keys.d:is a directory" "blank.keys:empty key script command"; do
  "$vibe" --backend=headless --data="$data" --keys="${case%%:*}" > out.txt 2> err.txt
  status=$?
  check "--keys=${case%%:*} has status 2 (got $status)" test "$status" -eq 2
  check "--keys=${case%%:*} says so" has err.txt "--keys: "
  check "--keys=${case%%:*} says why" has err.txt "${case#*:}"
done
"$vibe" --help > out.txt
check "--help works" grep -q "usage" out.txt
"$vibe" --version > out.txt
check "--version works" grep -q "vibe" out.txt

# The menus: Russian first with the problem choice open, Esc switches to
# English and back; English/Russian keeps the System pull-down on its item.
cat > menus.keys <<'KEYS'
<snap ru> <Esc> <Esc> <snap en> <Esc> <snap ru2>
<Esc> <Right> <Enter> e <Enter> <snap switched>
<Alt+X> <Right> <Enter>
KEYS
"$vibe" --backend=headless --data="$data" --keys=menus.keys --snap=M > out.txt 2> err.txt
status=$?
check "menus script ends normally (got $status)" test "$status" -eq 0
check "starts in Russian" grep -q "Изучение линейных колебаний" M-ru.txt
check "problem choice open at start" grep -q "Задачи механики" M-ru.txt
check "Esc switches to English" grep -q "\* Study Linear Vibrations \*" M-en.txt
check "English bar items" grep -q "?Help  System  Problem" M-en.txt
check "Esc again switches back" grep -q "Изучение линейных колебаний" M-ru2.txt
check "English/Russian reopens System in the other language" grep -q "Русский/Английский" M-switched.txt
check "no leaked blocks at the end" sh -c "! grep -q kz_alocnt out.txt"

# The OS shell reads its commands from standard input: an empty line repeats
# the hint, "exit" in any case leaves, a command reports its return code.
printf '<Esc> <Esc> <Right> <Enter> o <Enter> <snap back> <Alt+X> <Right> <Enter>\n' > shell.keys
printf '\necho from-the-shell\nfalse\nexit\n' | \
  "$vibe" --backend=headless --data="$data" --keys=shell.keys --snap=H > out.txt 2> err.txt
status=$?
check "shell session ends normally (got $status)" test "$status" -eq 0
check "shell hint shown twice (start, empty line)" test "$(grep -c 'Type EXIT to Return to' out.txt)" -eq 2
check "shell runs the command" grep -q "from-the-shell" out.txt
check "shell reports the return code" grep -q "Return Code  = (1)." out.txt
check "program screen is back after the shell" grep -q "Study Linear Vibrations" H-back.txt

# The pause screen: a picture of the framebuffer, then the text screen back.
printf '<Esc> <Alt+G> <Enter> a <snap menu> <Enter> <wait 2000> <snap pause> <wait 100> <Esc> <snap back> <Alt+X> <Right> <Enter>\n' > pause.keys
"$vibe" --backend=headless --data="$data" --keys=pause.keys --snap=G > out.txt 2> err.txt
status=$?
check "pause screen session ends normally (got $status)" test "$status" -eq 0
check "pause snapshot is the 640 x 480 framebuffer" sh -c "od -An -tx1 -j16 -N8 G-pause.png | grep -q '00 00 02 80 00 00 01 e0'"
check "the text screen waits unchanged behind the pause" cmp -s G-menu.txt G-pause.txt
check "menus are back after the pause" grep -qE "Graphics|Графика" G-back.txt

# Snapshots wait for the virtual time of the waits before them, also while
# the program only polls and sleeps: two seconds into the pause screen its
# balls and title are drawn, and they move on between two snapshots.
lit() { "$python" "$e2e_dir/png_lit.py" "$1"; }
printf '<Alt+G> <Enter> a <Enter> <snap start> <wait 2000> <snap balls> <wait 100> <snap moved> <Esc> <Alt+X> <Right> <Enter>\n' > balls.keys
"$vibe" --backend=headless --data="$data" --keys=balls.keys --snap=B > out.txt 2> err.txt
status=$?
check "balls session ends normally (got $status)" test "$status" -eq 0
check "two seconds into the pause its picture is drawn ($(lit B-balls.png) pixels lit)" \
  test "$(lit B-balls.png)" -gt 200
check "the balls move on between snapshots" sh -c "! cmp -s B-balls.png B-moved.png"
check "the first snapshot is at the start of the wait" sh -c "! cmp -s B-start.png B-balls.png"
# While the program waits for a key the clock runs on through the wait (it
# shows whole seconds and is drawn on the program's next idle tick, so the
# difference may be a second short).
printf '<snap at0> <wait 5000> <snap at5> <Alt+X> <Right> <Enter>\n' > clock.keys
"$vibe" --backend=headless --data="$data" --keys=clock.keys --snap=T > out.txt 2> err.txt
clock_s() {  # the seconds of the day on the top line's clock
  head -1 "$1" | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }'
}
passed=$(( $(clock_s T-at5.txt) - $(clock_s T-at0.txt) ))
check "the clock runs on through a wait of five virtual seconds (got $passed)" test "$passed" -ge 4 -a "$passed" -le 6

# Keys that run out while the pause screen animates (it only polls and
# sleeps) still end the run with status 3.
printf '<Esc> <Alt+G> <Enter> a <Enter>\n' > animate.keys
timeout 60 "$vibe" --backend=headless --data="$data" --keys=animate.keys --snap=A > out.txt 2> err.txt
status=$?
check "keys running out during an animation end with status 3 (got $status)" test "$status" -eq 3
check "the end snapshot is written" test -s A-end.txt

# The chains window: the registries of the window library.
printf '<Esc> <Ctrl+F5> <Down> <Down> <Enter> <snap gloop> <Esc> %s <Enter> <snap wins> <Ctrl+F5> <Esc> <Down> <Down> <Down> <Enter> <snap keypro> <Esc> <Esc> <Alt+X> <Right> <Enter>\n' "$(printf '<Down> %.0s' 1 2 3 4 5 6 7 8)" > chains.keys
"$vibe" --backend=headless --data="$data" --keys=chains.keys --snap=C > out.txt 2> err.txt
status=$?
check "chains window session ends normally (got $status)" test "$status" -eq 0
check "no graphics screen yet: the graphics key loop is empty" has C-gloop.txt "List is Empty."
check "open windows start with the screen window" has C-wins.txt " 0  0   H <No Name Window.>"
check "text key handlers in registration order" sh -c "grep -n 'CTRL_F1 - vibe_pict_help' C-keypro.txt | cut -d: -f1 | \
  { read a; b=\$(grep -n 'ALT_F5  - key_user_screen' C-keypro.txt | cut -d: -f1); [ \"\$a\" -lt \"\$b\" ]; }"
check "Ctrl+F5 inside the window opens no second one" test "$(grep -c 'ZI DEZO CHAINS' C-keypro.txt)" -eq 1

exit $fail
