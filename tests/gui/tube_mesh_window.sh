#!/usr/bin/env bash
# The tube mesh layer of the knot drawer in a real view window: the unit test of
# tests/unit/render/test_tube_mesh.cpp draws open and closed tubes with polygon and
# triangle caps through the GL set and checks that no OpenGL error is raised.
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'TubeMeshWindow.*' 2 "tube mesh window"
finish
