#!/usr/bin/env bash
# Tiled images of line drawings and of the anaglyph: at 3 x 2 tiles every line is drawn
# twice as wide (the smaller of the counts), so the ring's top edge is twice as thick in
# the tiled picture as in the view; with the anaglyph on, the eyes' off-axis frustum is
# the projection that is tiled ("projection is frustum."), and the tiled picture of the
# trefoil at half size is the view's picture.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
cat > "$tmp/phase1.pxs" <<'PXS'
mode l
line width 2
display
imgout view.ppm
imtile lines 3 2
load trefoil.k
mode s
anaglyph on
display
imgout anaglyph.ppm
imtile stereo 2 2
anaglyph off
echo DONE
PXS
echo 'unknot 120 3
tfunc 3 "<phase1.pxs"
tfunc 13 "exit force"' > "$tmp/show.pxs"
start_plexorum "$tmp/out.txt" -nopanel -start "<show.pxs"
wait_for_exit 60
[ "$status" = 0 ] && pass || fail "exit status $status"
out=$tmp/out.txt
grep -qxF DONE "$out" || { fail "the phase did not run"; cat "$out"; }
grep -qF "(3x2) of size" "$out" && grep -qF "projection is perspective." "$out" && pass ||
  fail "the line picture's report"
grep -qF "projection is frustum." "$out" && pass || fail "the anaglyph's projection is not the eyes' frustum"
# the lit pixels of the middle column's upper half: the ring's top edge there is horizontal
thickness() {
  local size
  size=$(identify -format "%w %h" "$1" 2>/dev/null) || return
  convert "$1" -depth 8 rgb:- 2>/dev/null | /usr/bin/python3 -c '
import sys
w, h = map(int, sys.argv[1:3])
px = sys.stdin.buffer.read()
x = w // 2
print(sum(1 for y in range(h // 2) if max(px[3 * (y * w + x):3 * (y * w + x) + 3]) > 100))' $size
}
thin=$(thickness "$tmp/view.ppm")
thick=$(thickness "$tmp/lines.ppm")
[ "${thin:-0}" -ge 1 ] && [ "${thick:-0}" -ge $((2 * thin - 1)) ] && [ "${thick:-0}" -le $((2 * thin + 1)) ] && pass ||
  fail "the top edge is ${thick:-no} pixels thick in the tiled picture, ${thin:-no} in the view (expected twice)"
# the tiled anaglyph at half size against the view's, and against itself with its halves swapped
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
convert "$tmp/stereo.ppm" -resize 50% "$tmp/half.png"
convert "$tmp/half.png" -crop 50%x100% +repage "$tmp/part.png"
convert "$tmp/part-1.png" "$tmp/part-0.png" +append "$tmp/swapped.png"
good=$(rmse "$tmp/half.png" "$tmp/anaglyph.ppm")
bad=$(rmse "$tmp/swapped.png" "$tmp/anaglyph.ppm")
awk -v g="$good" -v b="$bad" 'BEGIN { exit !(g * 3 < b) }' && pass ||
  fail "the tiled anaglyph (RMSE $good) is not much nearer the view than its swap ($bad)"
[ -n "${PLEXORUM_KEEP_DIR:-}" ] && cp "$tmp"/*.ppm "$tmp/half.png" "$PLEXORUM_KEEP_DIR/"
finish
