#!/usr/bin/env bash
# The help window: `help popup FILE` opens "Plexorum Help" sized to its lines (at least
# 487 x 122), with the "close window" button drawn in (255, 153, 102); a click on the
# button closes only the help window.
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
echo 'tfunc 0.2 "<poll.pxs" 900 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
wait_for_panel "$tmp/out.txt"
run "help popup cpanel_help_sketch.txt"
sleep 1
info=$(xwininfo -name "Plexorum Help" 2>/dev/null)
if [ -n "$info" ]; then
  pass
  w=$(awk '/Width:/ {print $2}' <<< "$info"); h=$(awk '/Height:/ {print $2}' <<< "$info")
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<< "$info"); y=$(awk '/Absolute upper-left Y:/ {print $4}' <<< "$info")
  [ "$h" = 122 ] && pass || fail "the help window of 9 lines is $h pixels high"
  [ "$w" -ge 487 ] && pass || fail "the help window is $w pixels wide"
  screenshot "$tmp/help_window.png"
  # the close button: 27 pixels high, 13 above the bottom edge, centred
  bx=$((x + w / 2)); by=$((y + h - 20))
  [ "$(pixel "$tmp/help_window.png" $((bx - 60)) "$by")" = FF9966 ] && pass ||
    fail "the close button is $(pixel "$tmp/help_window.png" $((bx - 60)) "$by")"
  xdotool mousemove "$bx" "$by" click 1
  sleep 1
  xwininfo -name "Plexorum Help" >/dev/null 2>&1 && fail "the close button left the help window open" || pass
  run "echo still running"
  grep -qxF "still running" "$tmp/out.txt" && pass || fail "closing the help window ended the program"
else
  fail "no help window opened"
fi
exit_polled
[ -n "${PLEXORUM_GUI_DEBUG:-}" ] && cat "$tmp/out.txt"
finish
