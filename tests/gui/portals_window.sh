#!/usr/bin/env bash
# Portals and `nstring` in a real view window: the unit tests of
# tests/unit/render/test_portals_window.cpp (a portal's rectangle, page and clearing; the
# window positions of `nstring` with real text widths).
set -u
source "$(dirname "$0")/gui_helpers.bash"
run_window_unit_tests render 'PortalsWindow.*' 2 "portal window"
finish
