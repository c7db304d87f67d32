#!/usr/bin/env bash
# Runs a window test under its own virtual X server: run_under_xvfb.sh TEST plexorum SRC.
set -u
t=$1; shift
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$t" "$@"
