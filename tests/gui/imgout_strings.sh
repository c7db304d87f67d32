#!/usr/bin/env bash
# The strings that `nstring` places belong to the tangle-equation window, which draws
# them at their window pixels over its four pictures: an `imgout` capture of the view of
# `tsolver 1 1 3 1` holds the title line at the top and the green "Get" boxes with their
# texts, and `nstring` with no argument takes them away again. A `string` text of the
# view window in mode 0 is captured too.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# white_pixels IMAGE WxH+X+Y: how many pure white pixels the region holds
white_pixels() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -fill white -opaque white \
    -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null
}
# capture LINE FILE: runs the line once and waits for the file it writes
capture() {
  rm -f "$tmp/$2"
  put_poll "$1
echo > poll.pxs"
  for ((i = 0; i < 80; i++)); do
    [ -s "$tmp/$2" ] && grep -q "written to file \`$2'" "$tmp/out.txt" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
keep() { [ -n "${PLEXORUM_GUI_SHOTS:-}" ] && [ -d "$PLEXORUM_GUI_SHOTS" ] && cp "$tmp/$1" "$PLEXORUM_GUI_SHOTS/imgout_strings_$1"; }

printf 'tsolver legacy 0\ntfunc 0.2 "<poll.pxs" 600 repeat\n' > "$tmp/start.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -nopanel -start "<start.pxs"
wait_for_view
read -r W H < <(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')

# mode 0: the view window's own `string` text is in the capture
put_poll "string 0 -2 2 0 4 CAPTURED
echo > poll.pxs"
sleep 1
capture "imgout plain.png" plain.png && pass || fail "imgout wrote no plain.png"
keep plain.png
plain=$(white_pixels "$tmp/plain.png" "${W}x$((H / 2))+0+0")
[ "${plain:-0}" -gt 30 ] && pass || fail "the string of the view window is not captured (${plain:-no} white pixels)"

put_poll "string
tsolver 1 1 3 1
echo > poll.pxs"
sleep 2
capture "imgout eq.png" eq.png && pass || fail "imgout wrote no eq.png"
keep eq.png
# the title "Solution #1 of 1 ..." in the middle of the top 30 rows
title=$(white_pixels "$tmp/eq.png" 300x30+$((W / 2 - 150))+0)
[ "${title:-0}" -gt 100 ] && pass || fail "the capture has no title line (${title:-no} white pixels)"
# the first "Get" box just above the middle at the left edge: green with a white text
green=$(convert "$tmp/eq.png" -crop 40x20+22+$((H / 2 - 35)) +repage -fuzz 4% -fill black +opaque "#1AB24C" \
  -fill white -opaque "#1AB24C" -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null)
[ "${green:-0}" -gt 200 ] && pass || fail "no green Get box in the capture (${green:-no} pixels)"
get_text=$(white_pixels "$tmp/eq.png" 40x20+22+$((H / 2 - 35)))
[ "${get_text:-0}" -gt 10 ] && pass || fail "the Get box has no text (${get_text:-no} white pixels)"

put_poll "nstring
echo > poll.pxs"
sleep 1
capture "imgout cleared.png" cleared.png && pass || fail "imgout wrote no cleared.png"
cleared=$(white_pixels "$tmp/cleared.png" 300x30+$((W / 2 - 150))+0)
[ "${cleared:-0}" -le 5 ] && pass || fail "the cleared strings are still captured (${cleared:-no} white pixels)"

exit_polled
finish
