#!/usr/bin/env bash
# `showpnm` draws a picture into the view window's front buffer, centred: a 100 x 60
# PPM whose top half is red and bottom half blue shows red above the window's centre
# and blue below it, and nothing of it lies beyond its 100 x 60 pixels. The
# program reads poll.pxs again and again, so the test decides when each line runs.
set -u
source "$(dirname "$0")/gui_helpers.bash"

python3 - "$tmp" <<'PY'
import sys
d = sys.argv[1]
open(d + "/halves.ppm", "wb").write(b"P6\n# two halves\n100 60\n255\n" + b"\xff\x00\x00" * 3000 + b"\x00\x00\xff" * 3000)
PY
echo 'tfunc 0.2 "<poll.pxs" 900 repeat' > "$tmp/show.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_view
# the view: 826 pixels square at (0, 15); its centre (413, 428)
wait_for_colour 413 428 444444 20 "$tmp/before.png" && pass || fail "the default background never appeared"
# Drawing off: no frame covers the front buffer between two readings of the poll
put_poll "Drawing = 0
showpnm halves.ppm"
if wait_for_colour 413 410 FF0000 20 "$tmp/ppm.png"; then
  pass
  [ "$(pixel "$tmp/ppm.png" 413 450)" = 0000FF ] && pass || fail "the bottom half is not blue"
  # beyond the picture's edges (the driver's front buffer holds no frame there)
  for p in "413 390" "413 465" "358 410" "468 450"; do
    read -r px py <<< "$p"
    c=$(pixel "$tmp/ppm.png" $px $py)
    [ "$c" != FF0000 ] && [ "$c" != 0000FF ] && pass || fail "($px,$py) beyond the picture is $c"
  done
else
  fail "the PPM never appeared: (413,410) is $(pixel "$tmp/ppm.png" 413 410), (413,450) $(pixel "$tmp/ppm.png" 413 450)"
fi
exit_polled
finish
