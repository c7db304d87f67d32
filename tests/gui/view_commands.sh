#!/usr/bin/env bash
# The view commands in a real view window: lookat and its usage, the orthographic
# extents, projecting to the window and back, eye, the blinkers' refusals and the
# list's bound, and the flight's start and stop.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/view.pxs" <<'PXS'
echo lookat
lookat 1 2
lookat 0 0 5 0 0 0 0 1 0
vpproject 0 0 0
vpunproject 413 413 0.82963
lookat 0 0 5 0 0 0 0 0 1
echo ortho
verbose = 2
ortho 5
ortho 3 2 10
verbose = 1
persp 60 1 28
eye
echo blink
blink a.k
blink a.k 'b
blink number 5
blink number 10
blink 0
blink add x.k
blink add y.k
blink add z.k
blink add w.k
blink add v.k
blink add u.k
blink add t.k
blink add s.k
blink add r.k
blink add q.k
blink add p.k
blink on
blink off
blink init
blink on
echo fly
unknot 4 1
fly follow 7
fly follow -1
fly warp
fly
fly follow 0
fly 0
fly 5
fly follow -1
exit force
PXS

start_plexorum "$tmp/out.txt" -nopanel -start "<view.pxs"
wait_for_exit 30
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi
got=$(sed -e 's/^\(Plexorum> \)*//' -e '/^$/d' -e '/Exiting Plexorum/d' "$tmp/out.txt")
expected=$(cat <<'EXPECTED'
lookat
Usage:
  lookat EYE_x EYE_y EYE_z CEN_X CEN_Y CEN_Z UP_X UP_Y UP_Z
  EYE is the position of the camera,
  CEN is the point the camera is centred on,
  UP is the direction of the up vector (can't be parallel
  to the vector EYE - CEN)
413.000000 413.000000 0.829630
0.000000 0.000000 -0.000027
 *** up vector can't be parallel to viewing direction
ortho
setting to orthographic projection
clipping planes x = (-5.000000, 5.000000), y = (-5.000000, 5.000000), z = (-22.000000, 22.000000)
setting to orthographic projection
clipping planes x = (-3.000000, 3.000000), y = (-2.000000, 2.000000), z = (-10.000000, 10.000000)
Usage:
  eye at XE YE ZE lookat XL YL ZL up XU YU ZU
  eye at XE YE ZE lookat XL YL ZL up x|y|z|X|Y|Z  (uppercase for negative axis)
  replace XE YE ZY XL YL ZL XU YU ZU with numbers,
  whereas x y z X Y Z are literals
  more options are available
current setting:
  eye at 0.0 0.0 8.0 lookat 0.0 0.0 0.0 up 0.0 1.0 0.0
blink
 *** improper usage of this command
 *** improper usage of this command
 *** absurd value of 5 requested for the number of blinkers
maximum number of blinkers is 10
 *** hilarious but invalid value of 0.000000 requested for blinking interval
 *** you're blinking quite enough things already, ignoring you...
     (consider using `blink number MAX', replacing MAX with the number of things you want to blink)
2 timer events with priority less than 100 cancelled
 *** not enough blinkers to blink
fly
Flying following component #0
 *** Nothing installed as warping link.
Flying following component #0
 *** invalid flight period 0.000000, must be positive
EXPECTED
)
if [ "$got" = "$expected" ]; then pass; else fail "output differs"; diff <(echo "$expected") <(echo "$got"); fi

# blinking two files: the first, then the second, which is the stop; the stop ends the
# repeating blink event too, so only the test's own events stay pending
cat > "$tmp/blink.pxs" <<'PXS'
unknot 4 1
save a.k
unknot 6 1
save b.k
unknot 8 1
blink a.k b.k '0.2
blink stop 2
tfunc 0.1 "echo \cnb" 200
tfunc 1.5 "echo \cnb" 200
tfunc 1.6 "tfunc" 200
tfunc 1.7 "exit force" 200
PXS
start_plexorum "$tmp/out.txt" -start "<blink.pxs"
wait_for_exit 30
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi
got=$(sed -e 's/^\(Plexorum> \)*//' "$tmp/out.txt" | grep -E "^([0-9]+|[0-9]+ pending tfuncs?|\`.*)$" |
      sed -E 's/ in [-0-9.]+s.*//')
expected="8
6
2 pending tfuncs
\`tfunc'
\`exit force'"
if [ "$got" = "$expected" ]; then pass; else fail "blinking"; echo "$got"; cat "$tmp/out.txt"; fi
finish
