#!/usr/bin/env bash
# The knot drawer in a real view window: the unit tests of tests/unit/render/
# test_knot_drawer_window.cpp, which open the view window as start-up does and check
# that frames with graphics emit the quads they emit without (and raise no OpenGL
# error), that both end caps face outwards, and that the bead sphere list comes back
# after `reset'.
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'KnotDrawerWindow.*' 4 "knot drawer window"
finish
