#!/usr/bin/env bash
# A window-manager close of the command window leaves the program running, and printed
# text goes to standard output again; closing the view window (or, in root mode, the
# root window) ends the program through its shutdown: status 0, the goodbye line and the
# preferences written.
set -u
source "$(dirname "$0")/gui_helpers.bash"

close_window() { python3 "$(dirname "$0")/wm_close.py" "$1"; }

# wait_for_gone ID SECONDS: true once the window no longer exists
wait_for_gone() {
  for ((i = 0; i < $2 * 10; i++)); do
    xwininfo -id "$1" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}


# The command window: the program goes on.
put_poll ""
printf 'tfunc 0.2 "<poll.pxs" 60 repeat\ntfunc 60 "exit force" 150\n' > "$tmp/show.pxs"
start_plexorum_with_command_window "$tmp/out.txt" -start "<show.pxs"
wait_for_window "Plexorum Command Window" 20
if [ -n "$window" ]; then
  close_window "$window"
  wait_for_gone "$window" 10 && pass || fail "the command window did not close"
  put_poll "echo printed after the close"
  wait_for_line "printed after the close" 10 && pass || fail "no output on standard output after the close"
  wait_for_window "Plexorum Arena" 1
  [ -n "$window" ] && pass || fail "the view window went away with the command window"
  put_poll "exit force"
  wait_for_exit 20
  [ "$status" = 0 ] && pass || fail "exit status $status after closing the command window"
else
  fail "the command window did not open"
fi
[ "$status" = 0 ] || cat "$tmp/out.txt"

# The view window, alone or as part of the root window: the program ends.
for c in "|Plexorum Arena" "-root|Plexorum"; do
  IFS='|' read -r options title <<< "$c"
  read -r -a words <<< "$options"
  label="closing '$title'${options:+ ($options)}"
  rm -rf "$tmp/.Plexorum"
  echo 'tfunc 60 "exit force" 150' > "$tmp/guard.pxs"
  start_plexorum "$tmp/out.txt" "${words[@]}" -start "<guard.pxs"
  wait_for_window "$title" 20
  if [ -z "$window" ]; then fail "$label: no window"; wait_for_exit 1; continue; fi
  close_window "$window"
  wait_for_exit 20
  ok=1
  [ "$status" = 0 ] || { fail "$label: exit status $status"; ok=0; }
  grep -q "Exiting Plexorum" "$tmp/out.txt" || { fail "$label: no shutdown message"; ok=0; }
  [ -f "$tmp/.Plexorum/guipref.pxs" ] || { fail "$label: the preferences were not written"; ok=0; }
  [ $ok = 1 ] && pass || cat "$tmp/out.txt"
done
finish
