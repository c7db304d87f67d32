#!/usr/bin/env bash
# The view window opens where the screen size puts it (separate, root, tiled and exhibit
# windows on a 1280x1024 screen), buffers the display cannot offer are left out with a
# note instead of ending the program, and `exit force` run as the start command ends
# the program with status 0.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# options | geometry of the top-level window | a text the console must show ("" none)
cases=(
  "|0,15 826x826|"
  "-root|15,15 1200x993|"
  "-Tile 2 2 3|640,512 640x512|"
  "-Tile x y z|0,0 1280x1024|"
  "-exhibit|213,85 853x853|"
  "-stereo|0,15 826x826|The display offers no visual with stereo: the view window opens without it."
  "-accum|0,15 826x826|enabling accumulation buffer"
  "-stencil|0,15 826x826|"
  "-stereo -accum -stencil|0,15 826x826|The display offers no visual with stereo: the view window opens without it."
)

for c in "${cases[@]}"; do
  IFS='|' read -r options geometry note <<< "$c"
  name="plexorum ${options:+$options }-start \"exit force\""
  read -r -a words <<< "$options"
  watch_root_windows "$tmp/xev.log" || exit 1
  start_plexorum "$tmp/out.txt" -nopanel "${words[@]}" -start "exit force"
  wait_for_exit 15
  stop_watching
  ok=1
  if [ "$status" != 0 ]; then fail "$name: exit status $status"; ok=0; fi
  if ! grep -q "Exiting Plexorum" "$tmp/out.txt"; then fail "$name: no shutdown message"; ok=0; fi
  got=$(created_geometries "$tmp/xev.log")
  if [ "$got" != "$geometry" ]; then fail "$name: top-level windows created: '${got//$'\n'/; }', expected '$geometry'"; ok=0; fi
  if [ "$(mapped_count "$tmp/xev.log")" != 1 ]; then fail "$name: the window was not mapped once"; ok=0; fi
  if [ -n "$note" ] && ! grep -qF "$note" "$tmp/out.txt"; then fail "$name: no line '$note'"; ok=0; fi
  if [[ "$options" != *-stereo* ]] && grep -q "visual with stereo" "$tmp/out.txt"; then
    fail "$name: a stereo note without -stereo"; ok=0
  fi
  if grep -q "\*\*\*" "$tmp/out.txt"; then fail "$name: an error was reported"; ok=0; fi
  [ $ok = 1 ] && pass || { echo "--- output of $name"; cat "$tmp/out.txt"; }
done
finish
