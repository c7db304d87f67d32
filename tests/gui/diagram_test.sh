#!/usr/bin/env bash
# The diagram regression run of `test diagram FILE`: each idle call builds the knot of one
# line's code, compares the code that comes back and counts; after the last line the
# idle line is cleared. A line that does not begin with two numbers ends the run.
set -u
source "$(dirname "$0")/gui_helpers.bash"

printf '1 1 4 6 2\n2 1  4   6 2 \n' > "$tmp/two.txt"
printf '1 1 4 6 2\nbad line\n3 3 4 6 2\n' > "$tmp/broken.txt"
cat > "$tmp/diagram.pxs" <<'PXS'
test diagram two.txt
tfunc 8 "txt list > list1.txt;test diagram broken.txt" 1
tfunc 16 "txt list > list2.txt;exit force" 1
PXS

start_plexorum "$tmp/out.txt" -start "<diagram.pxs"
wait_for_exit 60
[ "$status" = 0 ] && pass || fail "exit status $status"

# the counters are text objects; a mismatch would be told on standard error
grep -q '>2 pass<' "$tmp/list1.txt" && grep -q '>0 fail<' "$tmp/list1.txt" && pass ||
  { fail "both lines of two.txt pass"; cat "$tmp/out.txt" "$tmp/list1.txt"; }
# broken.txt: the first line passes, the bad line stops the run before the third
grep -q '>1 pass<' "$tmp/list2.txt" && ! grep -q '>3<' "$tmp/list2.txt" && pass || { fail "the run of broken.txt"; cat "$tmp/list2.txt"; }
finish
