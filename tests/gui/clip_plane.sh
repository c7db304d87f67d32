#!/usr/bin/env bash
# The clip plane in a real view window: the drag of its handle (the unit tests of
# tests/unit/render/test_clip_plane_window.cpp, which call the mouse callbacks with
# points from project_to_window), the command's text on standard input, and the cut
# itself: the plane through the origin with normal x keeps the right half of the
# trefoil and its flip the left half; `reset' switches it off.
set -u
source "$(dirname "$0")/gui_helpers.bash"

run_window_unit_tests render 'ClipPlaneWindow.*' 5 "clip plane window"

printf 'clipplane\nclipplane normal 0 0 2\nclipplane\nclipplane x\nreset\nclipplane\nexit force\n' > "$tmp/text.pxs"
start_plexorum_reading "$tmp/text.pxs" "$tmp/text.txt" -stdin -nomonitor -nopanel
wait_for_exit 30
if [ "$status" = 0 ]; then pass; else fail "exit status $status"; fi
n=$(grep -c "^clipplane normal  0.000000 0.000000 1.000000$" "$tmp/text.txt")
[ "$n" = 3 ] && pass || { fail "clipplane did not print its normal three times"; cat "$tmp/text.txt"; }
grep -q " \*\*\* unknown option \`x'" "$tmp/text.txt" && pass || fail "no message for an unknown option"

# orange tube pixels in the left and the right half of the view (826 x 826 at (0, 15))
halves() {
  view_ppm "$1" | python3 -c '
import sys
from ppm import orange_halves
(left, _), (right, _) = orange_halves(sys.stdin.buffer.read())
print(left, right)'
}
wait_for_halves() {
  local test=$1 file=$2
  for ((k = 0; k < 40; k++)); do
    screenshot "$file"
    read -r left right < <(halves "$file")
    [ -n "$left" ] && (($test)) && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
printf 'background = 0\nload trefoil.k\ntfunc 0.2 "<poll.pxs" 150 repeat\n' > "$tmp/cut.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<cut.pxs"
wait_for_view
wait_for_halves "left > 1000 && right > 1000" "$tmp/whole.png" && pass || fail "the whole trefoil never showed: $left $right"
whole_left=$left whole_right=$right
# the home view shows model x to the right: normal x keeps the right half
put_poll "clipplane normal 1 0 0
clipplane on"
wait_for_halves "left < whole_left / 20 && right > whole_right / 3" "$tmp/cut.png" && pass ||
  fail "the plane did not cut the left half away: $left $right of $whole_left $whole_right"
put_poll "clipplane flip"
wait_for_halves "right < whole_right / 20 && left > whole_left / 3" "$tmp/flipped.png" && pass ||
  fail "the flipped plane did not keep the left half: $left $right of $whole_left $whole_right"
put_poll "reset"
wait_for_halves "left > whole_left / 2 && right > whole_right / 2" "$tmp/reset.png" && pass ||
  fail "reset did not switch the plane off: $left $right"
exit_polled
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
