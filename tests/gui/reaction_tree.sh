#!/usr/bin/env bash
# The reaction-path tree of N(7/3) (grown through our Ravelspan over the small fixture
# matrix) in the view window: the node boxes show, a hover on the root's first edge
# (the root in the middle, its first child 102.2 pixels to the left) picks it, and a
# click hands that pair, 7/3 and 3/1, to the solver command.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cp "$src"/tests/fixtures/quorvix/tDistvalues3.* "$tmp/"
printf 'tfunc 20 "exit force" 150\ntsolver rpath 7 3\necho tree ready\n' > "$tmp/start.pxs"
start_plexorum "$tmp/out.txt" -nopanel -start "<start.pxs"
wait_for_window "Plexorum Arena" 20
vw=$window
[ -n "$vw" ] && pass || { fail "no view window"; finish; }
wait_for_match "$tmp/out.txt" "tree ready"
grep -q "Reaction pathway from N(7/3) to unknot, maximum crossing number of 5" "$tmp/out.txt" && pass ||
  fail "no reaction pathway line"
sleep 1

# the boxes of the nodes in their colour (0.1, 0.25, 0.4)
boxes() {
  view_ppm "$1" | python3 -c '
import sys
data = sys.stdin.buffer.read()
# header: P6, width, height, 255
parts = data.split(maxsplit=4)
pixels = parts[4]
n = sum(1 for k in range(0, len(pixels) - 2, 3)
        if abs(pixels[k] - 26) < 4 and abs(pixels[k + 1] - 64) < 4 and abs(pixels[k + 2] - 102) < 4)
print(n)'
}
screenshot "$tmp/tree.png"
n=$(boxes "$tmp/tree.png")
[ "${n:-0}" -gt 500 ] && pass || fail "no node boxes in the view ($n pixels)"

xdotool mousemove --window "$vw" 362 413
sleep 0.5
xdotool mousemove --window "$vw" 363 413
sleep 0.5
screenshot "$tmp/picked.png"
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
# the click runs the four-number form of the solver command for parent and child
for ((i = 0; i < 40; i++)); do grep -q "construct Quorvix 10221022  7 3 " "$tmp/out.txt" && break; sleep 0.25; done
grep -q "construct Quorvix 10221022  7 3 " "$tmp/out.txt" && pass || { fail "the click ran no solver line"; cat "$tmp/out.txt"; }

wait_for_exit 40
[ "$status" = 0 ] && pass || { fail "exit status $status"; cat "$tmp/out.txt"; }
finish
