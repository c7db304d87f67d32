#!/usr/bin/env bash
# The control panel opens beside the view window (1280x1024: 428x825 at 843,15) on its
# background colour with the two rows of page tabs; `panel` works from the main loop:
# `set` switches pages, refuses page 31, and a click on a tab shows its page; `reset`
# gives the panel its mouse back after `panel off`.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/panel.pxs" <<'PXS'
tfunc 60 "exit force" 150
tfunc 0.5 "panel info"
tfunc 0.6 "panel set 31"
tfunc 0.7 "panel set 2 40"
tfunc 0.8 "panel set cat 2"
tfunc 0.9 "panel info"
tfunc 1.0 "panel set main"
tfunc 1.1 "panel off; reset; panel click Main"
tfunc 12 "panel info" 150
tfunc 12.5 "exit force" 150
PXS

start_plexorum "$tmp/out.txt" -start "<panel.pxs"
wait_for_panel "$tmp/out.txt"
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                         /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y " " w "x" h}')
[ "$geometry" = "843,15 428x825" ] && pass || fail "the panel at '$geometry', expected '843,15 428x825'"

sleep 1.5
screenshot "$tmp/panel-main.png"
# the background (0, 0, 51) below the tabs
bg=$(pixel "$tmp/panel-main.png" $((843 + 214)) $((15 + 500)))
[ "$bg" = 000033 ] && pass || fail "panel background $bg, expected 000033"
# the tab labels are drawn in the label colour (255, 153, 0) in the two top rows
labels=$(convert "$tmp/panel-main.png" -crop 428x54+843+15 +repage -fill black +opaque "#FF9900" \
         -format "%@" info: 2>/dev/null)
case "$labels" in
  0x0*|"") fail "no tab labels in the top rows" ;;
  *) pass ;;
esac

# the Dyna tab: second of group A, in the lower row on MAIN (units 22.9..45.7, 288.4..298.4)
xdotool mousemove $((843 + 91)) $((15 + 40)) click 1
sleep 1
screenshot "$tmp/panel-dyna.png"
# the tab of the page on show is open at the bottom, the others closed
main_edge=$(pixel "$tmp/panel-dyna.png" 873 68)
dyna_edge=$(pixel "$tmp/panel-dyna.png" 935 68)
[ "$main_edge" = FF9900 ] && [ "$dyna_edge" = 000033 ] && pass ||
  fail "tab edges after the click: Main $main_edge, Dyna $dyna_edge (expected FF9900, 000033)"

wait_for_exit 30
[ "$status" = 0 ] && pass || fail "exit status $status"
got=$(grep -E "^Current control panel is|ALERT|Ignoring|^Main at" "$tmp/out.txt")
expected=" *** ALERT: I'm afraid you can't do that.
 *** Ignoring subpanel of 40.
Current control panel is 1, subpanel 1
Current control panel is 65536, subpanel 4
Main at 0,288
Current control panel is 4096, subpanel 1"
# the first listing comes first; the reports may land before or after it
if [ "$(echo "$got" | sort)" = "$(echo "$expected" | sort)" ] &&
   [ "$(echo "$got" | grep -v '\*\*\*')" = "$(echo "$expected" | grep -v '\*\*\*')" ]; then
  pass
else
  fail "panel output"; diff -u <(echo "$expected") <(echo "$got"); cat "$tmp/out.txt"
fi
if grep -q "can't open file" "$tmp/out.txt"; then fail "a file was missing"; cat "$tmp/out.txt"; else pass; fi
finish
