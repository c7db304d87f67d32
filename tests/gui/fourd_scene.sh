#!/usr/bin/env bash
# The 4-D scene in a real view window: a spun trefoil drawn as shaded patches (style
# 0), patch outlines (style 4) and flat record colours (style 10) covers part of the
# view, each picture differs from the others, style 102 writes the wire frame
# "spun-knot.ps", and the 120-cell skeleton alone draws too; no OpenGL error on the way.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/show.pxs" <<'PXS'
tfunc 60 {exit force} 150
torus 2 3
4dss = 30
tsn = 0
4dscm = 2
4dsm = 0
splane 0 40
tfunc 0.2 "<poll.pxs" 300 repeat
PXS
# the spin plane is computed when a frame draws it, so the surface is spun after one
put_poll "spin 30 0 20"

# share of the view window's pixels that are not the grey background
drawn_share() {
  convert "$1" -crop 826x826+0+15 +repage -fuzz 3% -fill white -opaque "#444444" \
    -fill black +opaque white -format "%[fx:1-mean]" info:- 2>/dev/null
}
# shot_when_drawn NAME MIN: screenshots (for up to 10 seconds) until the drawn share
# reaches MIN; the last one stays as $tmp/NAME.png
shot_when_drawn() {
  local s=""
  for ((i = 0; i < 40; i++)); do
    sleep 0.25
    screenshot "$tmp/$1.png"
    s=$(drawn_share "$tmp/$1.png")
    if [ -n "$s" ] && awk -v s="$s" -v m="$2" 'BEGIN { exit !(s >= m) }'; then return 0; fi
    kill -0 "$pid" 2>/dev/null || break
  done
  echo "drawn share of $1: ${s:-none}"
  return 1
}

start_plexorum "$tmp/out.txt" -nopanel -start "<show.pxs"
wait_for_view
shot_when_drawn style0 0.1 && pass || fail "style 0 drew nothing"
put_poll "4dsm = 4
spin"
sleep 1
shot_when_drawn style4 0.02 && pass || fail "style 4 drew nothing"
put_poll "4dsm = 10
spin"
sleep 1
shot_when_drawn style10 0.1 && pass || fail "style 10 drew nothing"
# style 102 writes the wire frame of the frame as spun-knot.ps (again at every frame
# while 4dsm asks for it)
put_poll "4dsm = 102"
for ((i = 0; i < 40; i++)); do [ -s "$tmp/spun-knot.ps" ] && grep -q "showpage" "$tmp/spun-knot.ps" && break; sleep 0.25; done
if grep -q " P$" "$tmp/spun-knot.ps" 2>/dev/null && grep -qF "Data written to file \`spun-knot.ps'." "$tmp/out.txt"; then
  pass
else
  fail "no wire frame written"
fi
put_poll "4dscm = 2
4dsm = 10
cradius = 0.05
4doptions display p 4
spin"
sleep 1
shot_when_drawn polytope 0.02 && pass || fail "the 120-cell drew nothing"
sums=$(for s in style0 style4 style10 polytope; do view_sum "$tmp/$s.png"; done | sort -u | wc -l)
[ "$sums" = 4 ] && pass || fail "only $sums different pictures of four"
exit_polled
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
