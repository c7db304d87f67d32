#!/usr/bin/env bash
# Lights, GL options and fog in a real view window, driven as a user types on standard
# input (-stdin): the printed light records and their errors, `glop` and `fog` with
# their messages, and `reset` bringing back the default light, smooth filled polygons
# and fog off. On screen: switching light 0 off darkens the lit trefoil, line mode
# leaves only its edges until `reset', near red fog turns the tube red, and `reset'
# clears it; the showcase row of solids draws.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
mkfifo "$tmp/in"
# start_plexorum's background run reads no standard input: this one reads the fifo
start_plexorum_reading "$tmp/in" "$tmp/out.txt" -stdin -nomonitor -nopanel
# the program's shell opens the fifo once a writer has it open
exec 3> "$tmp/in"
send() { printf '%s\n' "$@" >&3; }

# the view: 826 pixels square at (0, 15) on this screen
view() { convert "$1" -crop 826x826+0+15 +repage "$2" 2>/dev/null; }
# pixels of the view that are not the background grey
drawn_pixels() { view "$1" "$tmp/v.png" && convert "$tmp/v.png" -fill black -opaque '#444444' -fill white +opaque black -format "%[fx:round(mean*w*h)]" info:-; }
brightest() { view "$1" "$tmp/v.png" && convert "$tmp/v.png" -colorspace Gray -format "%[fx:round(255*maxima)]" info:-; }
red_pixels() { view "$1" "$tmp/v.png" && convert "$tmp/v.png" -fill white -opaque '#FF0000' -fill black +opaque white -format "%[fx:round(mean*w*h)]" info:-; }
# settle_shot FILE: a screenshot once two in a row agree (the frame has been drawn)
settle_shot() {
  local previous=""
  for ((i = 0; i < 40; i++)); do
    sleep 0.25
    screenshot "$1"
    local now
    now=$(md5sum < "$1")
    [ "$now" = "$previous" ] && return 0
    previous=$now
  done
  return 1
}

wait_for_window "Plexorum Arena" 20
[ -n "$window" ] && pass || { fail "no view window"; cat "$tmp/out.txt"; }

send "echo BEGIN" "light" "light define 8" "light position 1 2 3" "light" "light position 1 2 3 0" \
  "light colour 0.8 0.2 0.2 1" "light brighten 0.5" "light" "light on 2" "light info" "light off 5" \
  "light bind 1 2 3" "light attenuation" "light model bogus" "light model local" "verbose = 2" \
  "light define 2" "light" "reset" "light info" \
  "glop x" "glop polygonmode l" "glop shademodel flat" "glop reset" \
  "fog" "fog mode e" "fog mode bogus" "fog range 1 2" "fog density 0.5" "fog colour 1 0 0 1" "fog on" "fog" \
  "fog nosuch" "reset" "fog" "echo END"

expected='light define 0 % currently on
light ambient 0.00 0.00 0.00 1.00  % R G B A
light colour 1.00 1.00 1.00 1.00  % R G B A
light specular 1.00 1.00 1.00 1.00  % R G B A
light position 0.00 0.00 1.00 0.00  % x y z w
 *** Out of range error for parameter.
light define 0 % currently on
light ambient 0.00 0.00 0.00 1.00  % R G B A
light colour 1.00 1.00 1.00 1.00  % R G B A
light specular 1.00 1.00 1.00 1.00  % R G B A
light position 1.00 2.00 3.00 1.00  % x y z w
light define 0 % currently on
light ambient 0.00 0.00 0.00 1.00  % R G B A
light colour 1.00 0.70 0.70 1.00  % R G B A
light specular 1.00 1.00 1.00 1.00  % R G B A
light position 1.00 2.00 3.00 0.00  % x y z w
light off all
light define 0 % currently on
light ambient 0.00 0.00 0.00 1.00  % R G B A
light colour 1.00 0.70 0.70 1.00  % R G B A
light specular 1.00 1.00 1.00 1.00  % R G B A
light position 1.00 2.00 3.00 0.00  % x y z w
light on 0
light define 2 % currently on
light ambient 0.00 0.00 0.00 1.00  % R G B A
light colour 1.00 1.00 1.00 1.00  % R G B A
light specular 1.00 1.00 1.00 1.00  % R G B A
light position 0.00 0.00 1.00 0.00  % x y z w
light on 2
 *** wrong number (3) of parameters
 *** Not implemented yet.
