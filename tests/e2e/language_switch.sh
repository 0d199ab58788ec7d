#!/usr/bin/env bash
# A language switch (Esc on the main bar, or System -> English/Russian)
# keeps the problem the user works on: the chosen variant, its friction,
# ranges and results, and a user-defined problem that was never written;
# only the texts change. A user problem changed since it was last written
# asks before Create New or Read From replaces it.
set -u
source "$(dirname "$0")/e2e_lib.sh"
quit='<Esc> <Esc> <Alt+X> <Right> <Enter>'

# English; the demo problem, friction off, 30 Eigens points, Run, the
# Harmonics mode one on; then Esc on the bar (Russian) and the Control menu,
# the Eigens range, Run again and the Harmonics menu.
run b '<Esc> <Esc> <Right> <Right> <Enter> <Enter> 0 <Enter> <Esc> <Esc>
<Right> <Enter> <Down> <Enter> <Esc>
<Right> <Enter> <Enter> <Down> <Down> 30 <Enter> r <Enter> <Esc> <Right> <Enter> a <Enter> <Esc> <Esc>
<Right> <Right> <Right> <Enter> <snap control> <Esc>
<Right> <Enter> <Enter> <snap range> <Esc> r <Enter> <snap run> <Enter> <Right> <snap harmonics>
'"$quit"
check "built-in session ends normally" ended_well b $?
check "Russian after the switch" has b/S-control.txt "Изучение линейных колебаний"
check "friction stays off" has b/S-control.txt "Трение       ВЫКЛ."
check "the demo problem stays current, named in Russian" has b/S-range.txt "Задача  <Дем. задача 1>"
check "its 30 Eigens points stay" has b/S-range.txt "Число шагов     :        30"
check "its Eigens results stay" has b/S-run.txt "Текущая задача уже решена."
check "the Harmonics display mode stays" has b/S-harmonics.txt "Только Image"

# A user problem read from a file, selected, one parameter changed, never
# written; Esc on the bar; it is still the current problem with its value.
# Create New asks; Cancel keeps it; Create New again, Replace, replaces it.
cp "$data/TwoMass.VAR" u.VAR
mkdir -p u && cp u.VAR u/mine.VAR
run u '<Esc> <Esc> <Right> <Right> <Enter> r <Enter> mine.VAR <Enter> s <Enter> <Esc>
<Right> <Enter> <Enter> 7 <Ctrl+Enter> <Esc> <Esc>
<Right> <Right> <Right> <Enter> <Enter> <snap kept> <Esc> <Esc>
<Left> <Enter> c <Enter> <snap ask_ru> <Enter>
<Esc> <Right> <Enter> <Enter> <snap after_cancel> <Esc> <Esc> <Esc>
<Right> <Right> <Enter> c <Enter> <snap ask_en> <Right> <Enter> <snap replaced> <Esc> <Esc>
'"$quit"
check "user-problem session ends normally" ended_well u $?
check "the user problem survives the switch" has u/S-kept.txt "Параметры задачи < Two masses on springs >."
check "with its changed value" has u/S-kept.txt "m1 :=       7.00000"
check "Create New asks (Russian)" has u/S-ask_ru.txt "изменена после последней записи."
check "Cancel keeps the problem" has u/S-after_cancel.txt "m1 :=       7.00000"
check "Create New asks (English)" has u/S-ask_en.txt "was changed after it was last written."
check "Replace starts the new problem" has u/S-replaced.txt "Standard Parameters"

# Written, then Read From: nothing to lose, no question.
mkdir -p w && cp u.VAR w/mine.VAR
run w '<Esc> <Esc> <Right> <Right> <Enter> r <Enter> mine.VAR <Enter> s <Enter> <Esc>
<Right> <Enter> <Enter> 7 <Ctrl+Enter> <Esc>
<Left> <Enter> w <Enter> out.VAR <Enter> r <Enter> mine.VAR <Enter> <snap read> <Esc>
'"$quit"
check "written session ends normally" ended_well w $?
check "the changed problem is written" has w/out.VAR "m1 = 7.000000"
check "reading after writing asks nothing" lacks w/S-read.txt "was changed after it was last written."
exit $fail
