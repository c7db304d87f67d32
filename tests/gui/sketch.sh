#!/usr/bin/env bash
# Sketch mode with the mouse: the SKETCH page starts it (the view window's title
# becomes "Plexorum Sketch"), a left-button drag around a square drops beads on the
# plane z = -alpha, and going back to the main page finishes the sketch, closing the
# component. The window points come from vpproject (y from the bottom; the view's lower
# left corner is at (0, 15 + 826) on the screen).
set -u
source "$(dirname "$0")/gui_helpers.bash"

n=0
run() {
  n=$((n + 1))
  put_poll "$1
echo done $n"
  wait_for_line "done $n" 30 || fail "the lines did not run: $1"
  put_poll ""
}
# the screen points of the window points vpproject printed, as "x y" lines
screen_points() {
  grep -E '^[-0-9.]+ [-0-9.]+ [-0-9.]+$' "$tmp/out.txt" | tail -"$1" |
    while read -r wx wy _; do
      printf '%.0f %.0f\n' "$wx" "$(echo "15 + 826 - $wy" | bc -l)"
    done
}
echo 'tfunc 0.2 "<poll.pxs" 900 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
wait_for_panel "$tmp/out.txt"
run "delete all
panel set sketch"
xwininfo -root -tree 2>/dev/null | grep -q '"Plexorum Sketch"' && pass || fail "the view window is not titled Plexorum Sketch"
run "panel info
vpproject -1 -1 -0.4
vpproject 1 -1 -0.4
vpproject 1 1 -0.4
vpproject -1 1 -0.4"
grep -q "Current control panel is 4, subpanel 1" "$tmp/out.txt" && pass || fail "the SKETCH page is not shown"
mapfile -t corners < <(screen_points 4)
if [ "${#corners[@]}" = 4 ]; then
  read -r x0 y0 <<< "${corners[0]}"
  xdotool mousemove "$x0" "$y0" mousedown 1
  for k in 1 2 3 0; do
    read -r x1 y1 <<< "${corners[$k]}"
    for s in 1 2 3 4 5 6 7 8; do
      xdotool mousemove "$((x0 + (x1 - x0) * s / 8))" "$((y0 + (y1 - y0) * s / 8))"
      sleep 0.05
    done
    x0=$x1 y0=$y1
  done
  xdotool mouseup 1
  sleep 1
  screenshot "$tmp/sketch_page.png"
  beads=$(grep -c '^Bead #' "$tmp/out.txt")
  [ "$beads" -ge 4 ] && pass || fail "the drag placed $beads beads"
  grep '^Bead #' "$tmp/out.txt" | grep -vq -- '-0.4' && fail "a bead of the stroke is off the plane z = -0.4" || pass
else
  fail "vpproject printed ${#corners[@]} window points"
fi
run "panel set main
close info"
grep -q "auto-splitting enabled" "$tmp/out.txt" && pass || fail "finishing the sketch printed nothing"
grep -qxF "close 0" "$tmp/out.txt" && pass || fail "finishing did not close the sketched component"
run "panel info"
grep -q "Current control panel is 1, subpanel 1" "$tmp/out.txt" && pass || fail "finishing did not show the main page"
exit_polled
[ -n "${PLEXORUM_GUI_DEBUG:-}" ] && cat "$tmp/out.txt"
finish
