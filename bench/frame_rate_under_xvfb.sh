#!/usr/bin/env bash
# Frames per second of the view window for a 3000-bead knot drawn as smooth tubes
# (ncurve 3, nsegments 12: 108000 quads a frame in immediate mode) under Xvfb with
# Mesa's software renderer. Each `display` draws one frame at once; `display query`
# gives the rates of the last 30 of them.
#
#   bench/frame_rate_under_xvfb.sh [PLEXORUM] [FRAMES]
#
# PLEXORUM defaults to build/plexorum, FRAMES (at least 30) to 60. Prints the renderer,
# the median, slowest and fastest of the last 30 rates, and their mean.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/plexorum}
frames=${2:-60}
[ "$frames" -ge 30 ] || frames=30
work=$(mktemp -d "${TMPDIR:-/tmp}/pxfps.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

cat > "$work/fps.pxs" <<PXS
GLinfo
torus 2 3 3000
mode s
ncurve = 3
nsegments = 12
param nbeads
display
#$frames display
echo RATES
display query
exit force
PXS

cat > "$work/run.sh" <<RUN
cd "$work" && exec env -i PATH=/usr/bin:/bin HOME="$work" USER=bench LC_ALL=C PLEXORUM_HOME="$here/home" \
  DISPLAY="\$DISPLAY" XAUTHORITY="\${XAUTHORITY:-}" LIBGL_ALWAYS_SOFTWARE=1 "$bin" -nomonitor -start "<fps.pxs" > "$work/out.txt" 2>&1
RUN

timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/run.sh"
grep -m1 "Renderer" "$work/out.txt"
grep -m1 "nbeads" "$work/out.txt"
sed -n '/^RATES$/,$p' "$work/out.txt" | sed 1d | tr ' ' '\n' | grep -E '^[0-9.]+$' | sort -n |
  awk '{r[NR] = $1; s += $1} END {
    if (NR == 0) { print "no frame rates printed"; exit 1 }
    printf "frames per second over the last %d frames: median %.1f, slowest %.1f, fastest %.1f, mean %.1f\n",
      NR, r[int((NR + 1) / 2)], r[1], r[NR], s / NR }'
