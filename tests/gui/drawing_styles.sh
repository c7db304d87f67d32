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
finish
