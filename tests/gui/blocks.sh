#!/usr/bin/env bash
# Named blocks and the scalar plot in a real view window. A script recorded into
# blocks.txt makes two blocks, changes them, lists them and switches the plot on; a
# timed `exit force` ends the program. The red block stands in the middle of the view
# and the plot's white axes at its lower left. A second run shows the colour chart of
# `colour show`, which is made of blocks: `block` then lists one block per colour of
# the database.
set -u
source "$(dirname "$0")/gui_helpers.bash"
mkdir -p "$tmp/shots"
export PLEXORUM_GUI_SHOTS=${PLEXORUM_GUI_SHOTS:-}

cat > "$tmp/blocks.pxs" <<'PXS'
record blocks
rotate dir 1 1 2
block colour rgb:1/0/0
block create b1 at 0 0 0 size 2 2 2
block colour rgb:0/0/1
block create b2 at 6 0 0
block size b1 by 2
block move b2 by 0 1 0
block rename b2 to small
block
block bogus
plot numvalues 20
plot numvalues 500
plot origin
plot on
plot sine
show labels
record
tfunc 8 "exit force"
PXS
start_plexorum "$tmp/out.txt" -start "<blocks.pxs"
wait_for_view
sleep 4
screenshot "$tmp/blocks.png"
# the view is 826 pixels square at (0, 15): its centre (413, 428) shows the red block
c=$(pixel "$tmp/blocks.png" 413 428)
r=$((16#${c:0:2})); g=$((16#${c:2:2})); b=$((16#${c:4:2}))
[ "$r" -gt 100 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ] && pass || fail "the centre is $c, not the red block"
# the plot's vertical axis: a white line 25 pixels from the window's left edge (the
# pixel column left of x = 25)
c=$(pixel "$tmp/blocks.png" 24 700)
[ "$c" = "FFFFFF" ] && pass || fail "no white plot axis at (24, 700): $c"
wait_for_exit 20
[ "$status" = 0 ] && pass || fail "the program ended with $status"
expected="rotating view to direction (1.000000, 1.000000, 2.000000) with y-axis up
block \`b1' sized to 4.00 x 4.00 x 4.00
block \`b2' moved to (6.00, 1.00, 0.00)
block \`b2' renamed to \`small'
b1 at (0.00, 0.00, 0.00) size 4.00 x 4.00 x 4.00 colour (1.00, 0.00, 0.00)
small at (6.00, 1.00, 0.00) size 1.00 x 1.00 x 1.00 colour (0.00, 0.00, 1.00)
 *** unknown option \`bogus'
using \`plot numvalues 796'
plotting 796 values
plotting 500 values
plot origin is set to (25.000000, 25.000000)"
shown=$(grep -v "^added\|^with colour\|^%\|^$" "$tmp/blocks.txt")
[ "$shown" = "$expected" ] && pass || { fail "blocks.txt differs:"; diff <(echo "$expected") <(echo "$shown"); }

# the colour chart: one block per colour of the database (names of one colour share it)
colours=$(grep -v "^%" "$src/home/resource/colours.txt" | awk '{print $1, $2, $3}' | sort -u | wc -l)
cat > "$tmp/chart.pxs" <<'PXS'
colour show
record chart
block
record
tfunc 12 "exit force"
PXS
start_plexorum "$tmp/out2.txt" -start "<chart.pxs"
wait_for_window "Plexorum Arena" 20
sleep 7
screenshot "$tmp/chart.png"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "the chart run ended with $status"
listed=$(grep -c " size 0.40 x 0.40 x 0.40 colour " "$tmp/chart.txt")
[ "$listed" = "$colours" ] && pass || fail "the chart lists $listed blocks for $colours colours"
# the chart is drawn: many different colours in the view
n=$(convert "$tmp/chart.png" -crop 826x826+0+15 +repage -unique-colors txt:- 2>/dev/null | wc -l)
[ "$n" -gt 100 ] && pass || fail "the chart shows only $n colours"
finish