Unknown option: `bogus'"'"' (choose from: local infinite twosided onesided)
Lighting model set to local viewer.
defining light 2
light define 2 % currently on
light ambient 0.00 0.00 0.00 1.00  % R G B A
light colour 1.00 1.00 1.00 1.00  % R G B A
light specular 1.00 1.00 1.00 1.00  % R G B A
light position 0.00 0.00 1.00 0.00  % x y z w
light off all
light define 0 % currently on
light ambient 0.00 0.00 0.00 1.00  % R G B A
light colour 1.00 1.00 1.00 1.00  % R G B A
light specular 1.00 1.00 1.00 1.00  % R G B A
light position 0.00 0.00 1.00 0.00  % x y z w
light on 0
 *** Unknown option, choose from: polygonmode  shademodel  backface
silhouette  tess  reset
density = 0.200000, start = 7.000000, end = 10.000000
colour = (0.266667, 0.266667, 0.266667, 1.000000), mode = linear
fog is currently disabled
 *** unknown option `bogus'"'"', choose from (linear, exp, exp2)
density = 0.500000, start = 1.000000, end = 2.000000
colour = (1.000000, 0.000000, 0.000000, 1.000000), mode = exp
fog is currently enabled
 *** unknown option `nosuch'"'"'
density = 0.500000, start = 1.000000, end = 2.000000
colour = (1.000000, 0.000000, 0.000000, 1.000000), mode = exp
fog is currently disabled'

for ((i = 0; i < 100; i++)); do grep -q "^END" "$tmp/out.txt" && break; sleep 0.1; done
got=$(sed -e 's/^\(Plexorum> \)*//' "$tmp/out.txt" | sed -n '/^BEGIN$/,/^END$/p' | sed '1d;$d')
expect_text "$got" "$expected" "the light, glop and fog commands printed something else"

# the lit trefoil
send "load trefoil.k" "profile draw 1"
settle_shot "$tmp/lit.png" || fail "the lit frame did not settle"
lit=$(brightest "$tmp/lit.png")
filled=$(drawn_pixels "$tmp/lit.png")
[ "${filled:-0}" -gt 20000 ] && pass || fail "the trefoil covers only ${filled:-no} pixels"
send "light off 0" "profile draw 1"
settle_shot "$tmp/dark.png"
dark=$(brightest "$tmp/dark.png")
[ "${dark:-255}" -lt $((${lit:-0} * 2 / 3)) ] && pass || fail "light 0 off: brightest ${dark:-none}, lit ${lit:-none}"
send "light on 0" "glop polygonmode l" "profile draw 1"
settle_shot "$tmp/lines.png"
lines=$(drawn_pixels "$tmp/lines.png")
[ "${lines:-0}" -gt 0 ] && [ "${lines:-0}" -lt $((filled * 3 / 4)) ] && pass ||
  fail "line mode: ${lines:-no} drawn pixels against ${filled} filled"
# `reset' fills the polygons again
send "reset" "load trefoil.k" "profile draw 1"
settle_shot "$tmp/refilled.png"
refilled=$(drawn_pixels "$tmp/refilled.png")
[ "${refilled:-0}" -gt $((filled * 3 / 4)) ] && pass || fail "after reset the lines stay: ${refilled:-no} drawn pixels"
send "fog colour 1 0 0 1" "fog mode linear" "fog range 0 1" "fog on" "profile draw 1"
settle_shot "$tmp/fog.png"
red=$(red_pixels "$tmp/fog.png")
[ "${red:-0}" -gt $((filled / 2)) ] && pass || fail "near red fog: ${red:-no} red pixels of ${filled}"
send "reset" "load trefoil.k" "profile draw 1"
settle_shot "$tmp/reset.png"
red=$(red_pixels "$tmp/reset.png")
after=$(drawn_pixels "$tmp/reset.png")
[ "${red:-1}" = 0 ] && pass || fail "after reset ${red:-?} red pixels remain"
[ "${after:-0}" -gt $((filled * 3 / 4)) ] && pass || fail "after reset the tube covers ${after:-no} pixels"
# the showcase row of solids, outlined and lit
send "mode t" "profile draw 1"
settle_shot "$tmp/solids.png"
solids=$(drawn_pixels "$tmp/solids.png")
[ "${solids:-0}" -gt 2000 ] && pass || fail "the solids row drew ${solids:-no} pixels"

send "exit force"
exec 3>&-
wait_for_exit 20
if [ "$status" = 0 ]; then pass; else fail "exit status $status"; fi
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
