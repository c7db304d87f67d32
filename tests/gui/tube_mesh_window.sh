#!/usr/bin/env bash
# The tube mesh layer of the knot drawer in a real view window: the unit test of
# tests/unit/render/test_tube_mesh.cpp draws open and closed tubes with polygon and
# triangle caps through the GL set and checks that no OpenGL error is raised; then the
# workbench draws a mesh that faces outwards.
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'TubeMeshWindow.*' 2 "tube mesh window"

# The trefoil's mesh faces outwards: with back faces culled the view is the picture of
# every face (a mesh wound inwards loses its near side and shows the far side's inner
# faces). Each poll line runs in a frame of its own; imgout writes the view drawn last.
start_polled_trefoil
shoot() {
  put_poll "$1"
  sleep 0.6
  put_poll "imgout $2
echo > poll.pxs"
  wait_for_line "image written to file \`$2'" 20 && pass || fail "no picture $2"
}
shoot "mode 8388608
glop backface 1" culled.png
shoot "glop backface 0" every.png
changed=$(compare -metric AE -fuzz 10% "$tmp/culled.png" "$tmp/every.png" null: 2>&1)
tube=$(convert "$tmp/every.png" -fuzz 10% -fill black -opaque "$(pixel "$tmp/every.png" 1 1 | sed 's/^/#/')" \
  -fill white +opaque black -format "%[fx:int(mean*w*h)]" info:)
[ "${tube:-0}" -gt 2000 ] && pass || fail "the mesh covers only ${tube:-no} pixels"
[ "${changed%% *}" -lt $((tube / 50)) ] && pass ||
  fail "culling the back faces changes $changed of the mesh's $tube pixels"
exit_polled
finish
