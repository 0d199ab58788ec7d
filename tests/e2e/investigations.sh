#!/usr/bin/env bash
# The investigations of "Two Pendulums with Spring" in the running program:
# Eigens, Harmonics in every display mode, Dynamics against time and as a
# phase picture, the solution choice with pauses, the varying mode, the
# eigenvalues at the current parameters, screen images saved and restored;
# then the batch mode.
set -u
source "$(dirname "$0")/e2e_lib.sh"
differ() { ! cmp -s "$1" "$2"; }
# A screen image file holds 479 row blocks: a 4-byte header, then one byte
# per pixel.
ROW=644
image_size_ok() { test "$(stat -c %s "$1")" -eq $((479 * ROW)); }
# The inside of the plot panel (rows 39..440, pixels 76..489) as hex text:
# the curves without the clock of the side column or the message band.
plot_area() {
  od -An -v -tx1 -w$ROW "$1" | sed -n '40,441p' | cut -c "$((3 * (4 + 76) + 1))-$((3 * (4 + 490)))"
}
plots_differ() { ! cmp -s <(plot_area "$1") <(plot_area "$2"); }
plots_equal() { cmp -s <(plot_area "$1") <(plot_area "$2"); }
# Runs of curve pixels (colour 14) down one pixel column of the plot panel.
curves_across() {  # file, x: the most curves crossing one of the columns x-2..x+2
  # Each curve has a colour of its own and a second part is dashed: any pixel
  # not of the plot area's fill (index 9) is a curve's, and one of five
  # columns meets every dash.
  local best=0 n c
  for c in $(($2 - 2)) $(($2 - 1)) $2 $(($2 + 1)) $(($2 + 2)); do
    n=$(od -An -v -tx1 -w$ROW "$1" | sed -n '40,441p' | awk -v f=$((4 + c + 1)) '
      { on = ($f != "09") } on && !was { n++ } { was = on } END { print n + 0 }')
    [ "$n" -gt "$best" ] && best=$n
  done
  echo $best
}

# English; Problem -> Mechanic Problems...: the demo, then "Two Pendulums
# with Spring" (choosing the current variant again would load nothing).
# The bar is left on Problem.
choose='<Esc> <Esc> <Right> <Right> <Enter> <Enter> <Enter> <Down> <Enter> <Esc> <Esc>'
quit='<Esc> <Alt+X> <Right> <Enter>'

# ---- Eigens over the default range, its picture saved and restored twice ----
run e "$choose
<Right> <Right> <Enter> r <Enter> <snap ran>
g <Enter> <snap picture> <Esc>
s <Enter> pic.scr <Enter> <snap saved> <Esc>
<Right> <Right> <Right> r <Enter> pic.scr <Enter> <snap restored> <Esc>
<Enter> pic.scr <Enter> <snap restored2> <Esc>
$quit"
check "eigens session ends normally" ended_well e $?
check "eigens: the signal tune of a finished run" test -s e/tones
check "eigens: no error window after the run" lacks e/S-ran.txt "VIBE_ERROR"
check "eigens: Graphics shows the framebuffer" framebuffer e/S-picture.png
check "eigens: SavePictures shows the framebuffer" framebuffer e/S-saved.png
check "eigens: screen image is 479 rows of 644 bytes" image_size_ok e/pic.scr
check "eigens: frequency and damping of both eigenvalues cross the plot" \
  test "$(curves_across e/pic.scr 255)" -eq 4
check "restore: the framebuffer" framebuffer e/S-restored.png
check "restore: a second restore gives the same picture" cmp -s e/S-restored.png e/S-restored2.png
check "restore: the file dialog is gone" lacks e/S-restored.txt "File Name"

# ---- Harmonics in the five display modes, and back to the first ----
modes=("Real+Image" "Only Real" "Only Image" "ComplexABS" "ComplexARG")
keys="$choose
<Right> <Right> <Right> <Enter> r <Enter>"
for i in 0 1 2 3 4; do
  keys+=" <snap mode$i> g <Enter> <snap pic$i> <Esc> s <Enter> h$i.scr <Enter> <Esc> a <Enter>"
done
keys+=" <snap mode5> s <Enter> h5.scr <Enter> <Esc>
$quit"
run h "$keys"
check "harmonics session ends normally" ended_well h $?
for i in 0 1 2 3 4; do
  check "harmonics mode $i: the item reads ${modes[i]}" \
    has h/S-mode$i.txt "$(printf '│%-15s│' "${modes[i]}")"
  check "harmonics mode $i: Graphics shows the framebuffer" framebuffer h/S-pic$i.png
  check "harmonics mode $i: screen image written" image_size_ok h/h$i.scr
done
check "harmonics: the mode item cycles back to Real+Image" has h/S-mode5.txt "│Real+Image     │"
for i in 0 1 2 3 4; do
  for j in 0 1 2 3 4; do
    [ "$i" -lt "$j" ] || continue
    check "harmonics: modes $i and $j draw different curves" plots_differ h/h$i.scr h/h$j.scr
  done
done
check "harmonics: Real+Image again draws the same curves" plots_equal h/h0.scr h/h5.scr

# ---- A fresh program restores what the file holds: the Eigens picture as
# before, the Harmonics one differently (same name, so the same message) ----
restore='<Esc> <Esc> <Alt+G> <Enter> r <Enter> pic.scr <Enter> <snap restored> <Esc>
<Esc> <Alt+X> <Right> <Enter>'
mkdir -p r1 r2
cp e/pic.scr r1/pic.scr
cp h/h0.scr r2/pic.scr
run r1 "$restore"
check "restore in a new program ends normally" ended_well r1 $?
check "restore in a new program: the same Eigens picture" cmp -s e/S-restored.png r1/S-restored.png
run r2 "$restore"
check "restore of the Harmonics picture ends normally" ended_well r2 $?
check "restore of the Harmonics picture: a different picture" differ r1/S-restored.png r2/S-restored.png
check "restore of the Harmonics picture: the framebuffer" framebuffer r2/S-restored.png

# ---- Dynamics against time, as a phase picture, one coordinate with pauses,
# and the eigenvalues at the current parameters ----
run d "$choose
<Right> <Right> <Right> <Right> <Enter> <Enter> <snap params> <Esc>
r <Enter> g <Enter> <snap time> <Esc> s <Enter> time.scr <Enter> <Esc>
a <Enter> <snap x1> g <Enter> <snap phase> <Esc> s <Enter> phase.scr <Enter> <Esc>
a <Enter> <Enter> <snap again>
c <Enter> <snap choice> <Right> <Enter> <snap pauses> <Right> <Enter>
s <Enter> one.scr <Enter> <snap pause1> <Space> <snap pause2> <Space> <snap final> <Esc>
e <Enter> <snap eigen> <Enter>
$quit"
check "dynamics session ends normally" ended_well d $?
check "dynamics: the variant's x(0) = (1, 0)" \
  has d/S-params.txt "   1      1.00000        0.00000 "
check "dynamics: Graphics against time shows the framebuffer" framebuffer d/S-time.png
check "dynamics: the argument item reads X[1]" has d/S-x1.txt "│Argument is X[1]│"
check "dynamics: the phase picture shows the framebuffer" framebuffer d/S-phase.png
check "dynamics: phase picture and time picture differ" plots_differ d/time.scr d/phase.scr
check "dynamics: X[2], then TIME again" has d/S-again.txt "│Argument is TIME│"
check "choice: the coordinate question" has d/S-choice.txt "Wanna see solution number :"
check "choice: ALL and both coordinates offered" has d/S-choice.txt " ALL   1    2 "
check "choice: one coordinate asks about pauses" has d/S-pauses.txt "Wanna see pictures with Pauses ?"
check "choice: pause after the coordinate" framebuffer d/S-pause1.png
check "choice: pause after the velocity" framebuffer d/S-pause2.png
check "choice: then the final pause" framebuffer d/S-final.png
check "choice: the two pauses differ" differ d/S-pause1.png d/S-pause2.png
check "choice: one coordinate draws fewer curves than all" plots_differ d/time.scr d/one.scr
# The eigenvalues at the current parameters, as the batch computes them at
# one point (a range of one point takes the parameter's current value).
"$vibe" --batch=eigens --range=0.2:0.2:1 > now.csv 2> err.txt
IFS=, read -r _ _ _ f1 d1 f2 d2 < <(sed -n 2p now.csv)
check "eigen values: the title" has d/S-eigen.txt "Solution of   EIGEN    Problem"
check "eigen values: the first as the batch computes it" \
  has d/S-eigen.txt "$(printf ' * Eigen Value [ 1 ] = ( %g + i* %g )' "$f1" "$d1")"
check "eigen values: the second as the batch computes it" \
  has d/S-eigen.txt "$(printf ' * Eigen Value [ 2 ] = ( %g + i* %g )' "$f2" "$d2")"
check "eigen values: the known values of the variant" \
  test "$(printf '%g %g %g %g' "$f1" "$d1" "$f2" "$d2")" = "5.66773 0.389524 5.18305 0.791032"

# ---- The varying mode with three values overlays three curve sets ----
run v "$choose
<Right> <Right> <Enter> r <Enter> s <Enter> single.scr <Enter> <Esc>
<Left> a <Enter> <Down> <Down> <Down> 0 <Ctrl+Enter> <Up> <Enter> <snap on>
<Right> r <Enter> <snap confirm> <Right> <Enter> g <Enter> <snap three> <Esc>
s <Enter> three.scr <Enter> <Esc>
$quit"
check "varying session ends normally" ended_well v $?
check "varying: mode switched on" has v/S-on.txt "Varying  mode ON"
check "varying: confirmation names the parameter" has v/S-confirm.txt "Varying parameter is < M1 >."
check "varying: first value" has v/S-confirm.txt " 1/.         1.0000"
check "varying: third value" has v/S-confirm.txt " 3/.         3.0000"
check "varying: the zero ends the list" lacks v/S-confirm.txt " 4/."
check "varying: Graphics shows the framebuffer" framebuffer v/S-three.png
check "varying: three sets draw other curves than one" plots_differ v/single.scr v/three.scr

# ---- Batch ----
quiet_ok() { test "$1" -eq 0 && test ! -s err.txt; }
rows_ok() {  # file, rows, first arg, last arg: header, numbered rows of set 0
  awk -F, -v rows="$2" -v a0="$3" -v a1="$4" '
    NR == 1 { ok = $0 == "set,point,arg,r1_1,r2_1,r1_2,r2_2"; next }
    { ok = ok && NF == 7 && $1 == 0 && $2 == NR - 2 }
    NR == 2 { ok = ok && $3 == a0 }
    END { d = $3 - a1; ok = ok && NR == rows + 1 && d * d < 1e-20; exit !ok }' "$1"
}
"$vibe" --batch=eigens --variant=mech:1 > eig.csv 2> err.txt
check "batch eigens: status 0, nothing on standard error" quiet_ok $?
check "batch eigens: header and 20 rows over 1..4" rows_ok eig.csv 20 1 4
"$vibe" --batch=harmonics --variant=mech:1 > harm.csv 2> err.txt
check "batch harmonics: status 0, nothing on standard error" quiet_ok $?
check "batch harmonics: header and 40 rows over 1..9" rows_ok harm.csv 40 1 9
"$vibe" --batch=dynamics --variant=mech:1 > dyn.csv 2> err.txt
check "batch dynamics: status 0, nothing on standard error" quiet_ok $?
check "batch dynamics: header and 40 rows over 1..5" rows_ok dyn.csv 40 1 5
# The first point of the range is the argument set to the range start.
"$vibe" --batch=eigens --set=S1=1 --range=1:1:1 > first.csv 2> err.txt
check "batch eigens: first row is the run at S1 = 1" \
  test "$(sed -n 2p eig.csv)" = "$(sed -n 2p first.csv)"
# Each curve set of the varying mode is the run at that value.
"$vibe" --batch=eigens --vary=M1:1,2,3 > vary.csv 2> err.txt
check "batch varying: status 0, nothing on standard error" quiet_ok $?
check "batch varying: 60 rows" test "$(tail -n +2 vary.csv | wc -l)" -eq 60
"$vibe" --batch=eigens --set=M1=2 > m2.csv 2> err.txt
check "batch varying: set 1 is the run at M1 = 2" \
  test "$(awk -F, '$1 == 1' vary.csv | cut -d, -f2-)" = "$(tail -n +2 m2.csv | cut -d, -f2-)"

bad() {  # text in the message, options...
  local text=$1
  shift
  "$vibe" "$@" > out.txt 2> err.txt
  local status=$?
  check "batch $*: status 2 (got $status)" test "$status" -eq 2
  check "batch $*: message names $text" has err.txt "$text"
  check "batch $*: no CSV written" test ! -s out.txt
}
bad "--batch" --batch=bogus
bad "--variant" --batch=eigens --variant=mech:99
bad "--range" --batch=eigens --range=1:2
bad "--friction" --batch=eigens --friction=maybe
bad "--set" --batch=eigens --set=M1=abc
bad "NOPE" --batch=eigens --set=NOPE=1
bad "--vary" --batch=harmonics --vary=M1:
bad "--frobnicate" --batch=dynamics --frobnicate=1
exit $fail
