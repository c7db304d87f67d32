#!/usr/bin/env bash
# The view window's keys and mouse reach Lua functions once keyboardPX and mousePX say
# so, as a user's script would set them up: a key press and release each call
# __keyboardFunc (true, then false), which consumes the key; a click calls __mouseFunc
# with y counted from the bottom of the window and the button's state.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/events.lua" <<'LUA'
function __keyboardFunc(x, y, key, down)
  echoPX("key " .. key .. " " .. tostring(down))
  return true
end
function __mouseFunc(x, y, button, up)
  echoPX("mouse " .. button .. " " .. tostring(up) .. " from bottom " .. tostring(y > 400))
  return true
end
keyboardPX("keyboard")
mousePX("mouse")
echoPX("events ready")
LUA
printf 'tfunc 8 "exit force" 150\nlua run events\n' > "$tmp/start.pxs"
start_plexorum "$tmp/out.txt" -start "<start.pxs"
wait_for_window "Plexorum Arena" 20
vw=$window
[ -n "$vw" ] && pass || { fail "no view window"; finish; }
for ((i = 0; i < 40; i++)); do grep -q "events ready" "$tmp/out.txt" && break; sleep 0.25; done
grep -q "events ready" "$tmp/out.txt" && pass || fail "the script did not run"

xdotool windowfocus --sync "$vw"
xdotool key q
# near the top of the window: y from the bottom is large
xdotool mousemove --window "$vw" 400 50
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
for ((i = 0; i < 40; i++)); do grep -q "mouse 0 true" "$tmp/out.txt" && break; sleep 0.25; done
grep -q "^key q true$" "$tmp/out.txt" && pass || fail "no key press reached Lua"
grep -q "^key q false$" "$tmp/out.txt" && pass || fail "no key release reached Lua"
grep -q "^mouse 0 false from bottom true$" "$tmp/out.txt" && pass || fail "no button press reached Lua"
grep -q "^mouse 0 true from bottom true$" "$tmp/out.txt" && pass || fail "no button release reached Lua"

# the timed `exit force' ends the run
wait_for_exit 30
[ "$status" = 0 ] && pass || { fail "exit status $status"; cat "$tmp/out.txt"; }
finish
