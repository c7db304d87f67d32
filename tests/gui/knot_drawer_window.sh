#!/usr/bin/env bash
# The knot drawer in a real view window: the unit tests of tests/unit/render/
# test_knot_drawer_window.cpp, which open the view window as start-up does and check
# that frames with graphics emit the quads they emit without (and raise no OpenGL
# error), that both end caps face outwards, and that the bead sphere list comes back
# after `reset'. The test program is not the workbench, so its run is bounded by a
# timed kill instead of `exit force`.
set -u
source "$(dirname "$0")/gui_helpers.bash"

unit="$(dirname "$bin")/tests/plexorum_unit"
if [ ! -x "$unit" ]; then
  fail "no unit-test program at $unit"
  finish
fi
(cd "$tmp" && exec env PLEXORUM_GUI_UNIT=1 PLEXORUM_HOME="$src/home" LC_ALL=C HOME="$tmp" \
    "$unit" --gtest_filter='KnotDrawerWindow.*' > "$tmp/out.txt" 2>&1) &
pid=$!
wait_for_exit 60
if [ "$status" = 0 ]; then pass; else fail "the knot drawer window tests ended with status $status"; fi
if grep -q "^\[  PASSED  \] 3 tests\.$" "$tmp/out.txt" && ! grep -q "SKIPPED" "$tmp/out.txt"; then
  pass
else
  fail "not all three knot drawer window tests passed"
fi
[ "$failures" = 0 ] || cat "$tmp/out.txt"
finish
