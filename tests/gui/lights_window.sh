#!/usr/bin/env bash
# The OpenGL state that lights, `glop`, fog, blending, the material commands and the
# wire solids leave in a real view window (tests/unit/render/test_lights_window.cpp,
# run under this display).
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'LightsWindow.*' 5 "lights window"
finish
