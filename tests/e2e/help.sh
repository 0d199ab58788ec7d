#!/usr/bin/env bash
# Help in the running program: F1 on the main bar and on every investigation's
# pull-down, Ctrl+F1 in a variant menu, an item and Alt+F1 back (scroll and
# selection kept), Alt+F1 after the visit, F1 inside help, the English
# session, and the chains window's list of visited topics.
set -u
source "$(dirname "$0")/e2e_lib.sh"
# The screen without its top line (the clock ticks between snapshots) and
# without the status line's last columns (the host's free memory).
body() { tail -n +2 "$1" | sed '$s/.\{8\}$//'; }
same_screen() { cmp -s <(body "$1") <(body "$2"); }
quit='<Alt+X> <Right> <Enter>'

# ---- Russian: the main bar, the three pull-downs, a variant picture, help on help ----
run ru "<Esc> <F1> <snap bar> <Esc>
<Right> <Right> <Enter> <F1> <snap eigens> <Esc> <Esc>
<Right> <Enter> <F1> <snap harmonics> <Esc> <Esc>
<Right> <Enter> <F1> <snap dynamics> <Esc> <Esc>
<Left> <Left> <Left> <Left> <Enter> <Down> <Enter> <Down> <Down> <Enter> <Ctrl+F1> <snap var7>
<F1> <snap onhelp> <Esc> <snap after_box> <Esc> <Down> <F1> <snap item> <Esc> <Esc> <Esc>
$quit"
check "russian session ends normally" ended_well ru $?
check "F1 on the main bar: the Problem topic" has ru/S-bar.txt 'МЕНЮ "ЗАДАЧА"'
check "the help window's Russian title" has ru/S-bar.txt "Справочная информация"
check "F1 on the Eigens pull-down: its first item's topic" has ru/S-eigens.txt "СПЕКТРАЛЬНАЯ ЗАДАЧА: ДИАПАЗОН"
check "F1 on the Harmonics pull-down" has ru/S-harmonics.txt "ГАРМОНИЧЕСКАЯ ЗАДАЧА: ДИАПАЗОН И НАГРУЗКА"
check "F1 on the Dynamics pull-down" has ru/S-dynamics.txt "ДИНАМИЧЕСКАЯ ЗАДАЧА: ВРЕМЯ, НАГРУЗКА"
check "Ctrl+F1 after choosing the third electric variant: its picture" has ru/S-var7.txt "ЗАДАЧА № 7  (rhs\\var7)"
check "the picture names the variant's coils" has ru/S-var7.txt "L1, L2, L3, L4"
check "F1 inside help: help on help" has ru/S-onhelp.txt "выход из справочной системы"
check "after the box the picture is still there" has ru/S-after_box.txt "rhs\\var7"
check "F1 on the next variant's line: that variant's picture" has ru/S-item.txt "ЗАДАЧА № 8  (rhs\\var8)"

# ---- an item, Alt+F1 back, Alt+F1 after the visit, the chains window ----
run back "<Esc> <Left> <Left> <Enter> <Enter> <PgDn> <Tab> <snap before> <Enter> <snap target>
<Alt+F1> <snap back> <Enter> <snap again> <Esc> <snap outside> <Alt+F1> <snap reopened> <Esc>
<Ctrl+F5> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Enter> <snap chains>
<Esc> <Esc> <Esc>
$quit"
check "history session ends normally" ended_well back $?
check "the theory page is scrolled down" lacks back/S-before.txt "ЛИНЕЙНЫЕ КОЛЕБАНИЯ"
check "the item leads to the electric twin's picture" has back/S-target.txt "ЗАДАЧА № 8  (rhs\\var8)"
check "Alt+F1: the page again, scrolled as it was" same_screen back/S-before.txt back/S-back.txt
check "the same item is selected: Enter leads to the same picture" same_screen back/S-target.txt back/S-again.txt
check "the help screen is closed after Esc" lacks back/S-outside.txt "Справочная информация"
check "Alt+F1 outside help: the last topic of the visit" has back/S-reopened.txt "rhs\\var8"
check "chains: the list of visited topics" has back/S-chains.txt "Help Active"
check "chains: the theory page was visited" has back/S-chains.txt "Help\\Linear"
check "chains: the picture was visited" has back/S-chains.txt "rhs\\var8"

# ---- English: the same keys show English text ----
run en "<Esc> <Esc> <F1> <snap bar> <Esc> <Ctrl+F1> <snap picture> <F1> <snap onhelp> <Esc> <Esc>
$quit"
check "english session ends normally" ended_well en $?
check "english: the help window's title" has en/S-bar.txt "* Help Screen *"
check "english: F1 on the main bar" has en/S-bar.txt "HELP MENU"
check "english: Ctrl+F1 shows the current problem's picture" has en/S-picture.txt "TWO PENDULUMS WITH SPRING"
check "english: help on help" has en/S-onhelp.txt "exit Help system"

# ---- The problem now: its link on the picture gives A, B, C as numbers ----
run now "<Esc> <Esc> <Alt+P> <Enter> <Enter> <Down> <Down> <Down> <Enter> <Esc> <Esc>
<Alt+C> <Enter> <Enter> <Down> 4 <Ctrl+Enter> <Esc>
<Ctrl+F1> <Tab> <Enter> <snap numbers> <Alt+F1> <snap picture> <Esc> <Esc>
$quit"
check "the problem now: the session ends normally" ended_well now $?
check "the problem now: its page" has now/S-numbers.txt "The Problem Now"
check "the problem now: C with the edited C2 = 4" has now/S-numbers.txt "|            5           -4 |"
check "the problem now: its forcing" has now/S-numbers.txt "Fampl = (1, 1),  Fmult = 0.1"
check "the problem now: Alt+F1 back to the picture" has now/S-picture.txt "C1, C2, C3     stiffness"
exit $fail
