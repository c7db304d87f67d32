#!/usr/bin/env bash
# The camera in a real view window: the unit tests of tests/unit/render/
# test_camera_window.cpp, which open the view window as start-up does and check the
# start-up projection (field of view 60, near 1, far 28, eye (0, 0, 8)), projecting
# beads to the window and back, and the projection setters. The test program is not
# the workbench, so its run is bounded by a timed kill instead of `exit force`.
set -u
source "$(dirname "$0")/gui_helpers.bash"

unit="$(dirname "$bin")/tests/plexorum_unit"
if [ ! -x "$unit" ]; then
  fail "no unit-test program at $unit"
  finish
fi
(cd "$tmp" && exec env PLEXORUM_GUI_UNIT=1 PLEXORUM_HOME="$src/home" LC_ALL=C HOME="$tmp" \
    "$unit" --gtest_filter='CameraWindow.*' > "$tmp/out.txt" 2>&1) &
pid=$!
wait_for_exit 60
if [ "$status" = 0 ]; then pass; else fail "the camera tests ended with status $status"; fi
# every test ran, none was skipped
if grep -q "^\[  PASSED  \] 8 tests\.$" "$tmp/out.txt" && ! grep -q "SKIPPED" "$tmp/out.txt"; then
  pass
else
  fail "not all eight camera tests passed"
fi
[ "$failures" = 0 ] || cat "$tmp/out.txt"
finish
