#!/usr/bin/env bash
# The game-map preview (drawing-mode bit 0x10000, `mode 65536'): the slabs of a ring,
# flat boxes along its edges, drawn lit in the view with their long faces turned to the
# viewer (back-face culling keeps the faces seen); no preview, no slabs.
set -u
source "$(dirname "$0")/gui_helpers.bash"

count_pixels() {
  convert "$1" -crop 826x826+0+15 +repage -fx "$2" -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null
}
lit="r>0.4?1:0"  # the slabs; the background is 0x444444

start_polled_trefoil
put_poll "unknot 24 4;cradius = 1;qmop slaspect 0.5;mode 0"
sleep 1
none=$(settled_shot none)
[ "$(count_pixels "$tmp/none.png" "$lit")" -lt 100 ] && pass || fail "mode 0 draws something"
put_poll "mode 65536"
settled_shot slabs "$none" > /dev/null
slabs=$(count_pixels "$tmp/slabs.png" "$lit")
[ "$slabs" -gt 15000 ] && pass || fail "the slabs cover only $slabs lit pixels"
[ "$(pixel "$tmp/slabs.png" 413 428)" = 444444 ] && pass || fail "the middle of the ring is not empty"
# seen edge-on the flat slabs show their narrow faces only
put_poll "rotate x 90"
settled_shot edge "$(view_sum "$tmp/slabs.png")" > /dev/null
edge=$(count_pixels "$tmp/edge.png" "$lit")
[ "$edge" -lt "$slabs" ] && [ "$edge" -gt 0 ] && pass || fail "edge-on the slabs cover $edge pixels, face-on $slabs"
[ -n "${PLEXORUM_KEEP_DIR:-}" ] && cp "$tmp"/*.png "$PLEXORUM_KEEP_DIR"/
exit_polled
grep -qi "OpenGL error" "$tmp/out.txt" && fail "an OpenGL error was reported" || pass
finish
