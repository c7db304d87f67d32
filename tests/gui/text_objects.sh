#!/usr/bin/env bash
# Text objects in a real view window: the txt command's listing on standard input, then
# a filled label and a centred one over the scene, `txt off' and `reset' taking them
# away. The program reads poll.pxs again and again, so the test decides when each line
# runs.
set -u
source "$(dirname "$0")/gui_helpers.bash"

printf 'txt on; txt 10 -30 hello; txt list\ntxt pop\nexit force\n' > "$tmp/text.pxs"
start_plexorum_reading "$tmp/text.pxs" "$tmp/text.txt" -stdin -nomonitor -nopanel
wait_for_exit 30
if [ "$status" = 0 ]; then pass; else fail "exit status $status"; fi
grep -qE '1/0: >hello< \(10\.000000, -30\.000000, 0\.050000\) 2 [0-9]+ 1\.00 ><$' "$tmp/text.txt" && pass ||
  { fail "txt list did not list the label"; cat "$tmp/text.txt"; }
grep -q "nothing to pop" "$tmp/text.txt" && pass || fail "txt pop on an empty stack said nothing"

# pixels of a region that are not the background
changed_pixels() {
  convert "$1" -crop "$2" +repage -fill black -opaque "#444444" -fill white +opaque black \
    -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null
}
wait_for_changed() {  # IMAGE REGION MIN|-MAX: until at least MIN (at most MAX) pixels changed
  for ((k = 0; k < 60; k++)); do
    screenshot "$1"
    n=$(changed_pixels "$1" "$2")
    if [ "${3:0:1}" = - ]; then [ "${n:-99999}" -le "${3:1}" ] && return 0; else [ "${n:-0}" -ge "$3" ] && return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

echo 'tfunc 0.2 "<poll.pxs" 60 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -nopanel -start "<show.pxs"
wait_for_view
# the view is 826 pixels square at (0, 15); a label at (100, -100) has its text base
# 100 pixels below the top edge, and its box reaches about 15 pixels above that
box=60x22+95+100
wait_for_changed "$tmp/empty.png" "$box" -0 && pass || fail "the view is not empty where the label goes"
put_poll "txt init
txt on
txt fill on
txt 100 -100 HELLO
txt fill off
txt colour 1 1 0
txt centre
txt c c CENTRE"
if wait_for_changed "$tmp/labels.png" "$box" 600; then
  pass
  # the box is the translucent fill colour over the background: bluish
  p=$(pixel "$tmp/labels.png" 97 117)
  [ $((16#${p:4:2})) -gt $((16#${p:0:2})) ] && pass || fail "the label's box is not blue ($p)"
  # the yellow text at the centre of the view
  n=$(convert "$tmp/labels.png" -crop 80x20+373+413 +repage -fill black +opaque "#FFFF00" -fill white \
      -opaque "#FFFF00" -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null)
  [ "${n:-0}" -gt 20 ] && pass || fail "no yellow text at the centre ($n pixels)"
else
  fail "the filled label never appeared ($(changed_pixels "$tmp/labels.png" "$box") pixels)"
fi
put_poll "txt off"
wait_for_changed "$tmp/off.png" "$box" -0 && pass || fail "txt off left the label"
put_poll "txt on"
wait_for_changed "$tmp/on.png" "$box" 600 && pass || fail "txt on did not show the label again"
# reset ends the timed commands too: a new one reads another file from then on
echo "" > "$tmp/poll2.pxs"
put_poll "reset
tfunc 0.2 \"<poll2.pxs\" 60 repeat"
wait_for_changed "$tmp/reset.png" "$box" -0 && pass || fail "reset left the label"
echo "exit force" > "$tmp/poll2.new" && mv "$tmp/poll2.new" "$tmp/poll2.pxs"
wait_for_exit 20
if [ "$status" = 0 ]; then pass; else fail "exit status $status"; cat "$tmp/out.txt"; fi
finish
