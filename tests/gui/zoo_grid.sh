#!/usr/bin/env bash
# The zoo grid in a real view window: the unit tests of tests/unit/io/
# test_zoo_grid_window.cpp open a random 5 x 5 torus-knot grid, fill it cell by cell,
# pick cells (also in the edge strip and past a cut-short loading) and check that
# `cyl-rad' and `vscale' come back, that leaving the loading for normal navigation
# stops it, that catalogue grids load their entries (a page, every entry at random,
# a page running past the end), that tangle-tool grids ask the tool for their
# entries, and that bad grids are refused.
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests io 'ZooGridWindow.*' 6 "zoo grid"
finish
