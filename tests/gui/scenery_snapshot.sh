#!/usr/bin/env bash
# Snapshots of the link as billboard quads in a real view window: the picture is taken
# at the first bead of a component, at a bead and at a txt object, the link keeps its
# place and size, the size is held to the window, and an object placed at a
# four-dimensional point is drawn where the projection puts it.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/start.pxs" <<'PXS'
torus 2 5
param nbeads
bead 0
scenery on
scenery scale 3
scenery snsize 5000
scenery snsize 64
scenery snapshot
scenery snapshot bead 30
scenery snapshot nosuch 3
txt on
txt depth 0.97
txt 200 100 here
txt list
scenery snapshot txt 1
scenery object cube 1 2 3 4
scenery list
bead 0
echo scenery ready
PXS
start_scene "$tmp/out.txt" "scenery ready" -start "<start.pxs"
screenshot "$tmp/snapshot.png"
[ -n "${KEEP_SCREENSHOT:-}" ] && cp "$tmp/snapshot.png" "$tmp/out.txt" "$KEEP_SCREENSHOT"
grep -q "snapshot viewport size must not be greater than minimum window dimensions" "$tmp/out.txt" &&
  pass || fail "a snapshot larger than the window was not refused"
grep -q "^Scenery snapshot is 64 pixels, will reset to 64 pixels" "$tmp/out.txt" && pass || fail "snsize 64"
# three quads (the unknown attachment word took none) and the cube
[ "$(grep -c "textured quad:" "$tmp/out.txt")" = 3 ] && pass || { fail "not three snapshot quads"; cat "$tmp/out.txt"; }
grep -q "^4 scenery objects$" "$tmp/out.txt" && pass || fail "the list does not end with four objects"
# the link was fitted for the picture only: its coordinates are as they were
first=$(sed -n 3p "$tmp/out.txt")
[ -n "$first" ] && [ "$(grep -cxF "$first" "$tmp/out.txt")" = 2 ] && pass ||
  { fail "bead 0 moved"; cat "$tmp/out.txt"; }
# the cube at (1, 2, 3, 4) stands at its perspective image (1, 2, 3) * 40 / 36
grep -q "loc 1.111111 2.222222 3.333333" "$tmp/out.txt" && pass || fail "the four-dimensional point was not projected"
# the quads show the tube's colours over the scene (not all of the window is background)
colours=$(convert "$tmp/snapshot.png" -format "%k" info:- 2>/dev/null)
[ "${colours:-0}" -gt 20 ] && pass || fail "the picture holds $colours colours"
kill "$pid" 2>/dev/null
finish
