#!/usr/bin/env bash
# The view-window rows of the developer test command: `test unproject` takes each bead's
# x and y in half window sizes around the centre (z as depth) into the model, and
# `test project` brings them back to window pixels; `test depth` builds one open
# component of 201 beads from the depths along the view.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/projection.pxs" <<'PXS'
unknot 4
fitto 0.5
test unproject
test project > projected.txt
test depth
param nbeads > depth.txt
param ncomp >> depth.txt
tfunc 0.3 "exit force" 1
PXS

start_plexorum "$tmp/out.txt" -start "<projection.pxs"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "exit status $status"

# four beads at (0.5, 0), (0, 0.5), (-0.5, 0), (0, -0.5) half sizes: bead 0 and bead 2
# lie one half size apart across, beads 1 and 3 the same upwards, all at depth 0
if python3 - "$tmp/projected.txt" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
p = [tuple(map(float, t)) for t in re.findall(r"\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\)", text)]
assert len(p) == 4, text
across, up = p[0][0] - p[2][0], p[1][1] - p[3][1]
assert across > 10 and abs(across - up) < 1e-3, (across, up)
assert abs(p[0][1] - p[2][1]) < 1e-3 and abs(p[1][0] - p[3][0]) < 1e-3, p
assert all(abs(q[2]) < 1e-4 for q in p), p
PY
then pass; else fail "project after unproject"; cat "$tmp/projected.txt"; fi

grep -q "nbeads = 201" "$tmp/depth.txt" && grep -q "ncomps = 1" "$tmp/depth.txt" && pass ||
  { fail "the depth component"; cat "$tmp/depth.txt"; }
finish
