#!/usr/bin/env bash
# The MAIN page of the control panel from the main loop: its top row and tab under the
# tab strip, the "Torus" button stepping through the torus-knot zoo, a command button
# made by `button` that runs its line when clicked, and the page's colours on screen.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/main.pxs" <<'PXS'
tfunc 60 "exit force" 150
tfunc 0.5 "panel info"
tfunc 0.7 "panel click Torus"
tfunc 1.5 "panel click Torus"
tfunc 2.5 "panel click Torus"
tfunc 3.5 "<buttons.pxs"
tfunc 3.7 "panel info"
tfunc 3.9 "panel click X"
tfunc 8 "panel set demoa; panel info; panel set demob; panel info; panel set paint; panel set main"
tfunc 12 "exit force" 150
PXS
cat > "$tmp/buttons.pxs" <<'PXS'
button pos 2
button main X "echo x" -1 -1 0 0
PXS

start_plexorum "$tmp/out.txt" -start "<main.pxs"
wait_for_panel "$tmp/out.txt"
# the picture is taken once the button has been clicked, well before the page changes
wait_for_match "$tmp/out.txt" "clicking on X"
sleep 0.5
screenshot "$tmp/panel-main.png"
# panel units to screen pixels: the panel is 428x825 at (843, 15), 160 units wide
px() { awk -v u="$1" 'BEGIN { printf "%d", 843 + u * 428 / 160 }'; }
py() { awk -v u="$1" 'BEGIN { printf "%d", 15 + (825 * 160 / 428 - u) * 428 / 160 }'; }
bg=$(pixel "$tmp/panel-main.png" "$(px 80)" "$(py 20)")
[ "$bg" = 000033 ] && pass || fail "panel background $bg, expected 000033"
# the lower left corners of "exit" (default colour) and "help" (green), clear of labels
exit_colour=$(pixel "$tmp/panel-main.png" "$(px 140)" "$(py 276.5)")
[ "$exit_colour" = 998877 ] && pass || fail "exit button $exit_colour, expected 998877"
help_colour=$(pixel "$tmp/panel-main.png" "$(px 119.3)" "$(py 276.5)")
[ "$help_colour" = 44FF33 ] && pass || fail "help button $help_colour, expected 44FF33"
torus_colour=$(pixel "$tmp/panel-main.png" "$(px 125.8)" "$(py 244.5)")
[ "$torus_colour" = 44FF33 ] && pass || fail "Torus button $torus_colour, expected 44FF33"

wait_for_exit 30
[ "$status" = 0 ] && pass || fail "exit status $status"
out=$(cat "$tmp/out.txt")
expect_line() {
  if grep -qF -- "$1" <<<"$out"; then pass; else fail "no line with '$1'"; fi
}
expect_line "exit/exit at  (139.3, 275.7), size (18.0, 10.0)"
expect_line "Main/Main at  (0.0, 288.4), size (22.9, 10.0)"
expect_line "X/X at  (82.5, 0.0), size (33.8, 10.0)"
torus=$(grep -E "torus knots in order|Torus knots #" "$tmp/out.txt")
expected_torus="First 64 torus knots in order of crossing number.
Torus knots #65 to #128 in order of crossing number.
Torus knots #129 to #192 in order of crossing number."
[ "$torus" = "$expected_torus" ] && pass || { fail "torus clicks"; diff -u <(echo "$expected_torus") <(echo "$torus"); }
# the button's line ran: its "x" follows the click
grep -A3 "clicking on X" "$tmp/out.txt" | grep -qx "x" && pass || { fail "button X did not run"; cat "$tmp/out.txt"; }
# the demonstration pages fill themselves from their button scripts
expect_line "Trefoil/Trefoil at  (5.0, 260.0), size (33.8, 10.0)"
expect_line "(2,3)/(2,3) at  (5.0, 260.0), size (33.8, 10.0)"
expect_line "Beads & cyls/Beads & cyls at"
if grep -q "can't open file" "$tmp/out.txt"; then fail "a file was missing"; cat "$tmp/out.txt"; else pass; fi
# PLEXORUM_GUI_KEEP=FOLDER keeps the page's picture there
[ -n "${PLEXORUM_GUI_KEEP:-}" ] && cp "$tmp/panel-main.png" "$PLEXORUM_GUI_KEEP/main-panel.png" 2>/dev/null
finish
