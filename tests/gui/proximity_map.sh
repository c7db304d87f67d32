#!/usr/bin/env bash
# `map open` opens "Plexorum Proximity Map", 432 x 432, 20 pixels from the screen's right
# and bottom edges, showing the bead distances of a circle of 40 beads (radius 3) with
# item 0 at the bottom left. A click picks a cell, the arrow keys move the pick and Page
# Up climbs to the largest neighbour, each printing "distance between beads I and J is
# D"; heatmaps 0 and 3 colour the cells as their colour functions say; a second `map
# open` resizes and places the window again and `map close` closes it, as a close by the
# window manager does. The program reads poll.pxs again and again, so the test decides
# when it goes on and when it ends.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# wait_for_lines N SECONDS: until the output holds N "distance between" lines
wait_for_lines() {
  for ((i = 0; i < $2 * 10; i++)); do
    [ "$(grep -c '^distance between' "$tmp/out.txt")" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_text TEXT SECONDS
wait_for_text() {
  for ((i = 0; i < $2 * 10; i++)); do
    grep -qF "$1" "$tmp/out.txt" && return 0
    sleep 0.1
  done
  return 1
}

# cell_pixel SHOT I J: the colour at the centre of cell (I, J) of the 40 x 40 map
cell_pixel() {
  pixel "$1" $((mx + ($2 * 432 + 216) / 40)) $((my + 431 - ($3 * 432 + 216) / 40))
}

# the distance of beads I and J of the circle
chord() { awk -v i="$1" -v j="$2" 'BEGIN { printf "%f", 6 * sin(3.14159265358979 * (i - j) / 40) }' | tr -d -; }

put_poll ""
cat > "$tmp/show.pxs" <<'PXS'
tfunc 60 "exit force" 150
unknot 40 3
map mode beads
map open
tfunc 0.2 "<poll.pxs" 300 repeat
PXS
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_window "Plexorum Proximity Map" 20
if [ -z "$window" ]; then
  fail "no window named 'Plexorum Proximity Map'"; cat "$tmp/out.txt"
  kill -9 "$pid" 2>/dev/null; pid=""
  finish
fi
read -r sw sh <<< "$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')"
read -r mx my mw mh <<< "$(geometry "$window")"
[ "$mw $mh" = "432 432" ] && pass || fail "the map window is ${mw}x$mh, not 432x432"
[ $((sw - mx - mw)) = 20 ] && [ $((sh - my - mh)) = 20 ] && pass ||
  fail "the map window at ($mx, $my) leaves $((sw - mx - mw)) and $((sh - my - mh)) pixels, not 20 and 20"

# a click in cell (9, 30), then Right, Right, Up and Page Up
xdotool mousemove --window "$window" 100 100 click 1
xdotool windowfocus "$window" 2>/dev/null
for key in Right Right Up Left Down; do
  xdotool key --window "$window" "$key"
done
wait_for_lines 5 10
xdotool key --window "$window" Prior
wait_for_lines 6 10
mapfile -t lines < <(grep '^distance between' "$tmp/out.txt")
expected=""
for cell in "10 30" "11 30" "11 31" "10 31" "10 30"; do
  read -r i j <<< "$cell"
  expected+="distance between beads $i and $j is $(chord "$i" "$j")"$'\n'
done
got=$(printf '%s\n' "${lines[@]:0:5}")
[ "$got" = "${expected%$'\n'}" ] && pass || fail "the keys printed:
$got
expected:
${expected%$'\n'}"
# Page Up from (10, 30), 20 apart, a largest distance already: the pick stays among the
# pairs 20 apart next to it
if [[ "${lines[5]:-}" =~ ^distance\ between\ beads\ (9|10|11)\ and\ (29|30|31)\ is\ 6\.000000$ ]]; then
  pass
else
  fail "Page Up printed '${lines[5]:-nothing}'"
fi

# heatmap 0: the diagonal red, the cells far from it dimmer and yellow-green
screenshot "$tmp/proximity-heatmap-0.png"
diagonal=$(cell_pixel "$tmp/proximity-heatmap-0.png" 5 5)
far=$(cell_pixel "$tmp/proximity-heatmap-0.png" 0 20)
[ "$diagonal" = FF0000 ] && pass || fail "heatmap 0: the diagonal is $diagonal, not FF0000"
# hue 0 + 6/20 x 258, saturation 1, value 0.7: green 0.7, red 0.7 x 0.71, no blue
[ "$far" = 7FB300 ] && pass || fail "heatmap 0: the cell (0, 20) is $far, not 7FB300"
# the picked cell's white outline
read -r pi pj <<< "$(echo "${lines[5]:-}" | awk '{print $4, $6}')"
if [ -n "$pi" ]; then
  white=$(convert "$tmp/proximity-heatmap-0.png" -crop 16x16+$((mx + pi * 432 / 40 - 3))+$((my + 432 - (pj + 1) * 432 / 40 - 3)) \
          +repage -fill black +opaque white -format "%[fx:mean > 0]" info: 2>/dev/null)
  [ "$white" = 1 ] && pass || fail "no white outline around the picked cell ($pi, $pj)"
fi

# heatmap 3: bands of 0.2 from red to blue up to 1.8, black beyond
put_poll "map heatmap 3"
wait_for_text "current heatmap is 3" 10
sleep 0.5
screenshot "$tmp/proximity-heatmap-3.png"
diagonal=$(cell_pixel "$tmp/proximity-heatmap-3.png" 5 5)
next=$(cell_pixel "$tmp/proximity-heatmap-3.png" 5 6)
far=$(cell_pixel "$tmp/proximity-heatmap-3.png" 0 20)
# 0.471 apart: band 2 of 9, red 7/9 and blue 2/9
[ "$diagonal $next $far" = "FF0000 C60039 000000" ] && pass ||
  fail "heatmap 3: diagonal, neighbour and far cell are $diagonal $next $far"

# a second open resizes and places the window again
put_poll "map open 300 200"
wait_for_text "already opened, resizing" 10
for ((i = 0; i < 50; i++)); do
  read -r x y w h <<< "$(geometry "$window")"
  [ "$w $h" = "300 200" ] && [ $((sw - x - w)) = 20 ] && [ $((sh - y - h)) = 20 ] && break
  sleep 0.1
done
[ "$w $h" = "300 200" ] && [ $((sw - x - w)) = 20 ] && [ $((sh - y - h)) = 20 ] && pass ||
  fail "after resizing the map window is ${w}x$h at ($x, $y)"

put_poll "map close"
for ((i = 0; i < 50; i++)); do
  [ -z "$(xdotool search --onlyvisible --name '^Plexorum Proximity Map$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^Plexorum Proximity Map$' 2>/dev/null)" ] && pass ||
  fail "map close left the window open"
# the poll runs the line again: the window is closed by then
wait_for_text "not opened" 10 && pass || fail "a second map close did not report"

# closed by the window manager, the map knows it is closed and the program goes on
put_poll "map open"
wait_for_window "Plexorum Proximity Map" 20
put_poll ""
sleep 0.5
if [ -n "$window" ]; then
  python3 "$(dirname "$0")/wm_close.py" "$window"
  for ((i = 0; i < 50; i++)); do
    [ -z "$(xdotool search --onlyvisible --name '^Plexorum Proximity Map$' 2>/dev/null)" ] && break
    sleep 0.1
  done
  before=$(grep -c "not opened" "$tmp/out.txt")
  put_poll "map close"
  for ((i = 0; i < 100; i++)); do
    [ "$(grep -c "not opened" "$tmp/out.txt")" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(grep -c "not opened" "$tmp/out.txt")" -gt "$before" ] && pass ||
    fail "after the window manager closed the map, map close did not say it is not open"
else
  fail "map open did not open the window again"
fi

exit_polled
finish
