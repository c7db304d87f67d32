#!/usr/bin/env bash
# Screen strings and viewport objects in a real view window: a red `vpshow` line across
# the middle of the window from edge to edge, a green one 20 pixels from the left edge,
# a white `string` text over the scene, and `reset` taking all of them away again. The
# program reads poll.pxs again and again, so the test decides when each line runs.
set -u
source "$(dirname "$0")/gui_helpers.bash"

poll=poll.pxs
# white_pixels IMAGE WxH+X+Y: how many pure white pixels the region holds
white_pixels() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -fill white -opaque white \
    -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null
}
# wait_for_white SHOT TEST: screenshots until n, the white pixels of the view's upper
# half, passes the arithmetic TEST (such as "> before + 30"); false after ten seconds
wait_for_white() {
  for ((k = 0; k < 40; k++)); do
    screenshot "$1"
    n=$(white_pixels "$1" 826x400+0+15)
    ((${n:-0} $2)) && return 0
    sleep 0.25
  done
  return 1
}

echo 'tfunc 0.2 "<poll.pxs" 60 repeat' > "$tmp/show.pxs"
put_poll "unknot 100"
start_plexorum "$tmp/out.txt" -nopanel -start "<show.pxs"
wait_for_view
# the view: 826 pixels square at (0, 15); its middle row is y 428 on the screen
wait_for_colour 413 428 444444 20 "$tmp/before.png" && pass || fail "the default background never appeared"
# the circle of the unknot crosses the middle row: the first column left of the centre
# that is no background
knot_x=""
for ((k = 0; k < 40; k++)); do
  [ -n "$knot_x" ] && break
  screenshot "$tmp/before.png"
  for ((x = 400; x > 30; x -= 2)); do
    [ "$(pixel "$tmp/before.png" $x 428)" != 444444 ] && knot_x=$x && break
  done
  [ -z "$knot_x" ] && sleep 0.25
done
[ -n "$knot_x" ] && pass || fail "no knot in the middle row"

put_poll "vpshow draw
vpshow colour #ff0000
vpshow width 3
vpshow moveto p0 p50
vpshow lineto p100 p50
vpshow colour 0 1 0
vpshow moveto <20 p0
vpshow lineto <20 p100"
if wait_for_colour 5 428 FF0000 20 "$tmp/lines.png"; then
  pass
  [ "$(pixel "$tmp/lines.png" 820 428)" = FF0000 ] && pass || fail "the red line does not reach the right edge"
  [ "$(pixel "$tmp/lines.png" 20 100)" = 00FF00 ] && pass || fail "no green line 20 pixels from the left edge"
  [ "$(pixel "$tmp/lines.png" 40 100)" = 444444 ] && pass || fail "the green line is wider than it should be"
  [ "$(pixel "$tmp/lines.png" 413 300)" = 444444 ] && pass || fail "the red line is not only across the middle"
  # laid over the scene, not hidden by the tube
  [ -n "$knot_x" ] && [ "$(pixel "$tmp/lines.png" "$knot_x" 428)" = FF0000 ] && pass ||
    fail "the tube hides the red line at x $knot_x"
else
  fail "the red line never appeared: (5,428) is $(pixel "$tmp/lines.png" 5 428)"
fi

# a text above the middle of the view: white pixels appear in the upper half
before=$(white_pixels "$tmp/lines.png" 826x400+0+15)
put_poll "string 0 -2 2 0 4 HELLO_STRING"
wait_for_white "$tmp/string.png" "> before + 30" && pass || fail "the string never appeared (white pixels $before, then ${n:-none})"
# hidden by its index alone, shown again
put_poll "string 0"
wait_for_white "$tmp/hidden.png" "<= before + 5" && pass || fail "string 0 did not hide the string"
put_poll "string 0"
sleep 1

# reset ends the timed commands too: a new one reads another file from then on
echo "" > "$tmp/poll2.pxs"
put_poll "reset
tfunc 0.2 \"<poll2.pxs\" 60 repeat"
poll=poll2.pxs
if wait_for_colour 5 428 444444 20 "$tmp/reset.png"; then
  pass
  n=$(white_pixels "$tmp/reset.png" 826x400+0+15)
  [ "${n:-0}" -le $((before + 5)) ] && pass || fail "reset left the string ($n white pixels)"
  [ "$(pixel "$tmp/reset.png" 20 100)" = 444444 ] && pass || fail "reset left the green line"
else
  fail "reset left the red line"
fi
# after a resize the line again spans the whole width, across the new middle
put_poll "vpshow draw
vpshow colour #ff0000
vpshow width 3
vpshow moveto p0 p50
vpshow lineto p100 p50"
if wait_for_colour 5 428 FF0000 20 "$tmp/again.png"; then
  pass
  xdotool windowsize "$window" 600 400
  if wait_for_colour 595 215 FF0000 20 "$tmp/resized.png"; then
    pass
    [ "$(pixel "$tmp/resized.png" 5 215)" = FF0000 ] && pass || fail "the resized line does not start at the left edge"
    # the grid instead, scaled to the smaller side: its edge (grsize 10 times
    # 400 x 0.095803 half-pixels) is about 192 pixels right of the middle, and nothing of
    # it lies right of that
    put_poll "vpshow grid"
    edge=""
    for ((k = 0; k < 40; k++)); do
      screenshot "$tmp/grid.png"
      row=$(convert "$tmp/grid.png" -crop 120x1+480+115 +repage -depth 8 txt:- 2>/dev/null | grep -c FFFFFF)
      [ "${row:-0}" -gt 0 ] && edge=1 && break
      sleep 0.25
    done
    [ -n "$edge" ] && pass || fail "no grid edge near x 492"
    beyond=$(convert "$tmp/grid.png" -crop 90x1+500+115 +repage -depth 8 txt:- 2>/dev/null | grep -c FFFFFF)
    [ "${beyond:-1}" = 0 ] && pass || fail "the grid reaches beyond the smaller side's square ($beyond pixels)"
  else
    fail "after the resize the line does not reach the right edge: (595,215) is $(pixel "$tmp/resized.png" 595 215)"
  fi
else
  fail "the line drawn after reset never appeared"
fi
exit_polled
finish
