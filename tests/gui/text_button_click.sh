#!/usr/bin/env bash
# A text button in the view window, as a user works it: a click on it runs its command;
# a drag that starts on it moves no view (the view matrix stays as it was), while the
# same drag beside it turns the view.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/start.pxs" <<'PXS'
tfunc 40 "exit force" 150
unknot 30
txt on
txt 100 100 PRESSME "echo button ran"
tfunc 0.2 "<poll.pxs" 60 repeat
PXS
put_poll ""
start_plexorum "$tmp/out.txt" -nopanel -start "<start.pxs"
wait_for_window "Plexorum Arena" 20
vw=$window
[ -n "$vw" ] && pass || { fail "no view window"; finish; }
read -r W H < <(xwininfo -id "$vw" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
sleep 1
# the label's box: 100 pixels from the left, 100 up from the bottom edge
bx=110 by=$((H - 100 - 5))

xdotool mousemove --window "$vw" $bx $by click 1
for ((i = 0; i < 40; i++)); do grep -q "^button ran$" "$tmp/out.txt" && break; sleep 0.25; done
grep -q "^button ran$" "$tmp/out.txt" && pass || fail "the click on the button ran nothing"

drag() {
  xdotool mousemove --window "$vw" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  for ((k = 1; k <= 10; k++)); do xdotool mousemove --window "$vw" $(($1 + 20 * k)) "$2"; sleep 0.02; done
  xdotool mouseup 1
  sleep 0.3
}
matrix() {
  put_poll "viewmatrix"
  sleep 0.8
  put_poll ""
  grep "^viewmatrix " "$tmp/out.txt" | tail -1
}
before=$(matrix)
drag $bx $by
after_button=$(matrix)
[ -n "$before" ] && [ "$before" = "$after_button" ] && pass || fail "a drag from the button turned the view: $before / $after_button"
drag $((W / 2)) $((H / 2))
after_view=$(matrix)
[ "$after_view" != "$after_button" ] && pass || fail "a drag beside the button did not turn the view"

exit_polled
finish
