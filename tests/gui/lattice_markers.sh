#!/usr/bin/env bash
# Markers of lattice sites in a real view window: the five recombination sites of the
# 7 x 1 rectangle and the one clasp of a 26-edge knot each get the resident object, and
# marking again replaces the markers of the set instead of adding to them.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/marks.pxs" <<'PXS'
scenery object eobj/rsphere.eobj resident
bfacf news EEEEEEENWWWWWWWS
bfacf recombo showsites
echo SITES
scenery list
bfacf recombo showsites
echo AGAIN
scenery list
bfacf news SEENEDDWWSUNUUSUUWWWNDDDEE
bfacf tclasp mark
echo CLASP
scenery list
exit force
PXS

start_plexorum "$tmp/out.txt" -start "<marks.pxs"
wait_for_exit 60
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi
count_after() { sed -n "/^$1\$/,\$p" "$tmp/out.txt" | grep -m1 -o '^[0-9]* scenery object' | tr -dc 0-9; }
# the resident object's own entity and one marker a site
if [ "$(count_after SITES)" != 6 ]; then fail "recombination markers: $(count_after SITES) objects"; cat "$tmp/out.txt"; else pass; fi
if [ "$(count_after AGAIN)" != 6 ]; then fail "markers added twice: $(count_after AGAIN) objects"; else pass; fi
if [ "$(count_after CLASP)" != 2 ]; then fail "clasp markers: $(count_after CLASP) objects"; cat "$tmp/out.txt"; else pass; fi
# a site's marker stands midway between its two edges, so in the knot's plane z = 0
if sed -n '/^SITES$/,/^AGAIN$/p' "$tmp/out.txt" | grep 'object:' | grep -v 'loc 108' | grep -qv ' 0.000000  scale'; then
  fail "a marker off the knot's plane"; cat "$tmp/out.txt"
else
  pass
fi
finish
