#!/usr/bin/env bash
# The special elements' drawers in a real view window: the unit tests of
# tests/unit/render/test_specials_window.cpp (matrix and attribute stacks, GL errors, the
# arrow outline from the read path).
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'SpecialsWindow.*' 3 "special elements window"
finish
