#!/usr/bin/env bash
# Textures and orbs in a real view window. From standard input: `texture checker'
# and `texture view' (the 826-pixel view) upload and print their sizes, a bad size or
# mode is refused, `teximage' paints rows and refuses a row beyond the canvas, and
# `orb' lists and refuses. Then the trefoil: with a checkerboard sphere-mapped, the
# tube shows black texels it never shows lit plainly; with the `teximage' canvas
# painted red and blue and the `texture' drawing set, the tube turns red and blue;
# `texture off' brings the plain tube back. With the control panel, a value typed into a
# slider of the BROKEN page turns the texture on the tube.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/in.pxs" <<'PXS'
unknot 20
verbose = 0
texture checker
texture checker 64 16
texture checker 0 10
texture mode sideways
texture write
texture view
teximage new 8 4
teximage new 8 8
teximage row 2 7 255 0 0
teximage row 9 #f00
teximage apply
orb 3 2 age 1
orb 1 hi 2
orb 1 info
orb 1 colour 2
orbit update
exit force
PXS
run_stdin_script
expected='128 128
64 16
 *** Values of 0 for width and/or 10 for height are absurd.
 *** unknown texture mode `sideways'"'"'
choose from: environment normal eye object
Will save PPM file.
826 826
 *** one or more bad values!
 *** a bad value found (9) for row number
8 8
 *** ridiculous value for one or more parameters (3 and/or 2)
1: i 0.3 h 2.0 o 1.0 l 5.0 c 8.3 a 0.0, hc 1.0 1.0 1.0 lc 0.0 0.0 0.0
 *** unknown keyword `colour'"'"'
 *** orbit needs the periods: set them with `orbit set'"'"' and `orbit scale'"'"''
got=$(sed 's/^\(Plexorum> \)*//' "$tmp/stdin.txt" | grep -v '^$' | sed -n '/^128 128$/,/orbit needs/p')
if [ "$got" = "$expected" ]; then pass; else fail "the commands printed something else"; diff -u <(echo "$expected") <(echo "$got"); cat "$tmp/stdin.txt"; fi

# ---- the trefoil, plain, checkered and painted
start_polled_trefoil
# pixels of the view (826 square at (0, 15)) that pass an fx test
count_pixels() {
  convert "$1" -crop 826x826+0+15 +repage -fx "$2" -format "%[fx:round(mean*w*h)]" info:- 2>/dev/null
}
sleep 1
plain=$(settled_shot plain)
black_plain=$(count_pixels "$tmp/plain.png" "r<0.05&&g<0.05&&b<0.05?1:0")
put_poll "texture checker
texture on"
checker=$(settled_shot checker "$plain")
[ "$checker" != "$plain" ] && pass || fail "the checkerboard did not change the picture"
black=$(count_pixels "$tmp/checker.png" "r<0.05&&g<0.05&&b<0.05?1:0")
bright=$(count_pixels "$tmp/checker.png" "r>0.6?1:0")
# modulated: the white squares keep the tube's colour, the black ones are black
[ "$black" -gt $((black_plain + 2000)) ] && [ "$bright" -gt 2000 ] && pass ||
  fail "no black and bright texels on the tube (black $black_plain -> $black, bright $bright)"

put_poll "teximage new 8 8
teximage row 0 3 255 0 0
teximage row 4 7 0 0 255
teximage apply
draw texture"
painted=$(settled_shot painted "$checker")
# the texture decides the colour: the first half of the tube red, the second blue (dark: modulated by the orange)
red_texel="r>0.3&&g<0.1&&b<0.1?1:0"
blue_texel="b>0.12&&b>2*r&&b>2*g?1:0"
red=$(count_pixels "$tmp/painted.png" "$red_texel")
blue=$(count_pixels "$tmp/painted.png" "$blue_texel")
[ "$red" -gt 3000 ] && [ "$blue" -gt 1000 ] && pass || fail "the painted canvas did not show on the tube ($red red, $blue blue pixels)"
put_poll "texture off
draw normal"
off=$(settled_shot off "$painted")
[ "$off" = "$plain" ] && pass || fail "texture off did not bring the plain tube back"
exit_polled
grep -qi "OpenGL error" "$tmp/out.txt" && fail "an OpenGL error was reported" || pass
[ "$failures" = 0 ] || cat "$tmp/out.txt"

# ---- the BROKEN page's texture transform, with the panel (428x825 at 843,15, 429/160
# pixels a unit). The ring lies in the view's plane, the canvas red along its first half
# and blue along the second; typing 90 into the " z rot" value box (slider at (4, 165))
# turns the texture a quarter: the colour then runs around the tube instead of along
# it, and the half of every cross-section that faces the viewer is red.
px() { awk -v u="$1" 'BEGIN {printf "%d", 843 + u * 429 / 160 + 0.5}'; }
py() { awk -v u="$1" 'BEGIN {printf "%d", 15 + (825 * 160 / 429 - u) * 429 / 160 + 0.5}'; }
echo 'tfunc 0.2 "<poll.pxs" 600 repeat' > "$tmp/show.pxs"
put_poll "unknot 24 4
teximage new 8 8
teximage row 0 3 255 0 0
teximage row 4 7 0 0 255
teximage apply
draw texture
texture on
panel set broken"
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_panel "$tmp/out.txt"
sleep 1
put_poll ""
along=$(settled_shot along)
red_along=$(count_pixels "$tmp/along.png" "$red_texel")
blue_along=$(count_pixels "$tmp/along.png" "$blue_texel")
[ "$red_along" -gt 5000 ] && [ "$blue_along" -gt 5000 ] && pass ||
  fail "the canvas does not run along the ring ($red_along red, $blue_along blue pixels)"
xdotool mousemove "$(px 121)" "$(py 170)" click --repeat 2 --delay 60 1
sleep 0.3
xdotool key BackSpace 9 0 Return
settled_shot around "$along" > /dev/null

red_around=$(count_pixels "$tmp/around.png" "$red_texel")
blue_around=$(count_pixels "$tmp/around.png" "$blue_texel")
[ "$red_around" -gt $((red_along + 5000)) ] && [ "$blue_around" -lt 200 ] && pass ||
  fail "the z rot slider did not turn the texture ($red_along -> $red_around red, $blue_along -> $blue_around blue pixels)"
exit_polled
finish
