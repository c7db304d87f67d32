#!/usr/bin/env bash
# The PCOMP page: shown for the first time it adds its sliders and button once and runs
# init_procomp.pxs, which maps channel B onto the radius; with the simulator enabled a
# frame takes the radius from the pointer; `PCcom channels` gives the slider pairs to
# other channels. A timed `exit force` ends the run.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/show.pxs" <<'PXS'
tfunc 30 "exit force" 150
unknot 40 3
tfunc 0.5 "panel set pcomp"
tfunc 1.0 "panel set main"
tfunc 1.2 "panel set pcomp"
tfunc 1.5 "PCmap"
tfunc 1.7 "panel info"
tfunc 2.0 "PCcom channels e f g h; panel info"
tfunc 2.4 "PCcom enable; display t; echo BEGIN; param cyl-rad; echo END; PCcom disable"
tfunc 3.0 "exit force"
PXS
start_plexorum "$tmp/out.txt" -start "<show.pxs"
wait_for_panel "$tmp/out.txt"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "exit status $status"
[ "$(grep -c "^Adding ProComp control panel objects.$" "$tmp/out.txt")" = 1 ] && pass ||
  fail "the page was not built exactly once"
grep -qF "cyl <-- (1.000000 * channelB + (0.000000)) * (2.000000 - 0.100000) + (0.100000)" "$tmp/out.txt" &&
  pass || fail "init_procomp.pxs did not map channel B onto the radius"
for label in " mA" " bA" " mD" " bD" " cylmin" " cylmax" " hstamin" " hstamax" "enable"; do
  grep -qF -- "$label" "$tmp/out.txt" && pass || fail "panel info does not list '$label'"
done
grep -qF -- " mH" "$tmp/out.txt" && pass || fail "the slider pairs were not given to channels E-H"
radius=$(between_markers "$tmp/out.txt" | grep -oE "[0-9]+\.[0-9]+" | head -1)
awk -v r="$radius" 'BEGIN {exit !(r >= 0.1 && r <= 2.0)}' && pass || fail "cyl-rad $radius outside 0.1 .. 2"
grep -q "\*\*\*" "$tmp/out.txt" && { fail "an error was reported"; cat "$tmp/out.txt"; } || pass
finish
