#!/usr/bin/env bash
# The display commands with a view window: the pixel aspect report, the console font,
# the view window's title by `wincom title`, the GL switch checks and the viewport
# tiles (with Debug the viewport is printed).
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
run "pixaspect 2
pixaspect
pixaspect 1
wincom font 4
wincom title view My Knot
enable lighting 1
enable lighting 11
Debug = 1
vport tile 5
vport map 2 1
vport tile 5
vport reset
Debug = 0"
expect_line() { grep -qxF -- "$1" "$tmp/out.txt" && pass || fail "no line: $1"; }
expect_line "Current pixel aspect ratio is 2.000000 = 2.000000 / 1.000000, (x / y)."
expect_line "Helvetica 18 9x13 33"
expect_line " *** only supported for View Window"
expect_line " *** Bad value for parameter."
expect_line "Viewport mapping set to 2 N + 1."
# the view window is 826 pixels square: tiles of 206
expect_line "Setting view window viewport to size (206, 206) at (206, 206)."
expect_line "Setting view window viewport to size (206, 206) at (618, 412)."
expect_line "Setting view window viewport to size (826, 826) at (0, 0)."
xwininfo -root -tree 2>/dev/null | grep -q '"My Knot"' && pass || fail "the view window is not titled My Knot"
exit_polled
[ -n "${PLEXORUM_GUI_DEBUG:-}" ] && cat "$tmp/out.txt"
finish
