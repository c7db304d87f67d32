#!/usr/bin/env bash
# `bfacf run' in a real view window: the idle line steps the lattice square by the step
# size; the pre-step line `bfacf stop' ends run mode during the first step, after which
# the iteration count stays at one step; `bfacf init' clears the idle line.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/run.pxs" <<'PXS'
bfacf load square.k
bfacf jitter 0
bfacf prestep "bfacf stop"
bfacf run 500
tfunc 2.5 "echo FIRST;bfacf info"
tfunc 3.0 "echo SECOND;bfacf info;bfacf run 300;bfacf init;echo AFTER-INIT"
tfunc 3.5 "echo THIRD;exit force"
PXS

start_plexorum "$tmp/out.txt" -start "<run.pxs"
wait_for_exit 60
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi
if grep -q "BFACF running with step size 500" "$tmp/out.txt"; then pass; else fail "run did not announce itself"; cat "$tmp/out.txt"; fi
first=$(sed -n '/^FIRST$/,$p' "$tmp/out.txt" | grep -m1 -o 'iterations ([0-9]*)' | tr -dc 0-9)
second=$(sed -n '/^SECOND$/,$p' "$tmp/out.txt" | grep -m1 -o 'iterations ([0-9]*)' | tr -dc 0-9)
if [ "$first" != 500 ]; then
  fail "run did not make one step of 500 moves (iterations: ${first:-none})"; cat "$tmp/out.txt"
else
  pass
fi
if [ "$first" != "$second" ]; then fail "the knot moved after stop ($first, then $second)"; else pass; fi
# after init the idle line is gone: nothing is printed by the idle command
if sed -n '/^AFTER-INIT$/,$p' "$tmp/out.txt" | grep -q 'idle command'; then fail "init left an idle command"; else pass; fi
finish
