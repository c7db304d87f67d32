#!/usr/bin/env bash
# Commands that only print, run from standard input with a view window and no command
# window or panel: function keys (a control key, a key out of range, freezing, `func
# init' keeping a frozen key), the pixel aspect, the command window's font, the
# viewport mapping and tiling, and `enable' without a panel window.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/in.pxs" <<'PXS'
verbose = 0
echo start
func c 2 echo hi
func c
func 13 x
func 4 echo four
func 4 _freeze
func 4 echo x
func init
func 4
pixaspect 2
pixaspect
wincom font 4
vport map 2 1
vport tile 3 0
enable lighting 1
enable lighting -1
echo end
exit force
PXS
run_stdin_script
expected='start
Function key control-F2: echo hi
 *** Abominable value 13 is outside valid range from 1 to 12
can'"'"'t do that! function key is frozen.
Function key F4: echo four (frozen)
Current pixel aspect ratio is 2.000000 = 2.000000 / 1.000000, (x / y).
Helvetica 18 9x13 33
Viewport mapping set to 2 N + 1.
 *** Bad value for number of tiles.
 *** Window not opened.
 *** Bad value for parameter.
end'
got=$(sed 's/^\(Plexorum> \)*//' "$tmp/stdin.txt" | grep -v '^$' | sed -n '/^start$/,/^end$/p')
if [ "$got" = "$expected" ]; then pass; else fail "the commands printed something else"; diff -u <(echo "$expected") <(echo "$got"); cat "$tmp/stdin.txt"; fi
finish
