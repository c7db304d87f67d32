#!/usr/bin/env bash
# In the running program timed commands make crank moves with a frame drawn after each
# one, then morph the knot into the shape of a one-component file in six frames; a timed
# `exit force` ends the run. The view shows the morphed knot, resampled to the 60 beads
# of the circle it started from.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
cat > "$tmp/run.pxs" <<'PXS'
tfunc 60 "exit force" 150
unknot 60
tfunc 0.5 "<moves.pxs"
PXS
cat > "$tmp/moves.pxs" <<'PXS'
seed 3
mangle 20 30 1
echo mangled
param nbeads
deform to trefoil.k 5
param nbeads
param ncomps
echo deformed
tfunc 2 "exit force"
PXS

start_plexorum "$tmp/out.txt" -start "<run.pxs"
wait_for_window "Plexorum Arena" 20
vw=$window
if [ -z "$vw" ]; then fail "the view window did not open"; cat "$tmp/out.txt"; finish; fi
for ((i = 0; i < 200; i++)); do
  grep -q "^deformed$" "$tmp/out.txt" && break
  sleep 0.1
done
sleep 0.5
read -r vx vy vwidth vheight < <(xwininfo -id "$vw" | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
screenshot "$tmp/morphed.png"
wait_for_exit 30
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi

grep -q "^mangled$" "$tmp/out.txt" && pass || fail "the crank moves did not end"
counts=$(sed -n '/^mangled$/,/^deformed$/p' "$tmp/out.txt" | grep -E "^n(beads|comps) = " | tr '\n' ' ')
[ "$counts" = "nbeads = 60 nbeads = 60 ncomps = 1 " ] && pass || fail "the counts were: $counts"
grep -q "^deformed$" "$tmp/out.txt" && pass || fail "the deformation did not end"
if grep -q "\*\*\*" "$tmp/out.txt"; then fail "an error was reported"; cat "$tmp/out.txt"; else pass; fi
side=$((vwidth / 2))
colours=$(convert "$tmp/morphed.png" -crop ${side}x${side}+$((vx + vwidth / 4))+$((vy + vheight / 4)) +repage \
    -format "%k" info: 2>/dev/null)
[ "${colours:-1}" -gt 50 ] && pass || fail "no shaded knot in the middle of the view ($colours colours)"
finish
