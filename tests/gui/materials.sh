#!/usr/bin/env bash
# Materials and pixel state in a real view window: `matrgb`, `mathsv`, `alpha` and
# `material` change the material records that `smat` prints (each clamped, each error
# leaving the record as it was), `blend` sets factors or refuses them, `zfunc` refuses
# unknown words, `reset` gives the materials their reset colours, and the trefoil's
# smooth tube (drawn in the smooth-tube material) is lit: its pixels show the blue of
# that material, which an unlit tube (ambient light only) never reaches.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
cat > "$tmp/materials.pxs" <<'PXS'
tfunc 40 {exit force} 150
echo BEGIN
verbose = 2
smat c
matrgb cyl 1
smat c
matrgb b 0.5 0.25 0.125 s
matrgb b 2 -1 0.5
smat b
matrgb b 1 1 1 q
matrgb b
matrgb x 1 0 0
mathsv s 120
smat s
alpha s 1.5
alpha s 0.5
smat s
material b
material
blend sa msa
blend sa msa
blend sc one
blend sa msa
blend foo one
blend one dc
blend one
blend off
zfunc
zfunc gequal
zfunc bogus
zfunc
lmcolour
light reset
reset
smat b
smat s
echo END
% the tube in the smooth-tube material itself
scmode = 1
load trefoil.k
tfunc 0.2 "<poll.pxs" 150 repeat
PXS
put_poll ""

expected='SPECULAR  0.50 0.50 0.50
DIFFUSE   0.20 0.50 1.00
AMBIENT   0.00 0.20 0.20
SHININESS 30.00
EMISSION  0.00 0.00 0.00
ALPHA     1.00
SPECULAR  0.50 0.50 0.50
DIFFUSE   1.00 0.00 0.00
AMBIENT   0.20 0.00 0.00
SHININESS 30.00
EMISSION  0.00 0.00 0.00
ALPHA     1.00
SPECULAR  0.50 0.25 0.12
DIFFUSE   1.00 0.00 0.50
AMBIENT   0.40 0.00 0.10
SHININESS 30.00
EMISSION  0.40 0.20 0.00
ALPHA     1.00
unknown material component `q'"'"', choose from: d e s a
 *** Incorrect number of arguments.
 *** unknown material `x'"'"', choose from s b c a S C 4 q
SPECULAR  0.50 0.50 0.50
DIFFUSE   0.00 1.00 0.00
AMBIENT   0.00 0.20 0.00
SHININESS 30.00
EMISSION  0.00 0.00 0.00
ALPHA     1.00
 *** bad value (1.500000) for alpha
SPECULAR  0.50 0.50 0.50
DIFFUSE   0.00 1.00 0.00
AMBIENT   0.00 0.20 0.00
SHININESS 30.00
EMISSION  0.00 0.00 0.00
ALPHA     0.50
Usage: material WHICH COLOUR [MATCOMP]
       where WHICH is one of: s b c a S C 4 q
       and the optional MATCOMP is one of: d s a e
Examples:
       material b green
       material c rgb:1.0/0.4/0.7
Usage: material WHICH COLOUR [MATCOMP]
       where WHICH is one of: s b c a S C 4 q
       and the optional MATCOMP is one of: d s a e
Examples:
       material b green
       material c rgb:1.0/0.4/0.7
blending functions set to 770, 771
 *** illegal blending function
blending functions set to 770, 771
 *** unknown blending functions
 *** illegal blending function
 *** needs two parameters
 *** Unknown option.
 *** Not implemented yet.
SPECULAR  1.00 1.00 1.00
DIFFUSE   0.90 0.50 0.00
AMBIENT   0.30 0.30 0.00
SHININESS 30.00
EMISSION  0.40 0.20 0.00
ALPHA     1.00
SPECULAR  0.50 0.50 0.50
DIFFUSE   0.20 0.50 1.00
AMBIENT   0.00 0.20 0.00
SHININESS 30.00
EMISSION  0.00 0.00 0.00
ALPHA     0.50'

start_plexorum "$tmp/out.txt" -start "<materials.pxs"
wait_for_view

# the largest blue of the view window (826 x 826 at (0, 15) on this screen)
lit=""
for ((i = 0; i < 40; i++)); do
  screenshot "$tmp/shot.png"
  blue=$(convert "$tmp/shot.png" -crop 826x826+0+15 +repage -channel B -separate -format "%[fx:round(255*maxima)]" info:- 2>/dev/null)
  if [ -n "$blue" ] && [ "$blue" -ge 128 ]; then lit=$blue; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
[ -n "$lit" ] && pass || fail "the tube never showed the lit blue of its material (largest blue ${blue:-none})"

exit_polled
expect_text "$(between_markers "$tmp/out.txt")" "$expected" "the material commands printed something else"
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
