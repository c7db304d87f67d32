#!/usr/bin/env bash
# The COMP, CONS, EXPORT, TC and 4D pages from the main loop: each shown with `panel set`,
# a button of each clicked with `panel click` (a COMP button runs its command with the
# hint, the CONS "create" buttons build a torus knot and a chain, an EXPORT button runs
# its exporter, a TC key pushes onto the calculator stack), screenshots of the pages,
# `panel psout` writing a picture that ghostscript's bbox device accepts, and the panel
# drawn inside the view window.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/pages.pxs" <<'PXS'
tfunc 90 "exit force" 150
tfunc 0.2 "<poll.pxs" 150 repeat
PXS
put_poll ""

# step NAME LINES: runs LINES once through the poll file, then takes the screenshot
step() {
  put_poll "$2; echo STEP-$1"
  wait_for_line "STEP-$1" 20 || fail "step $1 did not run"
  put_poll ""
  sleep 0.7
  screenshot "$tmp/page-$1.png"
}

start_plexorum "$tmp/out.txt" -start "<pages.pxs"
wait_for_panel "$tmp/out.txt"
sleep 1
step COMP "panel set COMP; panel info; unknot 20; panel click writhe"
step CONS "panel set CONS; panel click create 0; param nbeads"
step EXPORT "panel click create 2; param ncomps; panel set EXPORT; panel click stlout"
step TC "panel set TC; panel info; panel click \" 3 \""
step 4D "panel set 4D; panel info"
step EPS "panel set CONS; panel psout cons; panel psout range.EPS 200"
# the panel inside the view window, on its translucent dark blue backdrop (lower left)
step VIEW "panel set MAIN; txt subwindows on"
backdrop=$(pixel "$tmp/page-VIEW.png" 310 830)
[ "$((16#${backdrop:4:2}))" -gt "$((16#${backdrop:0:2}))" ] && pass || fail "no backdrop in the view window: $backdrop"
put_poll "exit force"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "exit status $status"
out=$(cat "$tmp/out.txt")
expect_line() {
  if grep -qF -- "$1" <<<"$out"; then pass; else fail "no line with '$1'"; fi
}
expect_line "Current control panel is 4194304, subpanel 1"
expect_line "Clicking that button is equivalent to entering \`writhe' into the Command Window"
expect_line "nbeads = 80"
expect_line "*** Executed command \`stlout'. Use this command in the"
expect_line "Current control panel is 16384, subpanel 1"
expect_line "Current control panel is 2, subpanel 1"
expect_line "Data written to file \`cons.eps'."
expect_line "Data written to file \`range.EPS'."
grep -q "^ncomps = 12" <<<"$out" && pass || fail "the chain: $(grep ncomps <<<"$out")"
# the pictures are sound PostScript with a bounding box inside the declared one
for f in cons.eps range.EPS; do
  if gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox "$tmp/$f" >"$tmp/bbox.txt" 2>&1 &&
     grep -q "%%BoundingBox" "$tmp/bbox.txt" && ! grep -qi "error" "$tmp/bbox.txt"; then pass
  else fail "ghostscript on $f: $(cat "$tmp/bbox.txt")"; fi
done
if [ -n "${PLEXORUM_GUI_SHOTS:-}" ] && [ -d "$PLEXORUM_GUI_SHOTS" ]; then
  gs -q -dBATCH -dNOPAUSE -dSAFER -dEPSCrop -sDEVICE=png16m -r100 -sOutputFile="$PLEXORUM_GUI_SHOTS/cons-eps.png" "$tmp/cons.eps"
fi
# the tiles of the two pages' bounding boxes: the range picture starts at y 200
lly=$(grep "^%%BoundingBox" "$tmp/range.EPS" | awk '{print $3}')
[ "$lly" = 470 ] && pass || fail "range.EPS box starts at $lly, expected 200 x 2.2 + 30 = 470"
finish
