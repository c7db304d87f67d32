#!/usr/bin/env bash
# The view window is redrawn exactly when a drawing setting changes. The tube's radius
# follows the frame time (the radius word T), so every frame drawn looks different
# from the one before, and a picture that stays the same shows that no frame was
# drawn. Lines typed into the command window change one setting at a time: a drawing
# setting the picture does not show otherwise (cluster-radius) makes a new frame, the
# same value again makes none, and neither does a parameter that is no drawing
# setting. Then the knot drawer's layers appear under a real window: cylinders,
# mitred cylinders, beads and arrow heads.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/redraw.pxs" <<'PXS'
tfunc 90 "exit force" 150
torus 2 3 300
mode s
surface radfunction T 9 mul sin 0.25 mul 0.6 add
PXS

shot() { import -window "$vw" "$tmp/$1.png" 2>/dev/null; }
# differing pixels between two pictures
differing() { compare -metric AE "$tmp/$1.png" "$tmp/$2.png" null: 2>&1 | sed 's/ .*//'; }
# wait_for_change BASE SECONDS: takes pictures until one differs from BASE; sets changed
wait_for_change() {
  changed=""
  for ((i = 0; i < $2 * 4; i++)); do
    shot now
    if [ "$(differing "$1" now)" != 0 ]; then changed=1; return; fi
    sleep 0.25
  done
}
# two pictures a second apart are the same
stays_still() {
  shot a
  sleep 1
  shot b
  [ "$(differing a b)" = 0 ]
}
typed() {
  xdotool windowfocus "$cw"
  xdotool type --delay 10 "$1"
  xdotool key Return
}

start_plexorum_with_command_window "$tmp/out.txt" -start "<redraw.pxs"
wait_for_window "Plexorum Command Window" 20
cw=$window
wait_for_window "Plexorum Arena" 20
vw=$window
if [ -z "$cw" ] || [ -z "$vw" ]; then fail "the windows did not open"; cat "$tmp/out.txt"; finish; fi
sleep 1.5

if stays_still; then pass; else fail "frames were drawn while nothing changed"; fi
cp "$tmp/b.png" "$tmp/base.png"
typed "cluster-radius = 0.77"
wait_for_change base 5
[ -n "$changed" ] && pass || fail "changing cluster-radius drew no frame"
typed "cluster-radius = 0.77"
sleep 0.5
if stays_still; then pass; else fail "setting cluster-radius to its value again drew frames"; fi
typed "par3 = 5"
sleep 0.5
if stays_still; then pass; else fail "a parameter that is no drawing setting drew frames"; fi
cp "$tmp/b.png" "$tmp/base.png"
typed "ncurve = 4"
wait_for_change base 5
[ -n "$changed" ] && pass || fail "changing ncurve with smooth tubes on drew no frame"

# the layers under a real window: each draws a new picture
for layer in "mode c" "mode V" "mode b" "mode sA" "mode sbc"; do
  sleep 0.5
  shot base
  typed "$layer"
  wait_for_change base 5
  [ -n "$changed" ] && pass || fail "'$layer' drew nothing new"
done

typed "exit force"
wait_for_exit 20
if [ "$status" = 0 ]; then pass; else fail "exit status $status"; fi
if grep -q "\*\*\*" "$tmp/out.txt"; then fail "an error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
