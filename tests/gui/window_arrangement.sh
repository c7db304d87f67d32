#!/usr/bin/env bash
# Mouse navigation and the window arrangement commands in real windows: the commands
# that only print (-stdin), the layout scripts that `winfo` writes from the main loop,
# a right and a middle drag in the view window, and the root window on a low screen.
set -u

# The root window on a low screen runs on a server of that size of its own.
if [ -z "${PX_SCREEN_SIZE:-}" ]; then
  rc=0
  for size in 1280x1024 1366x768 1920x1080; do
    PX_SCREEN_SIZE=$size PLEXORUM_GUI_SCREEN=${size}x24 bash "$(dirname "$0")/run_under_xvfb.sh" "$0" "$@" || rc=1
  done
  exit $rc
fi

source "$(dirname "$0")/gui_helpers.bash"

# expect_line FILE LINE WHAT
expect_line() {
  if grep -qxF -- "$2" "$1"; then pass; else fail "$3: no line '$2' in"; cat "$1"; fi
}

geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

if [ "$PX_SCREEN_SIZE" = 1366x768 ]; then
  # the command sub-window lies below the view, inside the screen
  echo 'tfunc 60 "exit force" 150' > "$tmp/guard.pxs"
  start_plexorum_with_command_window "$tmp/out.txt" -nopanel -root -start "<guard.pxs"
  wait_for_sub_windows
  if [ "${#windows[@]}" != 2 ]; then
    fail "-root: the sub-windows did not open"; cat "$tmp/out.txt"
  else
    sleep 1
    read -r ax ay aw ah <<< "$(geometry "${windows[0]}")"
    read -r bx by bw bh <<< "$(geometry "${windows[1]}")"
    # the view is the square one at the top
    if [ "$ay" -gt "$by" ]; then read -r ax ay aw ah bx by bw bh <<< "$bx $by $bw $bh $ax $ay $aw $ah"; fi
    [ "$aw" = "$ah" ] && pass || fail "-root: the view is ${aw}x$ah"
    [ "$by" -ge $((ay + ah)) ] && pass || fail "-root: the command window at y $by covers the view (to $((ay + ah)))"
    [ "$bh" -ge 2 ] && [ $((by + bh)) -le 768 ] && [ "$by" -ge 0 ] && pass ||
      fail "-root: the command window $bx $by ${bw}x$bh leaves the screen"
  fi
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
  finish
fi

if [ "$PX_SCREEN_SIZE" = 1920x1080 ]; then
  # the layout script of this size, read after start-up, keeps the openers' geometry
  printf '%s\n' 'tfunc 60 "exit force" 150' 'tfunc 2 "winfo lay"' 'tfunc 2.5 "exit force"' > "$tmp/lay.pxs"
  start_plexorum_with_command_window "$tmp/out.txt" -start "<lay.pxs"
  wait_for_exit 30
  [ "$status" = 0 ] && pass || fail "the 1920x1080 run ended with $status"
  for line in "resize command 1271 126 0 845" "resize view 827 827 0 15"; do
    expect_line "$tmp/lay.pxs" "$line" "1920x1080 layout"
  done
  grep -qxF "resize command 1271 126 0 845" "$src/home/1920x1080.pxs" && pass || fail "home/1920x1080.pxs differs"
  finish
fi

# (1) commands that only print
printf '%s\n' "trackmouse" "resize 16:9 500" "resize 21:1 100" "resize Panel 300" "idle -cpi off" \
  "window pop" "wlayout x" "screen" "trackmouse off" "reset" "trackmouse" "idle -cpi" "exit force" > "$tmp/in.txt"
start_plexorum_reading "$tmp/in.txt" "$tmp/out.txt" -stdin -nomonitor
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "the printing run ended with $status"
tr -d '\r' < "$tmp/out.txt" | sed 's/^\(Plexorum> \)*//' > "$tmp/lines.txt"
for line in "trackmouse is on" "rotate is on" "translate is on" "scale is on" \
    "resize view window to 896x504 (16:9 aspect ratio)" " *** uncomfortable with an aspect ratio of 21:1" \
    "*** no window with name \`Panel'" "choose from: all arena command cpanel monitor panel view" \
    "draw control panel idle set to off" " *** nothing to pop" "trackmouse is off" \
    " *** Unknown option, choose from: standard right left fullscreen compact" \
    "0: 1280 x 1024 (5:4, 1.25) at 0, 0"; do
  expect_line "$tmp/lines.txt" "$line" "printing run"
done
# `reset` switches the navigation back on: the second report of the switch is on
[ "$(grep -c '^trackmouse is on$' "$tmp/lines.txt")" = 2 ] && pass || fail "reset left trackmouse off"
# and the control panel's idle redraw on
expect_line "$tmp/lines.txt" "draw control panel idle set to on" "reset"

# (2) the layout scripts winfo writes from the main loop
cat > "$tmp/lay.pxs" <<'PXS'
tfunc 60 "exit force" 150
tfunc 1.5 "winfo lay"
tfunc 2 "resize view 600 400 10"
tfunc 3 "winfo lay2"
tfunc 3.5 "exit force"
PXS
start_plexorum_with_command_window "$tmp/out.txt" -start "<lay.pxs"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "the layout run ended with $status"
if [ -f "$tmp/lay.pxs" ] && [ -f "$tmp/lay2.pxs" ]; then
  expect_line "$tmp/lay.pxs" "resize command 1271 126 0 789" "winfo lay"
  expect_line "$tmp/lay.pxs" "resize view 826 826 0 15" "winfo lay"
  [ "$(tail -1 "$tmp/lay2.pxs")" = "resize view 600 400 10 10" ] && pass ||
    fail "after resize view 600 400 10 the layout ends '$(tail -1 "$tmp/lay2.pxs")'"
else
  fail "winfo wrote no layout scripts"; cat "$tmp/out.txt"
fi

# (3) a right drag of 300 pixels doubles vscale, trx and try; a middle drag of 100
# right and 50 up adds 1 and 0.5
cat > "$tmp/drag.pxs" <<'PXS'
tfunc 60 "exit force" 150
trx = 0.5
try = -0.25
tfunc 6 "param vscale;param trx;param try;exit force"
PXS
start_plexorum "$tmp/out.txt" -start "<drag.pxs"
wait_for_window "Plexorum Arena" 20
vw=$window
if [ -z "$vw" ]; then
  fail "no view window"; cat "$tmp/out.txt"
else
  sleep 1
  xdotool mousemove --window "$vw" 200 400
  xdotool mousedown 3
  for ((k = 1; k <= 10; k++)); do xdotool mousemove --window "$vw" $((200 + 30 * k)) 400; sleep 0.02; done
  xdotool mouseup 3
  xdotool mousemove --window "$vw" 300 300
  xdotool mousedown 2
  for ((k = 1; k <= 10; k++)); do xdotool mousemove --window "$vw" $((300 + 10 * k)) $((300 - 5 * k)); sleep 0.02; done
  xdotool mouseup 2
  wait_for_exit 20
  [ "$status" = 0 ] && pass || fail "the drag run ended with $status"
  tr -d '\r' < "$tmp/out.txt" | sed 's/^\(Plexorum> \)*//' > "$tmp/lines.txt"
  for line in "vscale = 0.700000" "trx = 2.000000" "try = 0.000000"; do
    expect_line "$tmp/lines.txt" "$line" "the drags"
  done
fi
finish
