#!/usr/bin/env bash
# In the main loop `demo I` queues the demo script demoI.pxs; the next `demo I` cancels
# a demo that has not started yet. `demo Ndemos` starts the exhibit log in the working
# folder, since the program was started from a command line.
set -u
source "$(dirname "$0")/gui_helpers.bash"

printf 'echo demo zero ran\n' > "$tmp/demo0.pxs"
printf 'echo demo one ran\ntfunc 0.3 "exit force" 150\n' > "$tmp/demo1.pxs"
cat > "$tmp/exhibit.pxs" <<'PXS'
demo Ndemos 2
demo 0
demo 1
PXS

start_plexorum "$tmp/out.txt" -start "<exhibit.pxs"
wait_for_exit 30
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi
if grep -q "demo one ran" "$tmp/out.txt"; then pass; else fail "the second demo did not run"; cat "$tmp/out.txt"; fi
if grep -q "demo zero ran" "$tmp/out.txt"; then fail "the first demo was not cancelled"; else pass; fi
if grep -q "^Plexorum exhibit started at .* with 2 sequences\.$" "$tmp/PXexhibit.log" 2>/dev/null; then
  pass
else
  fail "no exhibit log"; cat "$tmp/PXexhibit.log" 2>/dev/null
fi
finish
