#!/usr/bin/env bash
# The path tube of drawing-mode bit 0x200 (`mode 512') in a real view window: a ring
# drawn as the Frenet path tube covers about as much of the view as its smooth tube,
# lit on its outer wall as brightly (its quads face outwards, so back-face culling
# keeps the wall the viewer sees), with the middle of the ring left empty. `mode 0'
# between the two draws no tube at all.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# pixels of the view (826 square at (0, 15)) that pass an fx test
count_pixels() {
  convert "$1" -crop 826x826+0+15 +repage -fx "$2" -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null
}
tube="r>0.25&&b<0.5*r?1:0"      # the orange tube, lit or in shade
bright="r>0.7&&g>0.35&&b<0.5*r?1:0"  # its lit part

start_polled_trefoil
put_poll "unknot 24 4"
sleep 1
smooth=$(settled_shot smooth)
smooth_tube=$(count_pixels "$tmp/smooth.png" "$tube")
smooth_bright=$(count_pixels "$tmp/smooth.png" "$bright")
put_poll "mode 0"
none=$(settled_shot none "$smooth")
[ "$(count_pixels "$tmp/none.png" "$tube")" = 0 ] && pass || fail "mode 0 still draws a tube"
put_poll "mode 512"
settled_shot path "$none" > /dev/null
path_tube=$(count_pixels "$tmp/path.png" "$tube")
path_bright=$(count_pixels "$tmp/path.png" "$bright")
[ "$smooth_tube" -gt 20000 ] && pass || fail "the smooth ring covers only $smooth_tube pixels"
[ $((path_tube * 10)) -ge $((smooth_tube * 8)) ] && [ $((path_tube * 10)) -le $((smooth_tube * 12)) ] && pass ||
  fail "the path tube covers $path_tube pixels, the smooth tube $smooth_tube"
[ $((path_bright * 2)) -ge "$smooth_bright" ] && pass ||
  fail "the path tube is dark: $path_bright lit pixels against the smooth tube's $smooth_bright"
[ "$(pixel "$tmp/path.png" 413 428)" = 444444 ] && pass || fail "the middle of the ring is not empty"
exit_polled
grep -qi "OpenGL error" "$tmp/out.txt" && fail "an OpenGL error was reported" || pass
finish
