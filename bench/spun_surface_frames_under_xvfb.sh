#!/usr/bin/env bash
# Frames per second of the view window for a spun knot of 15,000 patches (500 arc edges x
# 30 spin steps) drawn as patch outlines (style 4) under Xvfb with Mesa's software
# renderer, each frame turned in four dimensions first ("spin incr 1 0.5 0": the stored
# corners projected again) and then drawn at once (`display`); `display query` gives
# the rates of the last 30 frames.
#
#   bench/spun_surface_frames_under_xvfb.sh [PLEXORUM] [FRAMES]
#
# PLEXORUM defaults to build/plexorum, FRAMES (at least 30) to 60. Prints the renderer,
# the load average and the median, slowest and fastest rate.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$here/build/plexorum}")
frames=${2:-60}
[ "$frames" -ge 30 ] || frames=30
work=$(mktemp -d "${TMPDIR:-/tmp}/pxfps.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

cat > "$work/fps.pxs" <<PXS
GLinfo
unknot 1000
4dss = 30
4dscm = 2
4dsm = 4
splane 0 500
display
spin
display
#$frames "spin incr 1 0.5 0;display"
echo RATES
display query
exit force
PXS

cat > "$work/run.sh" <<RUN
cd "$work" && exec env -i PATH=/usr/bin:/bin HOME="$work" USER=bench LC_ALL=C PLEXORUM_HOME="$here/home" \
  DISPLAY="\$DISPLAY" XAUTHORITY="\${XAUTHORITY:-}" LIBGL_ALWAYS_SOFTWARE=1 "$bin" -nomonitor -start "<fps.pxs" > "$work/out.txt" 2>&1
RUN

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/run.sh" ||
  { echo "the run under Xvfb failed:"; tail -5 "$work/out.txt"; exit 1; }
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -m1 "Renderer" "$work/out.txt"
awk '
  /^RATES/ { on = 1; next }
  on && /^[0-9. ]+$/ { for (i = 1; i <= NF; i++) r[++m] = $i + 0 }
  END {
    if (m == 0) { print "no frame rates printed"; exit 1 }
    for (i = 2; i <= m; i++) { v = r[i]; for (j = i - 1; j >= 1 && r[j] > v; j--) r[j + 1] = r[j]; r[j + 1] = v }
    printf "style 4, 15000 patches: frames per second over %d frames: median %.1f, slowest %.1f, fastest %.1f\n",
      m, r[int((m + 1) / 2)], r[1], r[m]
  }' "$work/out.txt"
