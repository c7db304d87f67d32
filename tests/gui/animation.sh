#!/usr/bin/env bash
# `animate' in a real view window: a parameter swept over steps, linearly and
# geometrically, with the refusals; the time limit; key frames flown with a fixed
# time step and a frame command.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/anim.pxs" <<'PXS'
unknot 20
verbose = 3
anim cyl-rad 0.1 1 5
param cyl-rad
anim cyl-rad -1 -8 4 log
anim cyl-rad 1 -2 3 log
anim cyl-rad 1 2 3 cubic
anim cyl-rad 1 2 1
anim cyl-rad 1 2 -1.5
anim cyl-rad 1 2 x
anim cyl-rad 1 2
verbose = 1
anim Tmax 1
anim twist 0 90 2.0
anim Tmax 60
anim tween 0 1 1
anim keyframe 200
anim keyframe 0
vscale = 0.7
anim keyframe 1
anim tween 0 2 1
anim tincr 0/3
anim tincr 1/4
anim command "param vscale"
anim tween 0 1 1
anim command
exit force
PXS

start_plexorum "$tmp/out.txt" -start "<anim.pxs"
wait_for_exit 60
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi
# at verbose 3 every command line also prints its running time ("T = ...")
got=$(sed -e 's/^\(Plexorum> \)*//' -e '/^$/d' -e '/Exiting Plexorum/d' -e '/^T = [0-9.]*$/d' "$tmp/out.txt")
expected=$(cat <<'EXPECTED'
Animating cyl-rad linearly from 0.1 to 1 in 5 steps.
Step #1 (0.00):  cyl-rad = 0.100000
Step #2 (0.25):  cyl-rad = 0.325000
Step #3 (0.50):  cyl-rad = 0.550000
Step #4 (0.75):  cyl-rad = 0.775000
Step #5 (1.00):  cyl-rad = 1.000000
cyl-rad = 1.000000
Animating cyl-rad logarithmically from -1 to -8 in 4 steps.
Step #1 (0.00):  cyl-rad = -1.000000
Step #2 (0.33):  cyl-rad = -2.000000
Step #3 (0.67):  cyl-rad = -4.000000
Step #4 (1.00):  cyl-rad = -8.000000
start and stop should be same sign for log.
 *** Unknown option, choose from: log linear
 *** Number of steps should be greater than 1.
 *** Number of seconds should be positive.
 *** Bad data type for parameter.
 *** Too few parameters.
Current Tmax is 1.0 seconds.
 *** Maximum time for animation exceeded (use `anim Tmax <<max time>>' to increase).
Current Tmax is 60.0 seconds.
 *** no key frames set
 *** value outside permitted range
space for up to 108 key frames allocated
 *** key frame #2 not set
 *** bad value for tincr
tincr set to 0.250 seconds
will execute `param vscale' each animation frame
vscale = 0.350000
vscale = 0.437500
vscale = 0.525000
vscale = 0.612500
vscale = 0.700000
will execute `param vscale' each animation frame
EXPECTED
)
if [ "$got" != "$expected" ]; then
  fail "the animation output differs"
  diff <(echo "$expected") <(echo "$got")
else
  pass
fi
finish
