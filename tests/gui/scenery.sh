#!/usr/bin/env bash
# The scenery list in a real view window: a torus knot with the sample cube loaded twice
# and a level-2 crossing sphere (parsed once, so "8 vertices" is printed once, and shared by both entities), the list,
# a refused snapshot size, the recording of all this as a user's script makes it, and a
# one-component tube as a scenery object.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/start.pxs" <<'PXS'
record scen
torus
verbose = 2
scenery on
scenery scale 2
scenery object cube
scenery object cube 4 0 0
scenery acn level 2
scenery acn time 3
scenery acn radius 6
scenery acn on
scenery list
scenery snsize 3
scenery save
scenery bogus
verbose = 0
echo scenery ready
record
tfunc 5 "<after.pxs"
PXS
# `reset' cancels the timers, so the exit is set again after it
cat > "$tmp/after.pxs" <<'PXS'
reset
scenery list
scenery snsize
unknot 20
close info
scenery object .tube
close info
torus 2 4
scenery object .tube
tfunc 2 "exit force"
PXS
start_scene "$tmp/out.txt" "scenery ready" -start "<start.pxs"
screenshot "$tmp/scenery.png"
[ "$(grep -c '^8 vertices$' "$tmp/out.txt")" = 1 ] && pass || { fail "the cube was not parsed once"; cat "$tmp/out.txt"; }
grep -q "^2 scenery objects$" "$tmp/out.txt" && pass || fail "the list does not end with two objects"
grep -q "absurd value of 3 for snapshot viewport size" "$tmp/out.txt" && pass || fail "snsize 3 was not refused"
grep -q "scenery: unknown option .bogus'" "$tmp/out.txt" && pass || fail "no unknown-option message"
grep -q "scenery saved to file .scenery.eobj'" "$tmp/out.txt" && pass || fail "scenery save did not report"
[ "$(sed -n 2p "$tmp/scenery.eobj" 2>/dev/null)" = 16 ] && pass || fail "the saved file does not hold 16 vertices"
grep -q "^Subdivision time limit set to .* (3.0 seconds).$" "$tmp/out.txt" && pass || fail "no time limit message"
# after `reset' the list is empty and the snapshot size keeps the value given
for ((i = 0; i < 40; i++)); do grep -q "^0 scenery objects$" "$tmp/out.txt" && break; sleep 0.25; done
grep -q "^0 scenery objects$" "$tmp/out.txt" && pass || fail "reset did not empty the scenery"
grep -q "^Scenery snapshot is 128 pixels, will reset to 128 pixels" "$tmp/out.txt" && pass || fail "snapshot size after reset"
# the one component's tube becomes a scenery object and stays closed; two components are refused
for ((i = 0; i < 40; i++)); do grep -q "only works for 1 components knots" "$tmp/out.txt" && break; sleep 0.25; done
grep -q "^Current link installed as scenery object$" "$tmp/out.txt" && pass || { fail "no tube object"; tail -20 "$tmp/out.txt"; }
[ "$(grep -c '^close 0$' "$tmp/out.txt")" = 2 ] && pass || fail "the tube left the component open"
grep -q " \*\*\* only works for 1 components knots" "$tmp/out.txt" && pass || fail "two components were not refused"
# the recording holds the commands' text
[ -f "$tmp/scen.txt" ] && grep -q "2 scenery objects" "$tmp/scen.txt" && pass || fail "no recording scen.txt"
wait_for_exit 30
[ "$status" = 0 ] && pass || { fail "exit status $status"; cat "$tmp/out.txt"; }
finish
