#!/usr/bin/env bash
# The view window and the command window open where the screen size puts them, on
# screens without a layout script of their own (1366x768 and 1600x1200, each under its
# own virtual X server), as separate windows and as sub-windows of the root window; the
# command window shows the prompt with its cursor.
set -u

# The runner's server has the wrong size: run once per screen size, each on a server of
# its own started the runner's way.
if [ -z "${PX_SCREEN_SIZE:-}" ]; then
  rc=0
  for size in 1366x768 1600x1200; do
    PX_SCREEN_SIZE=$size PLEXORUM_GUI_SCREEN=${size}x24 bash "$(dirname "$0")/run_under_xvfb.sh" "$0" "$@" || rc=1
  done
  exit $rc
fi

source "$(dirname "$0")/gui_helpers.bash"

# geometry WINDOW: "X,Y WIDTHxHEIGHT" of the window on the screen
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y " " w "x" h}'
}

# size | options | view window | command window (screen positions)
cases=(
  "1366x768||4,44 619x619|633,600 648x126"
  "1600x1200||0,15 827x827|0,965 1271x126"
  "1600x1200|-root|15,15 790x790|15,805 1200x210"
)

for c in "${cases[@]}"; do
  IFS='|' read -r size options view command <<< "$c"
  [ "$size" = "$PX_SCREEN_SIZE" ] || continue
  read -r -a words <<< "$options"
  label="$size${options:+ $options}"
  echo 'tfunc 60 "exit force" 150' > "$tmp/guard.pxs"
  start_plexorum_with_command_window "$tmp/out.txt" -nopanel "${words[@]}" -start "<guard.pxs"
  if [ -z "$options" ]; then
    wait_for_window "Plexorum Command Window" 20
    cw=$window
    wait_for_window "Plexorum Arena" 20
    vw=$window
    windows=("$vw" "$cw")
  else
    # sub-windows have no names: the children of the window "Plexorum"
    wait_for_sub_windows
  fi
  if [ "${#windows[@]}" != 2 ] || [ -z "${windows[0]}" ] || [ -z "${windows[1]}" ]; then
    fail "$label: the windows did not open"; cat "$tmp/out.txt"
    kill -9 "$pid" 2>/dev/null; pid=""
    continue
  fi
  # the root window's reshape places its sub-windows once the main loop runs
  expected=$(printf '%s\n%s\n' "$view" "$command" | sort)
  for ((i = 0; i < 50; i++)); do
    got=$(for w in "${windows[@]}"; do geometry "$w"; done | sort)
    [ "$got" = "$expected" ] && break
    sleep 0.1
  done
  [ "$got" = "$expected" ] && pass || fail "$label: windows at '${got//$'\n'/; }', expected '${expected//$'\n'/; }'"
  cw=${windows[1]}
  for w in "${windows[@]}"; do [ "$(geometry "$w")" = "$command" ] && cw=$w; done

  # the prompt on the newest row, the red block cursor one column after it
  read -r x y <<< "$(echo "${command%% *}" | tr ',' ' ')"
  h=${command##*x}
  baseline=$((y + h - 9))
  screenshot "$tmp/prompt-$PX_SCREEN_SIZE.png"
  extent=$(convert "$tmp/prompt-$PX_SCREEN_SIZE.png" -crop 400x17+$x+$((baseline - 13)) +repage \
           -fill black +opaque white -format "%@" info: 2>/dev/null)
  # "Plexorum>" in the 9-by-15 font, from x 9 (the blank after it is not seen)
  case "$extent" in
    7[0-9]x*+1[0-1]+*) pass ;;
    *) fail "$label: no prompt on the input row (white text at $extent)" ;;
  esac
  cursor=$(pixel "$tmp/prompt-$PX_SCREEN_SIZE.png" $((x + 11 * 9 + 4)) $((baseline - 5)))
  [ "$cursor" = FF0000 ] && pass || fail "$label: no red cursor after the prompt ($cursor)"

  xdotool windowfocus "$cw" 2>/dev/null
  xdotool type --delay 10 "exit force"
  xdotool key Return
  wait_for_exit 20
  [ "$status" = 0 ] && pass || { fail "$label: exit status $status"; cat "$tmp/out.txt"; }
done
finish
