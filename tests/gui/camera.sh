#!/usr/bin/env bash
# The camera in a real view window: the unit tests of tests/unit/render/
# test_camera_window.cpp, which open the view window as start-up does and check the
# start-up projection (field of view 60, near 1, far 28, eye (0, 0, 8)), projecting
# beads to the window and back, and the projection setters.
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'CameraWindow.*' 8 camera
finish
