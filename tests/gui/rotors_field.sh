#!/usr/bin/env bash
# Rotors and field lines in a real view window. A rotor made from a ring of radius 6 is
# drawn, once `show +rotors' is on, as its path in its blue-grey colour with a wire
# solid at its point, around the tube of a smaller ring; magnetic field lines traced
# from a grid are drawn in white while the drawing mode has F, and `field' counts them.
# With graphics `reset' brings back the field settings and removes the rotors.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# count_not_colour FILE COLOUR: pixels of the view window (826 square at 0, 15) that differ from COLOUR
count_not_colour() {
  local total same
  total=$((826 * 826))
  same=$(convert "$1" -crop "826x826+0+15" +repage -depth 8 txt:- 2>/dev/null | grep -ci "#$2")
  echo $((total - same))
}
# count_bluish FILE: pixels of the view where blue leads red by more than 40 (the rotor's colour)
count_bluish() {
  convert "$1" -crop "826x826+0+15" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' '/^[0-9]/ { if ($5 - $3 > 40 && $5 > 100) n++ } END { print n + 0 }'
}

echo 'tfunc 0.2 "<poll.pxs" 300 repeat' > "$tmp/show.pxs"
put_poll "unknot 24 6; rotor add r; unknot 24 3"
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
wait_for_colour 413 428 444444 20 "$tmp/plain.png" && pass || fail "the background never appeared"
sleep 1
screenshot "$tmp/plain.png"
plain_blue=$(count_bluish "$tmp/plain.png")

put_poll "show +rotors"
sleep 1.5
screenshot "$tmp/rotors.png"
rotor_blue=$(count_bluish "$tmp/rotors.png")
[ "$rotor_blue" -gt $((plain_blue + 200)) ] && pass ||
  fail "no rotor path drawn ($plain_blue bluish pixels before, $rotor_blue after)"

put_poll "show -rotors; mode +F; field type m tracer grid ncells 4 npoints 100 step 2; echo marker-before"
sleep 1.5
screenshot "$tmp/field.png"
before=$(count_not_colour "$tmp/rotors.png" 444444)
after=$(count_not_colour "$tmp/field.png" 444444)
[ "$after" -gt $((before + 500)) ] && pass || fail "no field lines drawn ($before, then $after pixels)"

put_poll "field; reset; field; rotor list; echo marker-after"
wait_for_match "$tmp/out.txt" marker-after
grep -q "^5000 points drawn in 25 field lines" "$tmp/out.txt" && pass ||
  fail "the frame did not count 25 magnetic lines of 2 x 100 points"
sed -n '/marker-before/,$p' "$tmp/out.txt" | grep -q "traced using the .beads' method" && pass ||
  fail "reset did not bring back the beads method"
sed -n '/marker-before/,$p' "$tmp/out.txt" | grep -q "^r: period" && fail "reset kept the rotor" || pass

exit_polled
finish
