#!/usr/bin/env bash
# Compile and load with a compiler that never ends: the "compiling" box
# takes Esc, and an ending signal of the program takes the compiler away
# too. Either way the compiler's whole process group is killed, its private
# directory removed, and the program goes on (or ends) at once.
set -u
source "$(dirname "$0")/../e2e/e2e_lib.sh"
quit='<Esc> <Esc> <Alt+X> <Right> <Enter>'
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
# The "compiler" starts a child that holds its output and never ends.
cat > hang.sh <<'SH'
#!/bin/sh
sleep 1000 &
echo $! > "$PIDFILE"
wait
SH
chmod +x hang.sh
export CC=$work/hang.sh
to_compile='<Esc> <Esc> <Right> <Right> <Enter> r <Enter> two.VAR <Enter>
g <Enter> two.c <Enter> <Right> <Enter>'
# Running, that is: a zombie nobody reaped yet counts as gone.
alive() {
  [ -s "$1" ] || return 1
  local state
  state=$(sed 's/.*) //' "/proc/$(cat "$1")/stat" 2> /dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ]
}
gone_soon() { for _ in $(seq 100); do alive "$1" || return 0; sleep 0.05; done; return 1; }
left_dirs() { ls "$TMPDIR" | grep -c '^vibe_module_'; }

# Esc while the box shows.
mkdir -p a b
cp "$data/TwoMass.VAR" a/two.VAR
cp "$data/TwoMass.VAR" b/two.VAR
export PIDFILE=$work/a/child.pid
run a "$to_compile <snap compiling> <Esc> <snap cancelled> <Enter> $quit" &
pid=$!
for _ in $(seq 200); do [ -s a/child.pid ] && break; sleep 0.05; done
wait $pid
status=$?
check "cancel: the session ends normally" ended_well a $status
check "cancel: the box said it compiles" has a/S-compiling.txt "Compiling the module..."
check "cancel: the box offered Esc" has a/S-compiling.txt "Esc cancels."
check "cancel: what happened is said" has a/S-cancelled.txt "compiling was cancelled"
check "cancel: the compiler's child is gone" gone_soon a/child.pid
check "cancel: no vibe_module_ directory left" test "$(left_dirs)" -eq 0

# SIGTERM to the program while the compiler runs.
export PIDFILE=$work/b/child.pid
printf '%s\n' "$to_compile <wait 100000000> <Esc> $quit" > b/keys
(cd b && exec "$vibe" --backend=headless --data="$data" --keys=keys --snap=S > out.txt 2> err.txt) &
pid=$!
for _ in $(seq 200); do alive b/child.pid && break; sleep 0.05; done
check "SIGTERM: the compiler ran" alive b/child.pid
check "SIGTERM: its directory was there" test "$(left_dirs)" -eq 1
kill -TERM $pid
{ wait $pid; } 2> /dev/null
check "SIGTERM: the program ended" eval '! kill -0 $pid 2> /dev/null'
check "SIGTERM: the compiler's child is gone" gone_soon b/child.pid
check "SIGTERM: no vibe_module_ directory left" test "$(left_dirs)" -eq 0
[ -s b/child.pid ] && kill -KILL "$(cat b/child.pid)" 2> /dev/null
exit $fail
