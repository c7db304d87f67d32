#!/usr/bin/env bash
# The colour-write mask and the surface exports in a real view window: with red masked a
# white background clears to cyan, with the mask lifted to white; `stlout', `vertex' and
# `export' draw their frame through their own drawing set while the window is open, write
# what they write headless, and the view draws the tubes again afterwards.
set -u
source "$(dirname "$0")/gui_helpers.bash"


# orange tube pixels in the view (826 x 826 at (0, 15))
orange_count() {
  view_ppm "$1" | python3 -c '
import sys
from ppm import orange_halves
(left, _), (right, _) = orange_halves(sys.stdin.buffer.read())
print(left + right)'
}
# wait_for_corner COLOUR FILE: the view's top-left corner shows COLOUR (RRGGBB)
wait_for_corner() {
  for ((k = 0; k < 40; k++)); do
    screenshot "$2"
    corner=$(pixel "$2" 10 25)
    [ "$corner" = "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
wait_for_tubes() {
  for ((k = 0; k < 40; k++)); do
    screenshot "$1"
    count=$(orange_count "$1")
    [ -n "$count" ] && [ "$count" -gt 500 ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
printf 'background = 0\nload trefoil.k\ntfunc 0.2 "<poll.pxs" 150 repeat\n' > "$tmp/start.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<start.pxs"
wait_for_view
wait_for_tubes "$tmp/tubes.png" && pass || fail "the trefoil never showed: $count"
wait_for_corner 000000 "$tmp/black.png" && pass || fail "the background is not black: $corner"
put_poll "cmask 0 1 1
background = 16777215"
wait_for_corner 00FFFF "$tmp/masked.png" && pass || fail "with red masked the white clear is not cyan: $corner"
put_poll "cmask"
wait_for_corner FFFFFF "$tmp/white.png" && pass || fail "with the mask lifted the clear is not white: $corner"
put_poll "background = 0
unknot 10 2
stlout flavour b
stlout ring
vertex out
export -yup knot"
for ((k = 0; k < 40; k++)); do [ -f "$tmp/knot.obj" ] && break; sleep 0.25; done
wait_for_tubes "$tmp/after.png" && pass || fail "the view does not draw the tubes after the exports: $count"
exit_polled
grep -q "Binary StL data (720 facets) written to file \`ring.stl'." "$tmp/out.txt" && pass ||
  { fail "no STL line"; cat "$tmp/out.txt"; }
[ "$(stat -c %s "$tmp/ring.stl" 2>/dev/null)" = 36084 ] && pass || fail "ring.stl is not 36084 bytes"
grep -q "360 of 360 vertices output (100.00%)." "$tmp/out.txt" && pass || fail "no vertex line"
[ "$(grep -c '^v ' "$tmp/knot.obj")" = 492 ] && [ "$(grep -c '^f ' "$tmp/knot.obj")" = 480 ] && pass ||
  fail "knot.obj does not hold 492 vertices and 480 faces"
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
