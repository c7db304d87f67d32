#!/usr/bin/env bash
# What 400 two-character text labels add to a frame of the view window under Xvfb with
# Mesa's software renderer: the frame rates of an empty view, then of the same view
# with 400 labels over it (each `display` draws one frame at once; `display query`
# gives the rates of the last 30). The figure to meet: at most 15 ms more a frame.
#
#   bench/text_overlay_under_xvfb.sh [PLEXORUM]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/plexorum}
work=$(mktemp -d "${TMPDIR:-/tmp}/pxtxtfps.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

cat > "$work/fps.pxs" <<PXS
display
#40 display
echo RATES
display query
txt on
txt 40 -30 ab
#399 "txt 40 a0.05 ab"
txt list
#40 display
echo RATES
display query
exit force
PXS

cat > "$work/run.sh" <<RUN
cd "$work" && exec env -i PATH=/usr/bin:/bin HOME="$work" USER=bench LC_ALL=C PLEXORUM_HOME="$here/home" \
  DISPLAY="\$DISPLAY" XAUTHORITY="\${XAUTHORITY:-}" LIBGL_ALWAYS_SOFTWARE=1 "$bin" -nomonitor -nopanel -start "<fps.pxs" > "$work/out.txt" 2>&1
RUN

timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/run.sh"
echo "labels: $(grep -c '^[0-9]*/0: >ab<' "$work/out.txt")"
median() { tr ' ' '\n' | grep -E '^[0-9.]+$' | sort -n | awk '{r[NR] = $1} END { print NR ? r[int((NR + 1) / 2)] : 0 }'; }
empty=$(awk '/^RATES$/ {n++; next} n == 1 {print}' "$work/out.txt" | sed '/^[0-9]*\/0:/,$d' | median)
labelled=$(awk '/^RATES$/ {n++; next} n == 2 {print}' "$work/out.txt" | median)
awk -v a="$empty" -v b="$labelled" 'BEGIN {
  if (a <= 0 || b <= 0) { print "no frame rates printed"; exit 1 }
  printf "median frames per second: %.1f empty, %.1f with 400 labels: %.2f ms more a frame\n", a, b, 1000 / b - 1000 / a }'
