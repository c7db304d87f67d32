#!/usr/bin/env bash
# The mouse editing tools on the EDIT page: dragging the end bead of an open line
# within 48 pixels of another line's end shows the join highlight and the release joins
# them; holding "u" over a bead shows the loop a click would add and the click adds it;
# holding "a" and dragging a cylinder to the right lengthens it. The window points come
# from vpproject (y from the bottom; the view's lower left corner is at (0, 15 + 826)
# on the screen).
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
components() { grep -E '^ncomps = ' "$tmp/out.txt" | tail -1 | sed 's/ncomps = //'; }

echo 'tfunc 0.2 "<poll.pxs" 900 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
wait_for_panel "$tmp/out.txt"
wait_for_window "Plexorum Arena" 20
vw=$window
run "delete all
line number 6
line -3 0 0 -0.5 0 0
new = 0
line 0.5 0 0 3 0 0
new = 1
scale 1
panel set edit
vpproject -0.5 0 0"
screen_point || fail "vpproject printed no window point"
ax=$sx; ay=$sy
run "vpproject 0.5 0 0"
screen_point || fail "vpproject printed no window point"
bx=$sx; by=$sy
# the end bead is dragged to 20 pixels short of the other end
xdotool mousemove "$ax" "$ay"; sleep 0.2
xdotool mousemove "$((ax + 1))" "$ay"; sleep 0.3
xdotool mousedown 1; sleep 0.2
xdotool mousemove "$(((ax + bx) / 2))" "$ay"; sleep 0.2
xdotool mousemove "$((bx - 20))" "$by"; sleep 0.5
screenshot "$tmp/join_highlight.png"
xdotool mouseup 1
wait_for_match "$tmp/out.txt" "Joining ends, click"
grep -q " \*\*\* Joining ends, click \`undo' button if you didn't want that.$" "$tmp/out.txt" && pass || fail "the release joined nothing"
run "param ncomps"
[ "$(components)" = 1 ] && pass || fail "after the join ncomps is $(components)"

# the add-loop preview and the loop the click adds (the middle bead of the new line)
run "delete all
line number 5
line -2 0 0 2 0 0
panel set edit
vpproject 0 0 0"
screen_point || fail "vpproject printed no window point"
xdotool windowfocus --sync "$vw" 2>/dev/null
xdotool mousemove "$sx" "$sy"; sleep 0.2
xdotool mousemove "$((sx + 1))" "$sy"; sleep 0.2
xdotool keydown u; sleep 0.5
screenshot "$tmp/add_loop.png"
xdotool click 1; sleep 0.3
xdotool keyup u
run "param ncomps"
[ "$(components)" = 2 ] && pass || fail "the add-loop click left ncomps at $(components)"

# the length tool: 200 pixels to the right double the first cylinder
run "delete all
line number 3
line -1 0 0 1 0 0
panel set edit
vpproject -0.5 0 0"
screen_point || fail "vpproject printed no window point"
xdotool windowfocus --sync "$vw" 2>/dev/null
xdotool mousemove "$sx" "$sy"; sleep 0.2
xdotool mousemove "$((sx + 1))" "$sy"; sleep 0.2
xdotool keydown a; sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove "$((sx + 101))" "$sy"; sleep 0.2
xdotool mousemove "$((sx + 201))" "$sy"; sleep 0.3
screenshot "$tmp/length.png"
xdotool mouseup 1; sleep 0.2
xdotool keyup a
wait_for_match "$tmp/out.txt" "Move mouse to the left"
grep -q "Move mouse to the left to decrease length, to the right to increase length." "$tmp/out.txt" && pass || fail "the length tool gave no hint"
run "bead 0"
grep -qx -- '-1.500000 0.000000 0.000000' "$tmp/out.txt" && pass || fail "bead 0 did not move to x = -1.5: $(tail -3 "$tmp/out.txt")"

# the hovered component of select mode (a yellow wire tube) and the utility-sphere
# handles on the EDIT page, for the screenshots
run "delete all
line number 8
line -2 0 0 2 0 0
new = 0
line -2 1.5 0 2 1.5 0
new = 1
select on
vpproject 0.25 0 0"
screen_point || fail "vpproject printed no window point"
xdotool mousemove "$sx" "$sy"; sleep 0.2
xdotool mousemove "$((sx + 1))" "$sy"; sleep 0.5
screenshot "$tmp/hovered.png"
[ "$(convert "$tmp/hovered.png" -crop 826x826+0+15 +repage -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' -format '%[fx:mean>0.0002]' info:)" = 1 ] &&
  pass || fail "the hovered component shows no yellow tube"
run "select off
panel set edit
show +sphere"
sleep 0.5
screenshot "$tmp/sphere_handles.png"

# the edge and turning angle fans at a bead of a circle (the two "Show" boxes clicked
# on the page), and the flex preview while "f" is held
run "show -sphere
panel set main
delete all
unknot 10 2
scale 1
panel set edit"
sleep 0.3
run "vpproject 2 0 0"
screen_point || fail "vpproject printed no window point"
xdotool mousemove 863 503 click 1; sleep 0.3
xdotool mousemove 863 524 click 1; sleep 0.3
xdotool mousemove "$sx" "$sy"; sleep 0.2
xdotool mousemove "$((sx + 1))" "$sy"; sleep 0.5
screenshot "$tmp/angle_fans.png"
xdotool windowfocus --sync "$vw" 2>/dev/null
xdotool keydown f; sleep 0.2
xdotool mousemove "$sx" "$sy"; sleep 0.2
xdotool mousemove "$((sx + 1))" "$sy"; sleep 0.5
screenshot "$tmp/flex.png"
xdotool keyup f

# while relaxation runs with the drag on, a press holds the bead under the mouse and
# the relaxation pulls it toward the mouse
run "panel set main
delete all
line number 8
line -2 0 0 2 0 0
scale 1
drag = 1
go forever
vpproject -2 0 0"
screen_point || fail "vpproject printed no window point"
xdotool mousemove "$sx" "$sy"; sleep 0.3
xdotool mousemove "$((sx + 1))" "$sy"; sleep 0.3
xdotool mousedown 1; sleep 0.2
xdotool mousemove "$sx" "$((sy - 30))"; sleep 0.2
xdotool mousemove "$sx" "$((sy - 60))"; sleep 1.5
screenshot "$tmp/relaxation_drag.png"
xdotool mouseup 1; sleep 0.2
run "go 0
bead 0
bead 1
bead 2
bead 3
bead 4
bead 5
bead 6
bead 7"
ymax=$(grep -E '^[-0-9.]+ [-0-9.]+ [-0-9.]+$' "$tmp/out.txt" | tail -8 | awk '{ if ($2 > m) m = $2 } END { print m + 0 }')
[ "$(echo "$ymax > 0.3" | bc -l)" = 1 ] && pass || fail "no held bead was pulled up (largest y $ymax)"
exit_polled
[ -n "${PLEXORUM_GUI_DEBUG:-}" ] && cat "$tmp/out.txt"
finish
