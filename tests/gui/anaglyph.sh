#!/usr/bin/env bash
# The anaglyph in a real view window, as a viewer with red and cyan filters sees it: on
# a black background the trefoil, with the eyes set wide apart, shows pixels that only
# the left eye's red channel lit and others that only the right eye's green and blue
# lit; with the masks swapped (`anag g.r') the left eye is green and the right red; after
# `anag off' the tube is orange again and no pixel is pure red or pure cyan. The notice
# of `anag on' names the filters, and `reset' computes the eye model again over what
# `aa' set.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# counts IMAGE: "RED CYAN GREEN ORANGE" pixel counts of the view (826 x 826 at (0, 15)):
# red alone, green and blue without red, green alone, red and green without blue.
counts() {
  view_ppm "$1" | python3 -c '
import sys
data = sys.stdin.buffer.read()
from ppm import read_p6
width, height, pixels = read_p6(data)
red = cyan = green = orange = 0
for i in range(0, len(pixels), 3):
    r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
    if r > 60 and g < 8 and b < 8: red += 1
    elif r < 8 and g > 60 and b > 60: cyan += 1
    elif r < 8 and g > 60 and b < 8: green += 1
    elif r > 60 and g > 20 and b < 8: orange += 1
print(red, cyan, green, orange)'
}

# waits until the counts of the screenshot satisfy TEST (an arithmetic expression over
# red, cyan, green and orange); sets red cyan green orange.
wait_for_counts() {
  local test=$1 file=$2
  for ((k = 0; k < 40; k++)); do
    screenshot "$file"
    read -r red cyan green orange < <(counts "$file")
    [ -n "$red" ] && (($test)) && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
cat > "$tmp/anaglyph.pxs" <<'PXS'
load trefoil.k
echo BEGIN
aa 1 2 3 0 0 -2 0 1 0
reset
aa
background = 0
anag eye 40
anag on
echo END
tfunc 0.2 "<poll.pxs" 150 repeat
PXS
put_poll ""
start_plexorum "$tmp/out.txt" -start "<anaglyph.pxs"
wait_for_view

if wait_for_counts "red > 500 && cyan > 500 && green == 0" "$tmp/red_cyan.png"; then pass; else
  fail "no red-cyan anaglyph: red $red, cyan $cyan, green $green, orange $orange"
fi
put_poll "anag g.r"
if wait_for_counts "green > 500 && red > 500 && cyan == 0" "$tmp/green_red.png"; then pass; else
  fail "no green-red anaglyph: red $red, cyan $cyan, green $green, orange $orange"
fi
put_poll "anag r.gb
anag off"
if wait_for_counts "orange > 2000 && red < 50 && cyan == 0 && green == 0" "$tmp/off.png"; then pass; else
  fail "anag off did not give the coloured tube back: red $red, cyan $cyan, green $green, orange $orange"
fi
exit_polled

expected='Eye: 1.000 2.000 3.000
Dir: 0.000 0.000 -1.000
Up:  0.000 1.000 0.000
Eye: 0.000 0.000 27.614
Dir: 0.000 0.000 -1.000
Up:  0.000 1.000 0.000
eye spacing = 40.00


 *** Anaglyph stereo mode. Use red filter over left eye, blue (or cyan) over right eye.
     To exit anaglyph mode, enter the command `anag off'"'"' or
     click on the `disable anaglyph stereo'"'"' button on the `Disp'"'"' panel.'
expect_text "$(between_markers "$tmp/out.txt")" "$expected" "anag printed something else"
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
