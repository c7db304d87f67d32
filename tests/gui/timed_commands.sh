#!/usr/bin/env bash
# In the GLUT main loop a timed command runs once, a repeating one runs until
# `tfunc ignore` cancels it, and an event of priority 150 survives that cancel. The
# repeating command counts its own runs (an alias that redefines itself), so the order
# of the lines is fixed by the events, not by how fast the machine is.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/timed.pxs" <<'PXS'
alias t1 "echo tick 1; alias tick t2"
alias t2 "echo tick 2; alias tick t3"
alias t3 "echo tick 3; alias tick t4; tfunc 0.01 halt"
alias t4 "echo tick 4"
alias halt "tfunc ignore; tfunc 0.3 {exit force} 150"
alias tick t1
tfunc 0.05 "echo once"
tfunc 0.1 tick 60 repeat 0.05 0.15
PXS

start_plexorum "$tmp/out.txt" -start "<timed.pxs"
wait_for_exit 30
if [ "$status" != 0 ]; then fail "exit status $status"; else pass; fi

# the cancel also counts the event whose command is running at that moment
got=$(grep -E "^(once|tick [0-9]|[0-9]+ timer events? with priority less than [0-9]+ cancelled|Exiting Plexorum)$" \
      "$tmp/out.txt" | sed -E 's/^[0-9]+ timer events? with/N timer events with/')
expected="once
tick 1
tick 2
tick 3
N timer events with priority less than 100 cancelled
Exiting Plexorum"
if [ "$got" = "$expected" ]; then
  pass
else
  fail "the timed commands ran out of order or too often"
  diff -u <(echo "$expected") <(echo "$got")
  echo "--- output"; cat "$tmp/out.txt"
fi
if grep -q "\*\*\*" "$tmp/out.txt"; then fail "an error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
