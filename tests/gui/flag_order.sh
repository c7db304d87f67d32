#!/usr/bin/env bash
# The flags of the command line apply in the order of the flag table, whatever the order
# of the words: -noroot comes after -root in the table, so "-root -noroot" and "-noroot
# -root" both open the view window as a window of its own ("Plexorum Arena"); -root
# alone opens the root window ("Plexorum") with the view inside it.
set -u
source "$(dirname "$0")/gui_helpers.bash"

echo 'tfunc 30 "exit force" 150' > "$tmp/guard.pxs"
for c in "-root -noroot|separate" "-noroot -root|separate" "-root|root" "-noroot|separate"; do
  IFS='|' read -r options expected <<< "$c"
  read -r -a words <<< "$options"
  start_plexorum "$tmp/out.txt" "${words[@]}" -start "<guard.pxs"
  got=none
  for ((i = 0; i < 200; i++)); do
    if xdotool search --onlyvisible --name '^Plexorum Arena$' > /dev/null 2>&1; then got=separate; break; fi
    if xdotool search --onlyvisible --name '^Plexorum$' > /dev/null 2>&1; then got=root; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$got" = "$expected" ] && pass || { fail "$options: $got window, expected $expected"; cat "$tmp/out.txt"; }
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
  # the next run starts on an empty screen
  for ((i = 0; i < 50; i++)); do
    xdotool search --onlyvisible --name '^Plexorum' > /dev/null 2>&1 || break
    sleep 0.1
  done
done
finish
