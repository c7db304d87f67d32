#!/usr/bin/env bash
# The twist preview of `tscheck' in a real view window: the stretch turns through its
# period and is put back, and the idle command line that ran before it goes on after
# it ends (par0 keeps counting).
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/t.pxs" <<'PXS'
unknot 20
splane 0 10
tsn = 1
tsba = 2
tsbb = 8
par0 = 0
idle "par0+=1"
tscheck 1
tfunc 2 "par1=par0"
tfunc 3 "<after.pxs"
PXS
cat > "$tmp/after.pxs" <<'PXS'
if par0 > par1 then "echo idle line still running" else "echo idle line stopped"
exit force
PXS
start_plexorum "$tmp/out.txt" -nopanel -start "<t.pxs"
wait_for_exit 60
if [ "$status" = 0 ]; then pass; else fail "exit status $status"; cat "$tmp/out.txt"; fi
for line in " *** Twisting ... (wait until done)" " *** Done twisting!" "idle line still running"; do
  if grep -qF -- "$line" "$tmp/out.txt"; then pass; else fail "no line \"$line\""; cat "$tmp/out.txt"; fi
done
finish
