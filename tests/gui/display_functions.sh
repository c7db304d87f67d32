#!/usr/bin/env bash
# Display functions, the filled projection and per-component letters in a real view
# window: `dfunc symmetry 6 1' draws twelve copies of a knot moved off the axis (far
# more of the window covered than by one), `dfunc reset' and `reset' bring the single
# knot back; the fill (mode E) shows in its colour behind an unknot and goes with the
# letter; components drawn by their own letters; a flattened knot seen from the side
# is thin; no OpenGL error on the way.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# the poll file runs again and again: each of its lines builds its link from scratch
cat > "$tmp/display.pxs" <<'PXS'
tfunc 90 {exit force} 150
torus 2 3 100
vscale=0.15
translate 5 0 0
tfunc 0.2 "<poll.pxs" 150 repeat
PXS
put_poll ""

# share of the view window's pixels that differ from its corner (the background)
covered() {
  local bg
  bg=$(pixel "$tmp/shot.png" 3 18)
  convert "$tmp/shot.png" -crop 826x826+0+15 +repage -fuzz 3% -fill black -opaque "#$bg" \
    -fill white +opaque black -format "%[fx:mean]" info:- 2>/dev/null
}
# share of the view window's pixels within 20% of COLOUR
share_of() {
  convert "$tmp/shot.png" -crop 826x826+0+15 +repage -fuzz 20% -fill white -opaque "$1" \
    -fill black +opaque white -format "%[fx:mean]" info:- 2>/dev/null
}
# settle NAME: a screenshot once two in a row agree, copied as NAME.png
settle() {
  local last="" now=""
  for ((i = 0; i < 40; i++)); do
    sleep 0.3
    screenshot "$tmp/shot.png"
    now=$(covered)
    [ -n "$now" ] && [ "$now" = "$last" ] && break
    last=$now
  done
  cp "$tmp/shot.png" "$tmp/$1.png"
  if [ -n "${PLEXORUM_GUI_SHOTS:-}" ] && [ -d "$PLEXORUM_GUI_SHOTS" ]; then cp "$tmp/shot.png" "$PLEXORUM_GUI_SHOTS/$1.png"; fi
}
ratio_at_least() { awk -v a="$1" -v b="$2" -v r="$3" 'BEGIN { exit !(b > 0 && a / b >= r) }'; }
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(b > 0 && d / b < 0.1) }'; }

start_plexorum "$tmp/out.txt" -start "<display.pxs"
wait_for_view

settle normal
one=$(covered)
put_poll "dfunc symmetry 6 1"
settle symmetry
twelve=$(covered)
ratio_at_least "$twelve" "$one" 3 && pass || fail "symmetry 6 1 covers $twelve of the window, one knot $one"
put_poll "dfunc reset"
settle back
near "$(covered)" "$one" && pass || fail "dfunc reset: $(covered), one knot $one"
put_poll "dfunc symmetry 6 1"
settle symmetry2
put_poll "reset"
settle after_reset
put_poll "vscale=0.15"
settle after_reset2
near "$(covered)" "$one" && pass || fail "after reset: $(covered), one knot $one"

# the fill: a red disc behind an unknot, drawn only with the letter E
put_poll "unknot 60; vscale=0.6; mode sE; tess colour red"
settle fill
red=$(share_of red)
awk -v s="$red" 'BEGIN { exit !(s >= 0.05) }' && pass || fail "the fill covers $red of the window in red"
put_poll "mode s"
settle nofill
red=$(share_of red)
awk -v s="$red" 'BEGIN { exit !(s < 0.01) }' && pass || fail "without E still $red red"
# nested circles with the rule odd: a ring, its hole shows the background
put_poll "new=1; unknot 60; new=0; unknot 40 0.5; new=1; mode E"
settle ring
hole=$(pixel "$tmp/shot.png" 413 428)
bg=$(pixel "$tmp/shot.png" 3 18)
[ "$hole" = "$bg" ] && pass || fail "the ring's hole is $hole, the background $bg"
put_poll "tess rule 1"
settle disc
hole=$(pixel "$tmp/shot.png" 413 428)
[ "$hole" != "$bg" ] && pass || fail "non zero left the hole open ($hole)"

# side by side, each region in its component's colour
put_poll "new=1; unknot 40 5; translate -6 0 0; new=0; unknot 40 5; translate 6 0 0 last; new=1; mode E; tess colour last"
settle component_colours
left=$(pixel "$tmp/shot.png" 263 428)
right=$(pixel "$tmp/shot.png" 563 428)
[ "$left" != "$right" ] && [ "$left" != "$bg" ] && [ "$right" != "$bg" ] && pass ||
  fail "the two regions are $left and $right on $bg"
put_poll "tess colour red"

# components by their own letters: beads, cylinders, a tube; the last has none
put_poll "new=1; torus 2 3 60; new=0; unknot 30 3; unknot 40 7; unknot 20 1.5; new=1; mode b 0; mode c 1 1; mode s 2; vscale=0.4"
settle letters
awk -v s="$(covered)" 'BEGIN { exit !(s > 0.01) }' && pass || fail "the letters drew nothing"

# a trough swept along a torus knot with an octagon as its section
put_poll "new=1; unknot 8; trough xsect; torus 2 3 60; mode x 0; vscale=0.3"
settle trough
awk -v s="$(covered)" 'BEGIN { exit !(s > 0.01) }' && pass || fail "the trough drew nothing"

# the knot seen edge-on (looking along the plane z = 0) shows a band; flattened onto
# z = 0 its tubes are ribbons seen edge-on, which cover (almost) nothing
side_view="new=1; torus 2 3 100; mode s; vscale=0.3; rotate identity; rotate dir 0 1 0"
put_poll "$side_view; dfunc normal"
settle side
side=$(covered)
put_poll "$side_view; dfunc flatten"
settle flat
flat=$(covered)
awk -v s="$side" -v f="$flat" 'BEGIN { exit !(s > 0.02 && f < s / 4) }' && pass ||
  fail "flattened the knot still covers $flat, edge-on $side"

exit_polled
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
