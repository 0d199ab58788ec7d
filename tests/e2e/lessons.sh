#!/usr/bin/env bash
# The shipped lessons: each plays to its end from the command line in
# automatic mode, in its own language, without an error message, showing its
# explanation windows in text and graphics mode; in manual mode each window
# waits for Enter.
set -u
source "$(dirname "$0")/e2e_lib.sh"
# Snapshots every two seconds while the lesson plays; the player takes the
# keys in between, so they never reach the program.
every=""
for i in $(seq 1 120); do every+=" <wait 2000> <Alt+F10> <snap s$i>"; done
any_has() { local d=$1; shift; cat "$d"/S-s*.txt | grep -qF -- "$1"; }
none_has() { ! any_has "$@"; }
pictures() { local n=0; for f in "$1"/S-s*.png; do framebuffer "$f" && n=$((n + 1)); done; echo $n; }
# lesson, language, a text its windows show, a text of its screens, the bar
declare -a lessons=(
  "1|en|A FIRST TOUR OF VIBE|Mechanics Problems|Study Linear Vibrations"
  "1|ru|ПЕРВОЕ ЗНАКОМСТВО|Задачи механики|Изучение линейных колебаний"
  "2|en|varied parameter|Varying parameter is < Cp >|Study Linear Vibrations"
  "2|ru|варьируемым параметром|Cp|Изучение линейных колебаний"
  "3|en|HARMONIC RESPONSE|ComplexABS|Study Linear Vibrations"
  "3|ru|ВЫНУЖДЕННЫЕ КОЛЕБАНИЯ|ComplexABS|Изучение линейных колебаний"
  "4|en|TIME RESPONSE|Too big step !|Study Linear Vibrations"
  "4|ru|ДВИЖЕНИЕ ВО ВРЕМЕНИ|Too big step !|Изучение линейных колебаний"
  "5|en|AN ELECTRIC CIRCUIT|Eigen Value [ 2 ]|Study Linear Vibrations"
  "5|ru|ЭЛЕКТРИЧЕСКАЯ ЦЕПЬ|0.306445|Изучение линейных колебаний"
  "6|en|A PROBLEM OF YOUR OWN|k1+k2|Study Linear Vibrations"
  "6|ru|СВОЯ ЗАДАЧА|k1+k2|Изучение линейных колебаний"
  "7|en|BEATS: TWO COUPLED PENDULUMS|4.95143|Study Linear Vibrations"
  "7|ru|БИЕНИЯ: ДВА СВЯЗАННЫХ МАЯТНИКА|5.43292|Изучение линейных колебаний"
  "8|en|DAMPING, MEASURED THREE WAYS|0.994359|Study Linear Vibrations"
  "8|ru|ЗАТУХАНИЕ, ИЗМЕРЕННОЕ ТРЕМЯ|0.997184|Изучение линейных колебаний"
  "9|en|MODES YOU CAN SEE|5.43292|Study Linear Vibrations"
  "9|ru|ФОРМЫ, КОТОРЫЕ ВИДНО|5.43292|Изучение линейных колебаний"
)
for entry in "${lessons[@]}"; do
  IFS='|' read -r n lang window screen bar <<< "$entry"
  d="auto$n$lang" && mkdir -p "$d"
  printf '%s\n' "$every" > "$d/keys"
  (cd "$d" && "$vibe" --backend=headless --data="$data" --keys=keys --snap=S \
    "$data/lesson${n}_$lang.dem" > out.txt 2> err.txt)
  check "lesson $n $lang: plays to the end of the keys" test "$?" -eq 3
  check "lesson $n $lang: only the harness on standard error" test "$(cat $d/err.txt)" = "key script exhausted"
  check "lesson $n $lang: its first window" any_has "$d" "$window"
  check "lesson $n $lang: a window numbered" any_has "$d" "Поясняющая информация (1)."
  check "lesson $n $lang: its screens" any_has "$d" "$screen"
  check "lesson $n $lang: graphics windows over pictures" test "$(pictures $d)" -ge 2
  check "lesson $n $lang: no error box" none_has "$d" "LOSE Control"
  check "lesson $n $lang: no expression error" none_has "$d" "LEX"
  check "lesson $n $lang: ends on the main bar in its language" has "$d/S-end.txt" "$bar"
  check "lesson $n $lang: the mark gone at the end" lacks "$d/S-end.txt" "!DEMO"
done

# Screens a lesson opens besides its investigations: lesson 7 reads the
# problem's numbers off the page the program writes (Ctrl+F1, its last link).
declare -a shown=(
  "7|en|The Problem Now"
  "7|ru|Задача сейчас"
  "7|en|0.432266"
  "7|ru|0.432266"
)
for entry in "${shown[@]}"; do
  IFS='|' read -r n lang screen <<< "$entry"
  check "lesson $n $lang: shows $screen" any_has "auto$n$lang" "$screen"
done

# Manual mode, from the menus: every window waits for Enter (the snapshots
# are taken while the program waits).
for n in 1 3; do
  d="manual$n" && mkdir -p "$d"
  windows=$(grep -c '^[48]00' "$data/lesson${n}_en.dem")
  keys="<Esc> <Esc> <Alt+S> <Enter> <Enter> <Enter> $data/lesson${n}_en.dem <Enter> <Down> <Down> <Enter>"
  for i in $(seq 1 "$windows"); do keys+=" <wait 30000> <Alt+F10> <snap w$i> <wait 1000> <Enter>"; done
  printf '%s\n' "$keys" > "$d/keys"
  (cd "$d" && "$vibe" --backend=headless --data="$data" --keys=keys --snap=S > out.txt 2> err.txt)
  check "manual $n: the lesson ends" has "$d/S-end.txt" "Study Linear Vibrations"
  check "manual $n: the first window waits" has "$d/S-w1.txt" "Поясняющая информация (1)."
  check "manual $n: ... with its prompt" has "$d/S-w1.txt" "Нажмите <Enter>"
  check "manual $n: a later window waits too" has "$d/S-w$windows.txt" "Поясняющая информация"
done
exit $fail
