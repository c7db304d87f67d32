#!/usr/bin/env bash
# With graphics the axis rotations turn the view: about the model's axes (x, y, z) and
# the screen's (i, j, k), by Euler angles, towards a direction, in other angle units;
# viewmatrix prints each result and restores it, and rotate fix bakes it into the beads.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/rotate.pxs" <<'PXS'
echo model x 30
rotate x 30
viewmatrix
echo screen i 30
rotate home
rotate i 30
viewmatrix
echo y 90 then model x 30
rotate home
rotate y 90
rotate x 30
viewmatrix
echo y 90 then screen i 30
rotate home
rotate y 90
rotate i 30
viewmatrix
echo euler 30 0 90
rotate 30 0 90
viewmatrix
rotate euler
echo dir 0 1 0
rotate dir 0 1 0
viewmatrix
echo dir 0 -1 0
rotate dir 0 -1 0
viewmatrix
echo radians
rotate home
rotate inunits 1r
rotate z 1
viewmatrix
rotate inunits 1d
echo fix
unknot 4 1
rotate home
rotate z 90
rotate fix
bead 0
viewmatrix
exit force
PXS

start_plexorum "$tmp/out.txt" -start "<rotate.pxs"
wait_for_exit 30
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi

# the printed lines of each step, without prompts
got=$(sed -e 's/^\(Plexorum> \)*//' "$tmp/out.txt" |
      grep -E '^(model|screen|y 90|euler|dir|radians|fix|viewmatrix |rotate |-?[0-9.]+ -?[0-9.]+ -?[0-9.]+$)')
expected="model x 30
viewmatrix 1.000000 0.000000 0.000000 0.000000 0.866025 -0.500000
screen i 30
viewmatrix 1.000000 0.000000 0.000000 0.000000 0.866025 -0.500000
y 90 then model x 30
viewmatrix 0.000000 0.500000 0.866025 0.000000 0.866025 -0.500000
y 90 then screen i 30
viewmatrix 0.000000 0.000000 1.000000 0.500000 0.866025 0.000000
euler 30 0 90
viewmatrix 0.866025 0.000000 0.500000 0.500000 0.000000 -0.866025
30.000000 0.000000 90.000000
dir 0 1 0
viewmatrix 1.000000 0.000000 0.000000 0.000000 0.000000 -1.000000
dir 0 -1 0
viewmatrix 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000
radians
viewmatrix 0.540302 -0.841471 0.000000 0.841471 0.540302 0.000000
fix
0.000000 1.000000 0.000000
viewmatrix 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000"
if [ "$got" = "$expected" ]; then
  pass
else
  fail "the view rotations printed other matrices"
  diff -u <(echo "$expected") <(echo "$got")
  echo "--- output"; cat "$tmp/out.txt"
fi
if grep -q "\*\*\*" "$tmp/out.txt"; then fail "an error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
