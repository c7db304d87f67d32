#!/usr/bin/env bash
# The tangle-equation solver's view in a real window: `tsolver 1 1 3 1' shows its two
# equations as four pictures, each quadrant drawn; the white ring marks the sought
# tangle in the left-hand pictures only; a click on the first "Get" string loads the
# upper-left picture.
set -u
source "$(dirname "$0")/gui_helpers.bash"

printf 'tsolver legacy 0\ntfunc 1 "tsolver 1 1 3 1"\ntfunc 3 "imgout eq.png"\ntfunc 9 "exit force"\n' > "$tmp/start.pxs"
start_plexorum "$tmp/out.txt" -start "<start.pxs"
wait_for_view
for ((i = 0; i < 60; i++)); do grep -q "written to file \`eq.png'" "$tmp/out.txt" 2>/dev/null && break; sleep 0.1; done
# the "Get" strings stand 20 pixels above the middle of the window, the first at x = 30
read -r VH < <(xwininfo -id "$window" | awk '/Height:/ {print $2}')
for dy in 22 26 30 34; do
  grep -q "Dyna" "$tmp/out.txt" && break
  xdotool mousemove --window "$window" 38 $((VH / 2 - dy)) click 1
  sleep 0.3
done
wait_for_exit 30
grep -q "More options to control the dynamics can be found on the \`Dyna' panel." "$tmp/out.txt" && pass ||
  fail "a click on the first Get string loaded no picture"
[ -s "$tmp/eq.png" ] && pass || { fail "no picture of the equation view"; cat "$tmp/out.txt"; finish; }
read -r W H < <(identify -format "%w %h" "$tmp/eq.png")
w=$((W / 2)) h=$((H / 2))
# quadrant NAME X Y: the number of colours and of pure white pixels in that quarter
quadrant() {
  convert "$tmp/eq.png" -crop "${w}x${h}+$2+$3" +repage -format "%k" info:- 2>/dev/null
}
white() {
  convert "$tmp/eq.png" -crop "${w}x${h}+$1+$2" +repage -fill black +opaque white -fill white -opaque white \
    -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null
}
for q in "upper-left 0 0" "upper-right $w 0" "lower-left 0 $h" "lower-right $w $h"; do
  set -- $q
  n=$(quadrant "$1" "$2" "$3")
  [ "${n:-0}" -gt 10 ] && pass || fail "the $1 picture holds ${n:-no} colours"
done
ul=$(white 0 0) ll=$(white 0 "$h") ur=$(white "$w" 0) lr=$(white "$w" "$h")
[ "${ul:-0}" -gt 20 ] && [ "${ll:-0}" -gt 20 ] && pass || fail "no ring on the left (${ul:-?} and ${ll:-?} white pixels)"
[ "${ur:-0}" -lt "${ul:-0}" ] && [ "${lr:-0}" -lt "${ll:-0}" ] && pass ||
  fail "the right-hand pictures hold as much white as the left (${ur:-?}, ${lr:-?})"
cp "$tmp/eq.png" "${PLEXORUM_GUI_KEEP:-/dev/null}" 2>/dev/null || true
finish
