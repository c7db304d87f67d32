#!/usr/bin/env bash
# The control panel's objects in a real window: the unit tests of
# tests/unit/ui/test_panel_window.cpp (colours and places of sliders, buttons, radio
# groups and disabled objects, the value-entry box, the dimmed panel).
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests ui 'PanelWindow.*' 3 "panel window"
finish
