#!/usr/bin/env bash
# Picking with the mouse: after `select on` a click on a component's cylinder runs that
# component's action; on the EDIT page (edit callbacks) a click on a bead runs the
# select callback command with " 0" on the press and " 0", " 1" on the release. The
# window points come from vpproject (y from the bottom; the view's lower left corner
# is at (0, 15 + 826) on the screen).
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
# the screen point of the last window point vpproject printed, in sx, sy
screen_point() {
  read -r wx wy _ <<< "$(grep -E '^[-0-9.]+ [-0-9.]+ [-0-9.]+$' "$tmp/out.txt" | tail -1)"
  [ -n "${wx:-}" ] || return 1
  sx=$(printf '%.0f' "$wx"); sy=$(printf '%.0f' "$(echo "15 + 826 - $wy" | bc -l)")
}
echo 'tfunc 0.2 "<poll.pxs" 900 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
wait_for_panel "$tmp/out.txt"
run "delete all
line number 5
line -2 0 0 2 0 0
new = 0
line -2 2 0 2 2 0
new = 1
scale 1
select on
select action 0 first \"echo clicked zero\"
select action 1 second \"echo clicked one\"
vpproject 0.5 2 0"
if screen_point; then
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousemove "$((sx + 1))" "$sy" click 1
  wait_for_line "clicked one" 20 && pass || fail "a click on component 1 ran nothing"
  grep -q "clicked zero" "$tmp/out.txt" && fail "the click ran component 0's action" || pass
else
  fail "vpproject printed no window point"; cat "$tmp/out.txt"
fi
run "select off
panel set edit
select callback \"echo callback\"
vpproject 1 0 0"
if screen_point; then
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousemove "$((sx + 1))" "$sy" click 1
  wait_for_line "callback 1" 20 && pass || fail "a click on a bead in edit mode ran no callback"
  [ "$(grep -c '^callback 0' "$tmp/out.txt")" = 2 ] && pass || fail "the callback ran $(grep -c '^callback 0' "$tmp/out.txt") times with 0"
else
  fail "vpproject printed no window point"
fi
# the overlay of the move tool over the bead, with the handles of both components
run "select callback \"\"
panel set edit"
xdotool mousemove "$((sx + 2))" "$sy"
sleep 0.2
xdotool mousemove "$((sx + 1))" "$sy"
sleep 0.5
screenshot "$tmp/edit_overlay.png"
run "panel info"
grep -q "Current control panel is 128, subpanel 1" "$tmp/out.txt" && pass || fail "the EDIT page is not shown"
screenshot "$tmp/edit_page.png"
exit_polled
[ -n "${PLEXORUM_GUI_DEBUG:-}" ] && cat "$tmp/out.txt"
finish
