#!/usr/bin/env bash
# Runs a window test under its own virtual X server: run_under_xvfb.sh TEST plexorum SRC.
# The server runs with -noreset: by default it resets whenever its last client leaves,
# and a program connecting at that moment (after a short-lived xdotool or xprop, or
# between two runs of the program) is refused the display. A server that fails to start
# (a display number taken a moment earlier) is started again, up to three times; the
# test itself runs once.
set -u
# Nothing speaks or sounds notes unless the test sets its own.
export PLEXORUM_SPEECH=${PLEXORUM_SPEECH:-none} PLEXORUM_MIDI=${PLEXORUM_MIDI:-none}
t=$1; shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3; do
  xvfb-run -a -s "-screen 0 ${PLEXORUM_GUI_SCREEN:-1280x1024x24} -nolisten tcp -noreset" bash "$t" "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  grep -q "^xvfb-run: error: Xvfb failed to start" "$log" || exit "$status"
  echo "(the virtual X server did not start; trying again)"
  sleep 1
done
exit "$status"
