#!/usr/bin/env bash
# Side-by-side stereo (-sstereo) in a real view window: each eye is drawn into its own
# half of the window, so the trefoil shows twice, once centred in each half, and
# `if sstereo' holds.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# "COUNT X" for the orange pixels of each half of the view (826 x 826 at (0, 15)): how
# many, and the mean column relative to the view.
halves() {
  view_ppm "$1" | python3 -c '
import sys
from ppm import orange_halves
(n0, x0), (n1, x1) = orange_halves(sys.stdin.buffer.read())
print(n0, x0, n1, x1)'
}

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
# -sstereo also draws the control panel inside the view window: it is switched off here,
# so that only the trefoils are counted
printf 'background = 0\ntxt subwindows off\nload trefoil.k\nif sstereo then "echo side by side" else "echo one view"\ntfunc 0.2 "<poll.pxs" 150 repeat\n' > "$tmp/sbs.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -sstereo -start "<sbs.pxs"
wait_for_view
ok=""
for ((k = 0; k < 40; k++)); do
  screenshot "$tmp/sbs.png"
  read -r n0 x0 n1 x1 < <(halves "$tmp/sbs.png")
  if [ -n "$n0" ] && ((n0 > 1000 && n1 > 1000 && x0 > 176 && x0 < 236 && x1 > 589 && x1 < 649)); then
    ok=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
[ -n "$ok" ] && pass || fail "not one trefoil centred in each half: ${n0:-} at ${x0:-}, ${n1:-} at ${x1:-}"
exit_polled
grep -q "^side by side$" "$tmp/out.txt" && pass || fail "if sstereo did not hold"
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
