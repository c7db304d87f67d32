#!/usr/bin/env bash
# Drawing styles in a real view window: under "spectrum" the trefoil's tube runs
# through the hues (pure red and pure blue both show), SE draws on black, and every
# style draws without an OpenGL error.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/styles.pxs" <<'PXS'
tfunc 60 {exit force} 150
torus 2 3 100
draw spectrum
tfunc 0.2 "<poll.pxs" 150 repeat
PXS
put_poll ""

# share of the view window's pixels within 25% of COLOUR
share_of() {
  convert "$tmp/shot.png" -crop 826x826+0+15 +repage -fuzz 25% -fill white -opaque "$1" \
    -fill black +opaque white -format "%[fx:mean]" info:- 2>/dev/null
}
# wait_for_share COLOUR MIN SECONDS: screenshots until the share reaches MIN
wait_for_share() {
  local limit=$(($3 * 4)) s=""
  for ((i = 0; i < limit; i++)); do
    screenshot "$tmp/shot.png"
    s=$(share_of "$1")
    if [ -n "$s" ] && awk -v s="$s" -v m="$2" 'BEGIN { exit !(s >= m) }'; then return 0; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  echo "share of $1: ${s:-none}"
  return 1
}

start_plexorum "$tmp/out.txt" -start "<styles.pxs"
wait_for_view

wait_for_share red 0.002 20 && pass || fail "no red part of the spectrum tube"
wait_for_share blue 0.002 5 && pass || fail "no blue part of the spectrum tube"

put_poll "draw SE"
wait_for_share black 0.5 20 && pass || fail "SE did not draw on black"
for style in broken sbroken newbroken tbroken t2broken texture rnormal snormal cnormal dnormal circ flat hflat enormal anormal forces skipping; do
  put_poll "draw $style"
  sleep 0.4
done

exit_polled
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi

# "broken" sends a tube's quads to OpenGL in one batch; "tbroken" without a texture
# sends the same quads one by one as polygons. The pictures are equal pixel for pixel,
# also with the quads of each band split apart, and differ from the whole tube.
cat > "$tmp/batch.pxs" <<'PXS'
torus 2 3 300
mode s
ncurve = 2
nsegments = 7
draw normal
display
imgout whole.ppm
broff = 0.15
draw broken
display
imgout batched.ppm
draw tbroken
display
imgout single.ppm
broff = 0
draw broken
display
imgout batched0.ppm
draw tbroken
display
imgout single0.ppm
exit force
PXS
start_plexorum "$tmp/batch.txt" -start "<batch.pxs"
wait_for_exit 60
[ "$status" = 0 ] && pass || fail "the run drawing the batches ended with status $status"
for f in "" 0; do
  if [ -s "$tmp/batched$f.ppm" ] && cmp -s "$tmp/batched$f.ppm" "$tmp/single$f.ppm"; then pass
  else fail "broff ${f:-0.15}: the batched tube differs from the one drawn quad by quad"; fi
done
cmp -s "$tmp/whole.ppm" "$tmp/batched.ppm" && fail "broff 0.15 left the tube whole" || pass
colours=$(convert "$tmp/batched.ppm" -format "%k" info:- 2>/dev/null)
[ "${colours:-0}" -gt 100 ] && pass || fail "the broken tube shows ${colours:-no} colours"
finish
