#!/usr/bin/env bash
# `imgout` in a real view window: every format by its file ending, the default name and
# format, a squished PPM, and both depth maps; each file is read back by an outside tool
# and has the window's size. The program reads poll.pxs again and again, so each line
# runs in its own frame, and the test waits for its file.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# wait_for_file NAME SECONDS
wait_for_file() {
  local limit=$(($2 * 4))
  for ((i = 0; i < limit; i++)); do
    [ -s "$tmp/$1" ] && grep -q "written to file \`$1'" "$tmp/out.txt" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
# run_line LINE FILE: runs the line once and waits for the file it writes
run_line() {
  put_poll "$1
echo > poll.pxs"
  wait_for_file "$2" 20 && pass || fail "\`$1' wrote no $2"
}

printf 'torus 2 3 100\ntfunc 0.2 "<poll.pxs" 900 repeat\n' > "$tmp/start.pxs"
put_poll ""
start_plexorum "$tmp/out.txt" -start "<start.pxs"
wait_for_view
read -r W H < <(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')

size_of() { identify -format "%w %h" "$1" 2>/dev/null; }

run_line "imgout" knot-pict.png
[ "$(size_of "$tmp/knot-pict.png")" = "$W $H" ] && pass || fail "knot-pict.png is $(size_of "$tmp/knot-pict.png"), not $W x $H"
# the trefoil is drawn: the picture is not one colour
colours=$(convert "$tmp/knot-pict.png" -format "%k" info:- 2>/dev/null)
[ "${colours:-0}" -gt 10 ] && pass || fail "knot-pict.png holds ${colours:-no} colours"

for f in pic.JPG pic.bmp pic.tif pic.gif pic.jp2 pic.pgm pic.raw; do
  run_line "imgout $f" "$f"
done
for f in pic.JPG pic.bmp pic.tif pic.gif pic.jp2 pic.pgm; do
  [ "$(size_of "$tmp/$f")" = "$W $H" ] && pass || fail "$f is $(size_of "$tmp/$f"), not $W x $H"
done
identify -format "%m" "$tmp/pic.JPG" | grep -qx JPEG && pass || fail "pic.JPG is no JPEG"
tiffinfo "$tmp/pic.tif" 2>/dev/null | grep -q "Compression Scheme: LZW" && pass || fail "pic.tif is not LZW"
opj_dump -i "$tmp/pic.jp2" 2>/dev/null | grep -q "x1=$W, y1=$H" && pass || fail "opj_dump does not read pic.jp2 as $W x $H"
[ "$(stat -c %s "$tmp/pic.raw")" = $((W * H * 3)) ] && pass || fail "pic.raw is not 3 x $W x $H bytes"
grep -q "outputting view window as a JPEG 2000 image" "$tmp/out.txt" && pass || fail "no JPEG 2000 message"

run_line "imgout pic.ppm 3" pic.ppm
head -c 2 "$tmp/pic.ppm" | grep -q P6 && pass || fail "pic.ppm is no P6"
[ "$(size_of "$tmp/pic.ppm")" = "$((W / 3)) $((H / 3))" ] && pass || fail "pic.ppm is $(size_of "$tmp/pic.ppm")"
grep -q "squishing image by factor of 3 ... Done!" "$tmp/out.txt" && pass || fail "no squish message"

run_line "imgout depth d.fdm" d.fdm
[ "$(stat -c %s "$tmp/d.fdm")" = $((28 + 4 * W * H)) ] && pass || fail "d.fdm is $(stat -c %s "$tmp/d.fdm") bytes"
[ "$(head -c 4 "$tmp/d.fdm")" = PXDM ] && pass || fail "d.fdm does not start with PXDM"
run_line "imgout depth d" d.pgm
[ "$(size_of "$tmp/d.pgm")" = "$W $H" ] && pass || fail "d.pgm is $(size_of "$tmp/d.pgm")"
# the knot is nearer than the background (0 at the far point): the map is not flat
python3 - "$tmp/d.fdm" <<'PY' && pass || fail "the float depth map is flat"
import struct, sys
data = open(sys.argv[1], "rb").read()
w, h = struct.unpack(">ii", data[4:12])
values = struct.unpack(">%df" % (w * h), data[28:])
sys.exit(0 if max(values) - min(values) > 0.01 else 1)
PY

# lximgout: the Lua script writes the PNG and has the converter scale it to 200 high
run_line "lximgout -path /usr/bin/convert
lximgout -dpi 150
lximgout big 5 200" big.png
for ((i = 0; i < 40; i++)); do [ "$(identify -format %h "$tmp/big.png" 2>/dev/null)" = 200 ] && break; sleep 0.25; done
[ "$(identify -format %h "$tmp/big.png" 2>/dev/null)" = 200 ] && pass || fail "big.png is not 200 high"
grep -q "lximgout DPI set to 150" "$tmp/out.txt" && pass || fail "no DPI line"

exit_polled
finish
