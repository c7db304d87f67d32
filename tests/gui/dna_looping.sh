#!/usr/bin/env bash
# The DNA looping pages and scene in real windows: the search subpanel (CONS 1, mask 2)
# and the display subpanel (CONS 2, mask 4) are built and shown, their buttons act (the
# label tells "No solution" at start and "Direct (Post)" after "post" on a found
# solution, "HJ" adds the junction, "stop" ends a search that repeats), every scene
# flag draws something over the plain loops, the display subpanel has the utility-sphere
# group, and the flags go with the preferences. Every run ends with a timed `exit force'.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# step LINES: runs the lines in the next poll, then waits for the frame that shows them
step() {
  put_poll "$1
echo > poll.pxs"
  sleep 1.2
}
# label_shown TEXT: the label line the status update ran
label_shown() { wait_for_line "nstring 30 30 \"$1\" 0" 10; }

printf 'tfunc 90 "exit force" 150\ntfunc 0.2 "<poll.pxs" 600 repeat\n' > "$tmp/start.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -echo -start "<start.pxs"
wait_for_panel "$tmp/out.txt"

step "ldna draw 257
panel set cons 1
panel click ACN"
label_shown "No solution" && pass || fail "the label did not read No solution at start"
screenshot "$tmp/dna-search-panel.png"

step "seed 7
ldna 2000"
wait_for_line "Success after 283 trials, acnA = 0.099175, acnB = 0.771414.  Interior angle = 120.63 degrees" 10 \
  && pass || fail "the seeded search from the window did not succeed as headless"
step "panel click post"
label_shown "Direct (Post)" && pass || fail "the label did not read Direct (Post) after the post button"
step "panel click dir"
label_shown "Direct " && pass || fail "the dir button did not bring the DIRECT pair back"

# each scene flag draws over the loops alone
step "vscale = 0.15
ldna close 25
ldna draw 1"
plain=$(settled_shot loops)
for flags in 3 5 9 17 33; do
  step "ldna draw $flags"
  now=$(settled_shot "scene-$flags" "$plain")
  [ "$now" != "$plain" ] && pass || fail "ldna draw $flags drew nothing more than the loops"
done
step "ldna draw 63"
settled_shot scene-all > /dev/null

step "ldna draw 319
panel click HJ
param ncomps"
wait_for_line "ncomps = 6" 10 && pass || fail "the HJ button did not add the four junction pieces"
label_shown "Direct (Holliday Junction)" && pass || fail "the label did not tell the Holliday junction"

step "panel set cons 2"
screenshot "$tmp/dna-display-panel.png"
grep -q "backface f" "$tmp/out.txt" && pass || fail "the display subpanel was not built"
# the utility-sphere group beside the Show: radio
step "panel info"
grep -q "RADIO BUTTON  show at  (82.0, 201.0)" "$tmp/out.txt" && grep -q "SLIDER  radius at  (82.0, 189.0)" "$tmp/out.txt" \
  && grep -q "RADIO BUTTON  luxo at  (82.0, 151.0)" "$tmp/out.txt" && pass \
  || fail "the display subpanel has no utility-sphere group"

# a search that cannot succeed repeats until the stop button
step "ldna acnD 50 60
panel set cons 1
panel click search"
sleep 2
step "panel click stop"
sleep 1
before=$(grep -c "^Search failed after" "$tmp/out.txt")
sleep 1.5
after=$(grep -c "^Search failed after" "$tmp/out.txt")
[ "$before" -gt 0 ] && [ "$before" = "$after" ] && pass \
  || fail "the repeating search did not stop ($before then $after failed searches)"

[ -n "${PLEXORUM_GUI_KEEP:-}" ] && cp "$tmp"/*.png "$PLEXORUM_GUI_KEEP"/ 2>/dev/null
exit_polled
# the display flags are kept with the preferences as an `ldna' line
grep -qx "ldna draw 319" "$tmp/.Plexorum/guipref.pxs" 2>/dev/null && pass \
  || fail "the preferences do not hold the line ldna draw 319"
finish
