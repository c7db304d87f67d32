#!/usr/bin/env bash
# The utility sphere's drawers in a real view window: the unit tests of
# tests/unit/render/test_utility_sphere_window.cpp (the cheapo grid, the icosahedron's
# triangle dump, the solid sphere).
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'UtilitySphereWindow.*' 3 "utility sphere window"
finish
