#!/usr/bin/env bash
# The tangle calculator's page: `panel set tc` gives the view window the calculator's
# title and mode, five `tangle` words push five tangles (no closure in the mode) and the
# view shows them in a 3 by 3 grid filled from the bottom right; `panel set main`
# returns to the normal view with its own background.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# run LINES: the poll file runs the lines once (it is emptied when their marker shows)
n=0
run() {
  n=$((n + 1))
  put_poll "$1
echo done $n"
  wait_for_line "done $n" 20 || fail "the lines did not run: $1"
  put_poll ""
}
cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
echo 'load trefoil.k
tfunc 0.2 "<poll.pxs" 600 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
run "panel set tc"
wait_for_window "Tangle Calculator Stack" 20
[ -n "$window" ] && pass || fail "no window named 'Tangle Calculator Stack' after panel set tc"
run "tangle 1
tangle 2
tangle 3
tangle 21*
tangle 32*"
settled_shot tc > /dev/null
cp "$tmp/tc.png" "$tmp/tc_grid.png"
[ -n "${PLEXORUM_GUI_SHOTS:-}" ] && [ -d "$PLEXORUM_GUI_SHOTS" ] && cp "$tmp/tc.png" "$PLEXORUM_GUI_SHOTS/tangle_calculator_grid.png"
# cells of 275 pixels: count the pixels unlike the calculator's clear colour in each
cells=$(view_ppm "$tmp/tc.png" | python3 -c '
import sys
from ppm import read_p6
w, h, px = read_p6(sys.stdin.buffer.read())
cell = w // 3
counts = []
for row in range(3):            # from the top of the window
    for col in range(3):
        n = 0
        for y in range(row * cell + 4, (row + 1) * cell - 4, 3):
            for x in range(col * cell + 4, (col + 1) * cell - 4, 3):
                i = 3 * (y * w + x)
                r, g, b = px[i], px[i + 1], px[i + 2]
                if abs(r - 0x1a) + abs(g - 0x4d) + abs(b - 0x4d) > 30:
                    n += 1
        counts.append(n)
print(" ".join(str(c) for c in counts))
')
read -r -a c <<< "$cells"
# top row empty; middle row: the fifth tangle in the middle, the fourth on the right;
# bottom row: the third, second and first (the top of the stack bottom right)
for k in 0 1 2 3; do [ "${c[$k]:-0}" -lt 20 ] && pass || fail "cell $k should be empty: $cells"; done
for k in 4 5 6 7 8; do [ "${c[$k]:-0}" -ge 20 ] && pass || fail "cell $k should show a tangle: $cells"; done
grep -q "copied to Arena" "$tmp/out.txt" && fail "a tangle word closed and copied in the mode" || pass
corner=$(pixel "$tmp/tc.png" 5 20)
[ "$corner" = 1A4C4C ] && pass || fail "the calculator's clear colour is $corner"
run "panel set main"
wait_for_window "Plexorum Arena" 20
[ -n "$window" ] && pass || fail "panel set main did not give the Arena title back"
if wait_for_colour 5 20 444444 20 "$tmp/main.png"; then pass; else fail "the background colour was not restored"; fi
exit_polled
[ -n "${PLEXORUM_GUI_DEBUG:-}" ] && cat "$tmp/out.txt"
finish
