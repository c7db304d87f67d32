#!/usr/bin/env bash
# Tangle holders picked with the mouse (interaction mode 12): four open arcs end near
# the origin; after `tholder select` a left click at the origin's window point (from
# vpproject) prints the holder's creating line and makes the holder; a right click
# ends the selection.
set -u
source "$(dirname "$0")/gui_helpers.bash"

n=0
run() {
  n=$((n + 1))
  put_poll "$1
echo done $n"
  wait_for_line "done $n" 20 || fail "the lines did not run: $1"
  put_poll ""
}
echo 'tfunc 0.2 "<poll.pxs" 600 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -nopanel -start "<show.pxs"
wait_for_view
# four arcs from (+-1, +-1, 0) outwards, in the order NE, SE, SW, NW
run "delete all
line number 5
line 1 1 0 4 4 0
new = 0
line 1 -1 0 4 -4 0
line -1 -1 0 -4 -4 0
line -1 1 0 -4 4 0
new = 1
scale 1
tholder select
vpproject 0 0 0"
read -r wx wy _ <<< "$(grep -E '^[-0-9.]+ [-0-9.]+ [-0-9.]+$' "$tmp/out.txt" | tail -1)"
if [ -z "${wx:-}" ]; then
  fail "vpproject printed no window point"; cat "$tmp/out.txt"
else
  # the view's lower left corner is at (0, 15 + 826) on the screen
  sx=$(printf '%.0f' "$wx"); sy=$(printf '%.0f' "$(echo "15 + 826 - $wy" | bc -l)")
  xdotool mousemove "$sx" "$sy" click 1
  wait_for_match() { for ((i = 0; i < 100; i++)); do grep -q "$1" "$tmp/out.txt" && return 0; sleep 0.1; done; return 1; }
  wait_for_match "creating new tangle holder with beads" && pass || fail "no creating line after the click"
  run "tholder"
  grep -q "number of tangle holders is 1" "$tmp/out.txt" && pass || fail "the click made no holder"
  # counter-clockwise on the screen from the positive x direction: NE, NW, SW, SE ends
  grep -q "^tholder 0 15 10 5" "$tmp/out.txt" && pass || fail "the holder's beads are not in screen-angle order"
  # a Ctrl-click on the holder turns its slots by one, a Shift-click mirrors it
  xdotool mousemove "$sx" "$sy" keydown ctrl click 1 keyup ctrl
  wait_for_match "tholder shift 0 1" && pass || fail "a Ctrl-click did not run tholder shift 0 1"
  xdotool mousemove "$sx" "$sy" keydown shift click 1 keyup shift
  wait_for_match "tholder hand 0" && pass || fail "a Shift-click did not run tholder hand 0"
  xdotool mousemove "$sx" "$sy" click 3
  wait_for_match "tangle holder selection ended" && pass || fail "a right click did not end the selection"
fi
exit_polled
[ -n "${PLEXORUM_GUI_DEBUG:-}" ] && cat "$tmp/out.txt"
finish
