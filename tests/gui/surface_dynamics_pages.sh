#!/usr/bin/env bash
# The SURF and DYNA pages worked with the mouse and keys (1280x1024: the panel is
# 428x825 at 843,15, 429/160 pixels a unit): the Dyna tab shows DYNA; dragging the
# " hstart" knob past the end of its track gives its maximum; typing into the " dstep"
# value box sets it. The values are read back through a polled command file; the
# program runs with -log, and its log file holds the same lines.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/pages.pxs" <<'PXS'
tfunc 60 "exit force" 150
tfunc 0.2 "<poll.pxs" 150 repeat
PXS
put_poll ""

# panel units to screen pixels
px() { awk -v u="$1" 'BEGIN {printf "%d", 843 + u * 429 / 160 + 0.5}'; }
py() { awk -v u="$1" 'BEGIN {printf "%d", 15 + (825 * 160 / 429 - u) * 429 / 160 + 0.5}'; }

start_plexorum "$tmp/out.txt" -log -start "<pages.pxs"
wait_for_panel "$tmp/out.txt"
sleep 1

# the Dyna tab (group A, second) in the lower row on MAIN
xdotool mousemove "$(px 34.3)" "$(py 292.7)" click 1
put_poll "panel info"
wait_for_line "Current control panel is 4096, subpanel 1" 10 && pass || fail "the Dyna tab did not show DYNA"
put_poll ""
sleep 0.5
screenshot "$tmp/dyna.png"
# the green "anch" button (68, 255, 51) at (40, 179) .. (56.2, 189)
anch=$(pixel "$tmp/dyna.png" "$(px 44)" "$(py 184)")
[ "$anch" = 44FF33 ] && pass || fail "the anch button is $anch, expected 44FF33"

# " dstep" on DYNA: the slider at (4, 89), its value box 111..131 x 90..98
x=$(px 121); y=$(py 94)
xdotool mousemove "$x" "$y" click --repeat 2 --delay 60 1
sleep 0.3
xdotool key BackSpace 1 2 period 5 Return
sleep 0.3
put_poll "par dstep"
wait_for_line "dstep = 125" 10 && pass || fail "typing into the dstep box: $(grep '^dstep' "$tmp/out.txt" | tail -1)"
put_poll ""

# the Surf tab (group B, second): the upper row on DYNA
xdotool mousemove "$(px 34.3)" "$(py 302.7)" click 1
sleep 0.5
put_poll "panel info"
wait_for_line "Current control panel is 8, subpanel 1" 10 && pass || fail "the Surf tab did not show SURF"
put_poll ""
sleep 0.5
screenshot "$tmp/surf.png"
# the " hstart" knob at hstart 33: x 5 + 97 x 33/360, 8 wide, on the row y 228.5
x=$(px "$(awk 'BEGIN {print 5 + 97 * 33 / 360 + 4}')"); y=$(py 233.5)
xdotool mousemove "$x" "$y" mousedown 1
for step in 40 80 160 320 400; do xdotool mousemove "$((x + step))" "$y"; sleep 0.05; done
xdotool mouseup 1
put_poll "par hstart"
wait_for_line "hstart = 360.000000" 10 && pass || fail "dragging hstart: $(grep '^hstart' "$tmp/out.txt" | tail -1)"
exit_polled
if [ -f "$tmp/PXput.log" ] && grep -q "dstep = 125" "$tmp/PXput.log"; then pass; else fail "no dstep line in PXput.log"; fi
finish
