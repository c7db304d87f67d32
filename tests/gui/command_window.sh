#!/usr/bin/env bash
# A command typed into the command window runs, and its echo and its output appear in
# that window (and not on standard output); the up arrow recalls the line; Escape in
# the view window ends the program properly (status 0, preferences written).
set -u
source "$(dirname "$0")/gui_helpers.bash"

# white_right_edge SHOT X BASELINE: the rightmost column of white text on the console
# row with that baseline, relative to the window's left edge X ("" for none)
white_right_edge() {
  local e
  e=$(convert "$1" -crop 1200x17+$2+$(($3 - 13)) +repage -fill black +opaque white -format "%@" info: 2>/dev/null)
  [[ "$e" =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]] || return 0
  [ "${BASH_REMATCH[1]}" = 0 ] && return 0
  echo $((BASH_REMATCH[1] + BASH_REMATCH[2]))
}

# wait_for_row_edge ROW EDGE SECONDS: screenshots until console row ROW (0 = input row)
# ends where a text of that many columns ends
wait_for_row_edge() {
  local limit=$(($3 * 4)) want=$((9 + 9 * $2 - 1))
  for ((i = 0; i < limit; i++)); do
    screenshot "$tmp/console.png"
    edge=$(white_right_edge "$tmp/console.png" "$cx" $((bottom - 9 - 21 * $1)))
    [ -n "$edge" ] && [ $((edge - want)) -ge -1 ] && [ $((edge - want)) -le 1 ] && return 0
    sleep 0.25
  done
  return 1
}

echo 'tfunc 60 "exit force" 150' > "$tmp/guard.pxs"
start_plexorum_with_command_window "$tmp/out.txt" -start "<guard.pxs"
wait_for_window "Plexorum Command Window" 20
cw=$window
wait_for_window "Plexorum Arena" 20
vw=$window
if [ -z "$cw" ] || [ -z "$vw" ]; then fail "the windows did not open"; cat "$tmp/out.txt"; finish; fi
read -r cx cy ch < <(xwininfo -id "$cw" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                             /Height:/ {h=$NF} END {print x, y, h}')
bottom=$((cy + ch))

xdotool windowfocus "$cw"
xdotool type --delay 10 "echo hello there"
xdotool key Return
# row 2 "Plexorum> echo hello there" (26 columns), row 1 "hello there" (11), row 0 the prompt
if wait_for_row_edge 1 11 20; then pass; else fail "no line 'hello there' in the command window (edge ${edge:-none})"; fi
if wait_for_row_edge 2 26 5; then pass; else fail "the typed line was not echoed in the command window"; fi
if grep -q "hello there" "$tmp/out.txt"; then fail "the output went to standard output too"; else pass; fi

xdotool key Up
if wait_for_row_edge 0 26 10; then pass; else fail "the up arrow did not recall the line"; fi
xdotool key ctrl+u

xdotool windowfocus "$vw"
xdotool key Escape
wait_for_exit 20
[ "$status" = 0 ] && pass || { fail "Escape: exit status $status"; cat "$tmp/out.txt"; }
[ -f "$tmp/.Plexorum/guipref.pxs" ] && pass || fail "Escape did not go through the shutdown (no guipref.pxs)"
finish
