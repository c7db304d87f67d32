#!/usr/bin/env bash
# The lattice page of the control panel: `panel set bfacf' builds it once (its four
# scripts add their buttons and make the marker object resident); above the critical
# fugacity the title "over critical value" shows and the fine z slider is greyed, below
# it the title is gone; `show occupied' draws the taken sites of a box as points in the
# view; run mode steps through the idle line until `stop'; a timed `exit force' ends it.
set -u
source "$(dirname "$0")/gui_helpers.bash"

echo 'tfunc 0.2 "<poll.pxs" 600 repeat
tfunc 40 "exit force" 150' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_panel "$tmp/out.txt"

put_poll 'panel set bfacf
bfacf load square.k
bfacf jitter 0
bfacf z 0.2
echo BUILT'
wait_for_line BUILT 10 && pass || fail "no answer to panel set bfacf"
sleep 1.5
put_poll 'panel info
scenery list
echo LISTED'
wait_for_line LISTED 10 || fail "no panel listing"
for label in "Cubic Lattice Knots Basic" " p(+2)" " step size" "from z" "stop" "CLK NEW!!" "over critical value" \
             "square" "from link"; do
  grep -qF -- "$label" "$tmp/out.txt" && pass || fail "the page lacks '$label'"
done
# entered at start-up and again by `panel set', the page is built once
[ "$(grep -c "Cubic Lattice Knots Basic" "$tmp/out.txt")" = 1 ] && pass || fail "the page was not built exactly once"
# init-basic.pxs made the marker resident: the markers of sites show
grep -q "^1 scenery object" "$tmp/out.txt" && pass || { fail "the marker object is not resident"; grep -A4 "scenery" "$tmp/out.txt"; }
screenshot "$tmp/below.png"

# the title's box on the panel (units (24, 27.7) 60 x 15; 2.675 pixels a unit)
title_crop() { convert "$1" -crop 150x36+908+726 +repage "$2" 2>/dev/null; }
label_pixels() {
  convert "$1" -fill black +opaque "#FF9900" -fill white -opaque "#FF9900" -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null
}
put_poll 'bfacf z 0.25
echo OVER'
wait_for_line OVER 10 || fail "no answer to bfacf z 0.25"
sleep 1
screenshot "$tmp/over.png"
title_crop "$tmp/below.png" "$tmp/below-title.png"
title_crop "$tmp/over.png" "$tmp/over-title.png"
below=$(label_pixels "$tmp/below-title.png")
over=$(label_pixels "$tmp/over-title.png")
# the text of the title appears in the label colour only above the critical value
[ "${over:-0}" -gt $((${below:-0} + 40)) ] && pass ||
  fail "over critical value not shown (label pixels $below below, $over above)"

# a box of obstacles round the square, taken sites only, seen from the front
put_poll 'bfacf z 0.2
bfacf box 4
bfacf show occupied
bfacf show 4
special +bfacf
special -axes
mode 0
echo SITES'
wait_for_line SITES 10 || fail "no answer to show occupied"
sleep 1.5
screenshot "$tmp/sites.png"
# the occupied colour (1, 0.8, 0.6) in the view
sites=$(view_ppm "$tmp/sites.png" | convert ppm:- -fill black +opaque "#FFCC99" -fill white -opaque "#FFCC99" \
        -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null)
[ "${sites:-0}" -gt 40 ] && pass || fail "no occupied sites drawn ($sites pixels)"
put_poll 'bfacf show empty
echo EMPTY'
wait_for_line EMPTY 10 || fail "no answer to show empty"
sleep 1.5
screenshot "$tmp/empty.png"
free=$(view_ppm "$tmp/empty.png" | convert ppm:- -fill black +opaque "#99CCFF" -fill white -opaque "#99CCFF" \
       -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null)
[ "${free:-0}" -gt 40 ] && pass || fail "no empty sites drawn ($free pixels)"
put_poll 'bfacf colour empty red
echo RED'
wait_for_line RED 10 || fail "no answer to colour empty red"
sleep 1.5
screenshot "$tmp/red.png"
red=$(view_ppm "$tmp/red.png" | convert ppm:- -fill black +opaque "#FF0000" -fill white -opaque "#FF0000" \
      -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null)
[ "${red:-0}" -gt 40 ] && pass || fail "the empty sites are not red ($red pixels)"

# run mode steps in the idle line; stop ends it
put_poll 'bfacf clear 30
bfacf fill
bfacf run 100
echo RUNNING'
wait_for_line RUNNING 10 || fail "run did not start"
sleep 2
put_poll 'bfacf stop
echo STOPPED
bfacf info'
wait_for_line STOPPED 10 || fail "stop did not answer"
sleep 1
put_poll 'bfacf info
echo LATER'
wait_for_line LATER 10 || fail "no answer after stop"
counts=$(grep -o 'iterations ([0-9]*)' "$tmp/out.txt" | tr -dc '0-9\n')
first=$(echo "$counts" | sed -n 1p); second=$(echo "$counts" | sed -n 2p)
[ -n "$first" ] && [ "$first" -ge 200 ] && [ $((first % 100)) = 0 ] && pass ||
  fail "run made no steps of 100 moves (iterations ${first:-none})"
[ "$first" = "$second" ] && pass || fail "the knot moved after stop ($first, then $second)"
grep -q "BFACF running with step size 100" "$tmp/out.txt" && pass || fail "run did not announce itself"

exit_polled
grep -q "\*\*\*" "$tmp/out.txt" && { fail "an error was reported"; cat "$tmp/out.txt"; } || pass
finish
