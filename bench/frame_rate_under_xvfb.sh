#!/usr/bin/env bash
# Frames per second of the view window for a 3000-bead knot drawn as smooth tubes
# (ncurve 3, nsegments 12: 108000 quads a frame) under Xvfb with Mesa's software
# renderer, in the drawing styles "normal", "spectrum" and "broken", side by side in one
# run. Each `display` draws one frame at once; `display query` gives the rates of the
# last 30 of them. The styles take turns for ROUNDS rounds, so that a change in the
# machine's load reaches each of them alike.
#
#   bench/frame_rate_under_xvfb.sh [PLEXORUM] [FRAMES] [ROUNDS]
#
# PLEXORUM defaults to build/plexorum, FRAMES (per style and round, at least 30) to 40,
# ROUNDS to 3. Prints the renderer, the load average, then for each style the median,
# slowest and fastest of its rates and their mean, and each style's median as a share
# of the median of "normal".
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$here/build/plexorum}")
frames=${2:-40}
rounds=${3:-3}
[ "$frames" -ge 30 ] || frames=30
[ "$rounds" -ge 1 ] || rounds=1
styles="normal spectrum broken"
work=$(mktemp -d "${TMPDIR:-/tmp}/pxfps.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

{
  echo "GLinfo"
  echo "torus 2 3 3000"
  echo "mode s"
  echo "ncurve = 3"
  echo "nsegments = 12"
  echo "param nbeads"
  for ((r = 0; r < rounds; r++)); do
    for s in $styles; do
      echo "draw $s"
      echo "display"
      echo "#$frames display"
      echo "echo RATES $s"
      echo "display query"
    done
  done
  echo "exit force"
} > "$work/fps.pxs"

cat > "$work/run.sh" <<RUN
cd "$work" && exec env -i PATH=/usr/bin:/bin HOME="$work" USER=bench LC_ALL=C PLEXORUM_HOME="$here/home" \
  DISPLAY="\$DISPLAY" XAUTHORITY="\${XAUTHORITY:-}" LIBGL_ALWAYS_SOFTWARE=1 "$bin" -nomonitor -start "<fps.pxs" > "$work/out.txt" 2>&1
RUN

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/run.sh" ||
  { echo "the run under Xvfb failed:"; tail -5 "$work/out.txt"; exit 1; }
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -m1 "Renderer" "$work/out.txt"
grep -m1 "nbeads" "$work/out.txt"
# Each RATES line names the style; the numbers up to the next RATES line are its rates.
awk -v styles="$styles" '
  /^RATES / { style = $2; next }
  style != "" && /^[0-9. ]+$/ { for (i = 1; i <= NF; i++) rates[style] = rates[style] " " $i }
  END {
    n = split(styles, order, " ")
    for (k = 1; k <= n; k++) {
      s = order[k]
      m = split(rates[s], r, " ")
      if (m == 0) { printf "%s: no frame rates printed\n", s; failed = 1; continue }
      # insertion sort: a few hundred rates at most
      for (i = 2; i <= m; i++) { v = r[i] + 0; for (j = i - 1; j >= 1 && r[j] + 0 > v; j--) r[j + 1] = r[j]; r[j + 1] = v }
      sum = 0; for (i = 1; i <= m; i++) sum += r[i]
      median[s] = r[int((m + 1) / 2)]
      printf "%-9s frames per second over %d frames: median %.1f, slowest %.1f, fastest %.1f, mean %.1f\n",
        s, m, median[s], r[1], r[m], sum / m
    }
    if (failed) exit 1
    for (k = 2; k <= n; k++)
      printf "%s / normal: %.2f\n", order[k], (median["normal"] > 0 ? median[order[k]] / median["normal"] : 0)
  }' "$work/out.txt"
