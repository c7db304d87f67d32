#!/usr/bin/env bash
# A 3-D shortest-path graph of the unknot and the trefoil, written by our Ravelspan over
# the small fixture matrix and run through `construct': one component joins the two
# knots (fixed layout, vertical through the middle of the view); with `select on' a
# click on it runs its action, which hands the pair to the solver command.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cp "$src"/tests/fixtures/quorvix/tDistvalues3.* "$tmp/"
printf 'tfunc 20 "exit force" 150\ntsolver 3drpath shortest 1 1 3 1\necho graph ready\n' > "$tmp/start.pxs"
start_plexorum "$tmp/out.txt" -nopanel -start "<start.pxs"
wait_for_window "Plexorum Arena" 20
vw=$window
[ -n "$vw" ] && pass || { fail "no view window"; finish; }
wait_for_match "$tmp/out.txt" "graph ready"
grep -q "Finding paths between S(1,1) and .* (knots #0 and #1 in table)" "$tmp/out.txt" && pass ||
  fail "the graph script did not run"
sleep 1
screenshot "$tmp/graph.png"
xdotool mousemove --window "$vw" 413 400
sleep 0.5
xdotool mousemove --window "$vw" 413 401
sleep 0.5
screenshot "$tmp/graph_hover.png"
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
for ((i = 0; i < 40; i++)); do grep -q "construct Quorvix 10221022  1 1 3 1 " "$tmp/out.txt" && break; sleep 0.25; done
grep -q "construct Quorvix 10221022  1 1 3 1 " "$tmp/out.txt" && pass || { fail "the click ran no action"; cat "$tmp/out.txt"; }
wait_for_exit 40
[ "$status" = 0 ] && pass || { fail "exit status $status"; cat "$tmp/out.txt"; }
finish
