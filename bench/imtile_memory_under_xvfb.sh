#!/usr/bin/env bash
# Peak resident memory of a tiled picture: the view window under Xvfb with Mesa's
# software renderer draws a 3000-bead knot, once without and once with an `imtile' of
# 8 x 8 tiles of 800 x 800 pixels (a 6400 x 6400 picture, 123 MB on disc). Only one tile
# and one band of tiles are held in memory, so the second run's peak should exceed the
# first's by under 25 MB.
#
#   bench/imtile_memory_under_xvfb.sh [PLEXORUM]
#
# PLEXORUM defaults to build/plexorum. Prints both peaks and their difference.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$here/build/plexorum}")
work=$(mktemp -d "${TMPDIR:-/tmp}/pximtile.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

for run in plain tiled; do
  {
    echo "torus 2 3 3000"
    echo "mode s"
    echo "display"
    [ "$run" = tiled ] && echo "imtile big 8 8 800 800"
    echo "exit force"
  } > "$work/$run.pxs"
done

# The peak resident size in kilobytes of the program started with the script named.
cat > "$work/peak.py" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
cat > "$work/run.sh" <<RUN
cd "$work" && for run in plain tiled; do
  env -i PATH=/usr/bin:/bin HOME="$work" USER=bench LC_ALL=C PLEXORUM_HOME="$here/home" DISPLAY="\$DISPLAY" \
    XAUTHORITY="\${XAUTHORITY:-}" LIBGL_ALWAYS_SOFTWARE=1 /usr/bin/python3 peak.py "$bin" -nomonitor -start "<\$run.pxs" \
    > "\$run.peak"
done
RUN
timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/run.sh" ||
  { echo "the runs under Xvfb failed"; exit 1; }
plain=$(cat "$work/plain.peak") tiled=$(cat "$work/tiled.peak")
size=$(stat -c %s "$work/big.ppm" 2>/dev/null || echo 0)
echo "picture: $size bytes"
awk -v p="$plain" -v t="$tiled" 'BEGIN {
  printf "peak resident memory without imtile %.1f MB, with it %.1f MB: %.1f MB more (limit 25)\n",
    p / 1024, t / 1024, (t - p) / 1024
  exit !(t - p < 25 * 1024)
}'
