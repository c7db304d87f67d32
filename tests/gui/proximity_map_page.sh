#!/usr/bin/env bash
# The control-panel page "map" (page 20) is built at the first `map` command: after
# `map open` and `panel set map`, `panel info` lists its sliders, buttons, titles and
# radios, and `panel click` finds its buttons; a click on the " scale" slider changes the
# map's scale and redraws the map window. A timed `exit force` ends the run.
set -u
source "$(dirname "$0")/gui_helpers.bash"

wait_for_text() {
  for ((i = 0; i < $2 * 10; i++)); do
    grep -qF "$1" "$tmp/out.txt" && return 0
    sleep 0.1
  done
  return 1
}

put_poll ""
cat > "$tmp/show.pxs" <<'PXS'
tfunc 60 "exit force" 150
unknot 40 3
map mode beads
map open
tfunc 0.5 "panel set map"
tfunc 1.0 "panel info"
tfunc 1.2 "panel click"
tfunc 1.5 "<poll.pxs" 300 repeat
PXS
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_window "Plexorum Proximity Map" 20
map_window=$window
if [ -z "$map_window" ]; then
  fail "no window named 'Plexorum Proximity Map'"; cat "$tmp/out.txt"
  kill -9 "$pid" 2>/dev/null; pid=""
  finish
fi
wait_for_panel "$tmp/out.txt"
wait_for_text "toggle drawing mode at" 20 || fail "panel click listed no map button"
sleep 0.5
# the page's objects: sliders, buttons, titles and radios by their texts
for label in " xoff" " yoff" " scale" " angle" " hstart" " hrange" " cldist" " M" " steps" " D" " W" \
             "untran" "mode:" "heatmap:" "paint" "no paint" "toggle drawing mode"; do
  grep -qF -- "$label" "$tmp/out.txt" && pass || fail "panel info does not list '$label'"
done
for button in untran paint "no paint" "toggle drawing mode"; do
  grep -qE "^$button at [0-9]+,[0-9]+$" "$tmp/out.txt" && pass || fail "no button '$button' to click"
done
read -r mx my <<< "$(xwininfo -id "$map_window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')"
screenshot "$tmp/map-page.png"
before=$(convert "$tmp/map-page.png" -crop 432x432+$mx+$my +repage -format "%#" info: 2>/dev/null)
# the " scale" knob (log slider 0.2..10 at 1: x 5 + 97 x ln 5 / ln 50 + 4, on the row
# y 243; 429/160 pixels a unit, the panel at 843,15): dragged right, the map zooms in
px() { awk -v u="$1" 'BEGIN {printf "%d", 843 + u * 429 / 160 + 0.5}'; }
py() { awk -v u="$1" 'BEGIN {printf "%d", 15 + (825 * 160 / 429 - u) * 429 / 160 + 0.5}'; }
x=$(px "$(awk 'BEGIN {print 5 + 97 * log(5) / log(50) + 4}')"); y=$(py 248)
xdotool mousemove "$x" "$y" mousedown 1
for step in 10 20 30 40; do xdotool mousemove "$((x + step))" "$y"; sleep 0.05; done
xdotool mouseup 1
sleep 1
screenshot "$tmp/map-page-scaled.png"
after=$(convert "$tmp/map-page-scaled.png" -crop 432x432+$mx+$my +repage -format "%#" info: 2>/dev/null)
[ -n "$before" ] && [ "$before" != "$after" ] && pass || fail "the map did not change after the scale slider moved"
put_poll "map angle 0"
wait_for_text "map angle is" 10 || fail "the poll file did not run"
put_poll ""
sleep 0.5
wait_for_exit 90
[ "$status" = 0 ] && pass || fail "exit status $status"
finish
