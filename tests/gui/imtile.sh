#!/usr/bin/env bash
# Tiled images in a real view window, in timed phases ending in a timed `exit force':
# `imtile' writes a PPM of twice the view's size from four tiles, RAW files have no
# header, the refusals write nothing, and the tiled picture scaled to half matches an
# `imgout' of the view far better than the same picture with its tile columns swapped.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
cat > "$tmp/phase1.pxs" <<'PXS'
imgout view.ppm
imtile
imtile big.raw 3 2
imtile refused 3 2 900 300
imtile maxdimen 1000
imtile huge 3 1
imtile maxdimen 10000
imtile zero 0 2
echo DONE
PXS
echo 'load trefoil.k
tfunc 3 "<phase1.pxs"
tfunc 13 "exit force"' > "$tmp/show.pxs"
start_plexorum "$tmp/out.txt" -nopanel -start "<show.pxs"
wait_for_exit 60
[ "$status" = 0 ] && pass || fail "exit status $status"
out=$tmp/out.txt
grep -qxF DONE "$out" || { fail "the phase did not run"; cat "$out"; }
size=$(identify -format "%w %h" "$tmp/view.ppm" 2>/dev/null)
read -r w h <<<"$size"
[ -n "${w:-}" ] && pass || fail "no view image"
head -c 200 "$tmp/knot.ppm" | head -n 3 > "$tmp/head.txt"
expect_text "$(cat "$tmp/head.txt")" "P6
# PPM file created by Plexorum
$((2 * w)) $((2 * h))" "the PPM header"
grep -qF "0 	1 	2 	3 	" "$out" && pass || fail "the tile numbers"
[ "$(stat -c %s "$tmp/big.raw")" = $((3 * w * 2 * h * 3)) ] && pass || fail "the RAW file's size"
grep -qF "Tile dimensions should not exceed viewport dimensions." "$out" && [ ! -e "$tmp/refused.ppm" ] && pass ||
  fail "a tile larger than the view was not refused"
grep -qF "exceeds maximum of 1000 pixels.  Enter the command \`imtile maxdimen $((3 * w))'" "$out" &&
  [ ! -e "$tmp/huge.raw" ] && pass || fail "too large a picture was not refused"
grep -qF "bad values for one or more parameters" "$out" && pass || fail "a zero count was not refused"
# the tiled picture at half size against the view, and against itself with its halves swapped
convert "$tmp/knot.ppm" -resize 50% "$tmp/half.png"
convert "$tmp/half.png" -crop 50%x100% +repage "$tmp/part.png"
convert "$tmp/part-1.png" "$tmp/part-0.png" +append "$tmp/swapped.png"
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
good=$(rmse "$tmp/half.png" "$tmp/view.ppm")
bad=$(rmse "$tmp/swapped.png" "$tmp/view.ppm")
awk -v g="$good" -v b="$bad" 'BEGIN { exit !(g * 3 < b) }' && pass || fail "the tiled picture (RMSE $good) is not much nearer the view than its swap ($bad)"
[ -n "${PLEXORUM_KEEP_DIR:-}" ] && cp "$tmp/half.png" "$tmp/view.ppm" "$tmp/swapped.png" "$PLEXORUM_KEEP_DIR/"
finish
