#!/usr/bin/env bash
# Shader styles and textures in a real view window: the unit tests of
# tests/unit/render/test_glsl_window.cpp (uniform values by style words, the removal of
# the program by `glsl shader none', `glsl off' and `reset', a failed compile, the
# textures of `texture checker' and `teximage apply'), and the refusal of a style name
# that leads out of the shaders folder.
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'GlslWindow.*' 6 "shader and texture window"
finish
