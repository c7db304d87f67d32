#!/usr/bin/env bash
# The Celtic designer in the view window: the CELTIC page titles the view "Plexorum
# Celtic" and builds the 4 x 2 grid; `celtic click' and the mouse set breaklines on
# shared and boundary edges; keys R, a (held with a click), n and t (stepping to the
# end puts the idle command back); Escape ends the program with status 0. The design
# point (X, Y) is at screen ((1.5 X / 10 + 1) 413, 15 + 826 - (1.5 Y / 10 + 1) 413)
# in the designer's view (scale 1.5, the view 826 pixels square at (0, 15)).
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
screen_x() { printf '%.0f' "$(echo "(1.5 * $1 / 10 + 1) * 413" | bc -l)"; }
screen_y() { printf '%.0f' "$(echo "15 + 826 - (1.5 * $1 / 10 + 1) * 413" | bc -l)"; }
# the last statistics line of a trace
statistics() { grep "knot path segments in" "$tmp/out.txt" | tail -1; }
# pixels of the primary breakline colour (1, 0.6, 0) in the view
breakline_pixels() {
  view_ppm "$1" | python3 -c '
import sys
data = sys.stdin.buffer.read()
pixels = data.split(maxsplit=4)[4]
print(sum(1 for k in range(0, len(pixels) - 2, 3)
          if pixels[k] > 240 and abs(pixels[k + 1] - 153) < 8 and pixels[k + 2] < 12))'
}
# moves the pointer onto the design point with a last small step (the hover), then clicks
click_at() {
  local x y
  x=$(screen_x "$1") y=$(screen_y "$2")
  xdotool mousemove "$((x - 2))" "$y"; sleep 0.2
  xdotool mousemove "$x" "$y"; sleep 0.3
  xdotool click 1; sleep 0.5
}

echo 'idle "par0+=1"
tfunc 0.2 "<poll.pxs" 900 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
vw=$window
wait_for_panel "$tmp/out.txt"
run "param vscale"
main_scale=$(grep -E 'vscale = ' "$tmp/out.txt" | tail -1)
run "panel set celtic
celtic diagram"
xwininfo -root -tree 2>/dev/null | grep -q '"Plexorum Celtic"' && pass || fail "the view window is not titled Plexorum Celtic"
expect_text "$(statistics)" \
  "32 knot path segments in 2 components, 10 crossings, 0 nugatory crossings, smallest component 16 points" \
  "the page did not build the 4 x 2 plait"
sleep 1
screenshot "$tmp/designer.png"
[ "$(breakline_pixels "$tmp/designer.png")" = 0 ] && pass || fail "breaklines drawn before any click"

# a shared edge through the command: one crossing fewer; the mouse clears it again
run "celtic click -2 1
celtic diagram"
expect_text "$(statistics)" \
  "32 knot path segments in 1 component, 9 crossings, 1 nugatory crossing, smallest component 32 points" \
  "celtic click on the shared edge"
xdotool windowfocus --sync "$vw" 2>/dev/null
click_at -2 1
run "celtic diagram"
grep -q "10 crossings" <<< "$(statistics)" && pass || fail "the mouse did not clear the breakline: $(statistics)"

# a boundary edge: the trace stays, the breakline is drawn (once the pointer has left
# it: the hover is drawn over the edge)
run "celtic click -4 1"
xdotool mousemove 40 60; sleep 0.2
xdotool mousemove 41 60; sleep 1
screenshot "$tmp/boundary.png"
b=$(breakline_pixels "$tmp/boundary.png")
[ "${b:-0}" -gt 20 ] && pass || fail "no breakline drawn on the boundary edge ($b pixels)"
run "celtic click -4 1
celtic diagram"
grep -q "10 crossings" <<< "$(statistics)" && pass || fail "a boundary edge changed the trace: $(statistics)"

# keys: R twice, then a held with a click switches cell 0 off
xdotool mousemove "$(screen_x 0)" "$(screen_y 0)"; sleep 0.2
xdotool key R; sleep 0.3
xdotool key R; sleep 0.3
wait_for_line "Auto complete turned on." 10 && grep -qxF "Auto complete turned off." "$tmp/out.txt" && pass ||
  fail "R did not turn auto complete off and on"
x=$(screen_x -3) y=$(screen_y 1)
xdotool mousemove "$((x - 2))" "$y"; sleep 0.2
xdotool keydown a; sleep 0.3
xdotool mousemove "$x" "$y"; sleep 0.3
xdotool click 1; sleep 0.3
xdotool keyup a; sleep 0.3
run "celtic diagram"
grep -q "^28 knot path segments" <<< "$(statistics)" && pass || fail "a held with a click left: $(statistics)"

# n and t step a new path to its end; the idle command runs on afterwards
xdotool key c; sleep 0.3
xdotool key d; sleep 0.3
xdotool key n; sleep 0.3
xdotool key t; sleep 2
screenshot "$tmp/stepped.png"
run "param par0"
first=$(grep -E 'par0 = ' "$tmp/out.txt" | tail -1)
sleep 1
run "param par0"
second=$(grep -E 'par0 = ' "$tmp/out.txt" | tail -1)
[ -n "$first" ] && [ "$first" != "$second" ] && pass || fail "the idle command stopped after t ($first, $second)"

# the example button "plait 3x2" of GridweaveExamples.pxs (panel units 4..40, 136..146;
# the panel 428 pixels wide at (843, 15), 160 units across, 826 pixels high)
xdotool mousemove 902 464; sleep 0.2
xdotool click 1; sleep 1
run "echo clicked"
grep -q "^24 knot path segments in 1 component, 7 crossings" <<< "$(statistics)" && pass ||
  fail "the plait button built no 3 x 2 plait: $(statistics)"

# every layer and the cell labels, for a look (a 3 x 1 grid has nugatory crossings)
run "celtic grid 3 1
celtic show 127
celtic diagram"
xdotool mousemove "$(screen_x 0)" "$(screen_y 0)"; sleep 0.2
xdotool key I; sleep 1
screenshot "$tmp/layers.png"
xdotool key I; sleep 0.3

# leaving the page restores the title and the main view scale; the designer keeps its own
run "panel set main
param vscale"
xwininfo -root -tree 2>/dev/null | grep -q '"Plexorum Arena"' && pass || fail "leaving did not restore the title"
expect_text "$(grep -E 'vscale = ' "$tmp/out.txt" | tail -1)" "$main_scale" "leaving did not restore vscale"
run "vscale=1.2
panel set main
panel set celtic
param vscale"
expect_text "$(grep -E 'vscale = ' "$tmp/out.txt" | tail -1)" "vscale = 1.500000" "the designer lost its view scale"

# Escape in the designer ends the program
xdotool mousemove "$(screen_x 0)" "$(screen_y 0)"; sleep 0.2
xdotool key Escape
wait_for_exit 20
[ "$status" = 0 ] && pass || { fail "Escape: exit status $status"; cat "$tmp/out.txt"; }
[ -n "${PLEXORUM_GUI_DEBUG:-}" ] && cat "$tmp/out.txt"
finish
