#!/usr/bin/env bash
# As a user would: start Plexorum, type "torus 2 3" and Return into the command window,
# and see the trefoil drawn as a shaded tube in the middle of the view window, where the
# camera puts it.
set -u
source "$(dirname "$0")/gui_helpers.bash"

echo 'tfunc 60 "exit force" 150' > "$tmp/guard.pxs"
start_plexorum_with_command_window "$tmp/out.txt" -start "<guard.pxs"
wait_for_window "Plexorum Command Window" 20
cw=$window
wait_for_window "Plexorum Arena" 20
vw=$window
if [ -z "$cw" ] || [ -z "$vw" ]; then fail "the windows did not open"; cat "$tmp/out.txt"; finish; fi
read -r vx vy vwidth vheight < <(xwininfo -id "$vw" | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')

# distinct_colours SHOT: how many colours the view window's middle square holds
distinct_colours() {
  local side=$((vwidth / 2))
  convert "$1" -crop ${side}x${side}+$((vx + vwidth / 4))+$((vy + vheight / 4)) +repage \
    -format "%k" info: 2>/dev/null
}

screenshot "$tmp/before.png"
before=$(distinct_colours "$tmp/before.png")
[ "$before" = 1 ] && pass || fail "the empty view shows $before colours, not only the background"

xdotool windowfocus --sync "$cw"
xdotool type --delay 20 "torus 2 3"
xdotool key Return
# the tube appears once the command has run and the view redrawn (bounded wait)
after=1
for ((i = 0; i < 80; i++)); do
  sleep 0.25
  screenshot "$tmp/torus.png"
  after=$(distinct_colours "$tmp/torus.png")
  [ "${after:-1}" -gt 50 ] && break
done
# a shaded tube has many shades, not one flat colour
[ "${after:-1}" -gt 50 ] && pass || fail "no shaded knot in the middle of the view ($after colours)"
# the knot sits around the centre of the view: the centre row holds tube pixels
centre_row=$(convert "$tmp/torus.png" -crop ${vwidth}x1+$vx+$((vy + vheight / 2)) +repage -format "%k" info: 2>/dev/null)
[ "${centre_row:-1}" -gt 5 ] && pass || fail "the centre row of the view shows only $centre_row colours"
# and leaves the view's corners to the background
corner=$(pixel "$tmp/torus.png" $((vx + 5)) $((vy + 5)))
background=$(pixel "$tmp/before.png" $((vx + 5)) $((vy + 5)))
[ "$corner" = "$background" ] && pass || fail "the corner changed from $background to $corner"

xdotool windowfocus --sync "$vw"
xdotool key Escape
wait_for_exit 20
[ "$status" = 0 ] && pass || { fail "Escape: exit status $status"; cat "$tmp/out.txt"; }
finish
