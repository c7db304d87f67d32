#!/usr/bin/env bash
# The special elements in a real view window: a ring seen from above with nothing shown,
# then with the axes, the grid, the bead labels and the backdrop turned on one after the
# other. Each element changes the picture where it is drawn: the x axis runs right of the
# centre in its pale red, the grid's lines cross the empty background, the labels stand
# beside the ring, and the backdrop replaces the background at the window's corners with
# its blue at the bottom and its purple at the top; `cpanel` brings the control panel's
# page with its green buttons into the view. The GL point and line options answer as
# they should, and `reset` hides every element again.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# wait_for_change X Y NOT_COLOUR SECONDS FILE: waits until pixel (X, Y) differs from NOT_COLOUR
wait_for_change() {
  local limit=$(($4 * 4))
  for ((i = 0; i < limit; i++)); do
    screenshot "$5"
    [ "$(pixel "$5" "$1" "$2")" != "$3" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
# count_colour FILE X0 Y0 W H COLOUR: pixels of the colour in the rectangle
count_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- 2>/dev/null | grep -ci "#$6"
}

echo 'tfunc 0.2 "<poll.pxs" 300 repeat' > "$tmp/show.pxs"
put_poll "unknot 24 4"
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
# the view: 826 pixels square at (0, 15), its centre (413, 428)
wait_for_colour 413 428 444444 20 "$tmp/plain.png" && pass || fail "the background never appeared"
sleep 1
screenshot "$tmp/plain.png"
# a strip right of the centre, inside the ring, holds only background
[ "$(count_colour "$tmp/plain.png" 440 420 40 16 444444)" = 640 ] && pass || fail "the plain view is not empty inside the ring"

put_poll "special axes"
if wait_for_change 460 428 444444 20 "$tmp/axes.png"; then
  pass
  # the x axis ends at 8 units, beyond the ring's radius of 4: drawn outside the tube too
  c=$(pixel "$tmp/axes.png" 460 428)
  r=$((16#${c:0:2})); g=$((16#${c:2:2})); b=$((16#${c:4:2}))
  [ "$r" -gt "$g" ] && [ "$r" -gt "$b" ] && pass || fail "the x axis is $c, not red"
else
  fail "no x axis right of the centre"
fi

put_poll "special +grid"
sleep 1.5
screenshot "$tmp/grid.png"
# the grid lies in the plane z = 0 behind the empty middle: its lines cross the strip
n=$(count_colour "$tmp/grid.png" 380 330 60 60 444444)
[ "$n" -lt 3600 ] && pass || fail "no grid lines in the middle of the view"

put_poll "special +labels"
sleep 1.5
screenshot "$tmp/labels.png"
n=$(count_colour "$tmp/labels.png" 0 15 826 826 444444)
m=$(count_colour "$tmp/grid.png" 0 15 826 826 444444)
[ "$n" -lt "$m" ] && pass || fail "the labels covered nothing ($n, $m background pixels)"

put_poll "special +backdrop"
if wait_for_change 3 838 444444 20 "$tmp/backdrop.png"; then
  pass
  low=$(pixel "$tmp/backdrop.png" 3 838)
  high=$(pixel "$tmp/backdrop.png" 3 18)
  lb=$((16#${low:4:2})); lr=$((16#${low:0:2}))
  hr=$((16#${high:0:2})); hg=$((16#${high:2:2}))
  [ "$lb" -gt "$lr" ] && pass || fail "the backdrop's bottom is $low, not blue"
  [ "$hr" -gt "$hg" ] && pass || fail "the backdrop's top is $high, not purple"
else
  fail "the backdrop never covered the bottom left corner"
fi

put_poll "3dop point size -1
3dop point sm on
3dop line sm on
3dop line width 2
3dop line width 1
echo OPTIONS-DONE"
wait_for_match "$tmp/out.txt" OPTIONS-DONE
grep -q "point size must be positive, not something like -1.000000" "$tmp/out.txt" && pass || fail "a bad point size was taken"
grep -q "point antialiasing enabled" "$tmp/out.txt" && pass || fail "point smooth (a prefix) did not answer"
grep -q "unrecognized options \`sm'" "$tmp/out.txt" && pass || fail "line sm was taken"
grep -q "line width set to 2.000000" "$tmp/out.txt" && pass || fail "line width did not answer"

# the orientation arrows read their outline from the read path; a bad outline is refused
printf '1 2 3\n4 5 6\n' > "$tmp/two.txt"
put_poll "special orientation
3dop oshape two
echo SHAPE-DONE"
wait_for_match "$tmp/out.txt" SHAPE-DONE
grep -q "bad number of vertices (2)!" "$tmp/out.txt" && pass || fail "an outline of two vertices was taken"
put_poll "3dop oshape orientation_arrow
special +energy
special +lenrat"
sleep 1.5
screenshot "$tmp/arrows.png"
# the arrows (black: colo is 0 until set) lie on the tube, facing the viewer
[ "$(count_colour "$tmp/arrows.png" 0 15 826 826 000000)" -gt 0 ] && pass || fail "no arrows drawn"
# the energy and edge-length read-outs share one line at the window's lower left
n=$(count_colour "$tmp/arrows.png" 5 815 400 20 444444)
[ "$n" -lt 8000 ] && pass || fail "no read-out text at the lower left"

# the axis arrows and the ring's attitude arrow (its normal, towards the viewer)
put_poll "special faxes
special +attitude"
sleep 1.5
screenshot "$tmp/arrows3d.png"
n=$(count_colour "$tmp/arrows3d.png" 560 400 200 60 444444)
[ "$n" -lt 12000 ] && pass || fail "no x arrow right of the ring"

# a background image: a red picture behind the ring, scaled so that it fills the view
python3 -c "import sys; sys.stdout.buffer.write(b'P6\\n64 64\\n255\\n' + b'\\xff\\x00\\x00' * 4096)" > "$tmp/red.ppm"
put_poll "special bgimage
3dop bgimage alpha on
3dop bgimage alpha ox
3dop bgimage alpha off
3dop bgimage red 0
3dop bgimage depth 0
echo IMAGE-DONE"
wait_for_match "$tmp/out.txt" IMAGE-DONE
grep -q "bgimage alpha turned on, setting pixels with colour rgbi:0/0/0 to transparent" "$tmp/out.txt" && pass || fail "alpha on did not answer"
grep -q "odious use of command" "$tmp/out.txt" && pass || fail "alpha ox was taken"
grep -q "bgimage_scale set to 54.000000" "$tmp/out.txt" && pass || fail "scale 0 is not the default scale"
grep -q "image depth is 0.000000" "$tmp/out.txt" && pass || fail "depth did not answer"
wait_for_colour 413 428 FF0000 20 "$tmp/bgimage.png" && pass || fail "the background image is not behind the ring: $(pixel "$tmp/bgimage.png" 413 428)"

# the control panel's current page drawn into the scene: its green buttons appear in
# the view, in the panel's own colour (lighting is off for the specials)
put_poll "special cpanel"
n=0
for ((i = 0; i < 40; i++)); do
  screenshot "$tmp/cpanel.png"
  n=$(count_colour "$tmp/cpanel.png" 0 15 826 826 44FF33)
  [ "$n" -gt 1000 ] && break
  sleep 0.25
done
[ "$n" -gt 1000 ] && pass || fail "no panel buttons in the view ($n green pixels)"

put_poll "reset
unknot 24 4"
wait_for_colour 3 838 444444 20 "$tmp/reset.png" && pass || fail "reset left the backdrop"
sleep 1
screenshot "$tmp/reset.png"
[ "$(count_colour "$tmp/reset.png" 440 420 40 16 444444)" = 640 ] && pass || fail "reset left an element inside the ring"

exit_polled
finish
