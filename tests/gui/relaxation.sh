#!/usr/bin/env bash
# With graphics `go N` relaxes from the idle loop: N steps and no more, `go` alone
# until `go 0` stops it, and a link above the bead limit does not start (the warning
# once, then silence for a while). Timed commands read the counter in between.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cp "$src/tests/fixtures/knots/trefoil.k" "$tmp/"
cat > "$tmp/run.pxs" <<'PXS'
load trefoil.k
go 5
tfunc 1.5 "<check.pxs"
PXS
cat > "$tmp/check.pxs" <<'PXS'
echo after go 5
param iteration
go
tfunc 1 "<stop.pxs"
PXS
cat > "$tmp/stop.pxs" <<'PXS'
go 0
echo stopped
param iteration
tfunc 0.5 "<limit.pxs"
PXS
cat > "$tmp/limit.pxs" <<'PXS'
echo later
param iteration
go beadlimit 10
go 10
go 10
echo refused
param iteration
exit force
PXS

start_plexorum "$tmp/out.txt" -start "<run.pxs"
wait_for_exit 40
if [ "$status" != 0 ]; then fail "exit status $status"; cat "$tmp/out.txt"; else pass; fi

value_after() { grep -A1 "^$1\$" "$tmp/out.txt" | sed -n 's/.*iteration = //p' | head -1; }
five=$(value_after "after go 5")
stopped=$(value_after "stopped")
later=$(value_after "later")
refused=$(value_after "refused")
[ "$five" = 5 ] && pass || fail "go 5 ran ${five:-no} steps"
if [ -n "$stopped" ] && [ "$stopped" -gt 5 ]; then pass; else fail "go did not run on (${stopped:-none})"; fi
[ -n "$stopped" ] && [ "$later" = "$stopped" ] && pass || fail "go 0 did not stop the run ($stopped, then $later)"
[ -n "$later" ] && [ "$refused" = "$later" ] && pass || fail "go above the bead limit ran steps"
warnings=$(grep -c "Number of beads (12) exceeds the limit allowed for relaxation (10)" "$tmp/out.txt")
[ "$warnings" = 1 ] && pass || fail "the bead-limit warning came $warnings times"
grep -q "To increase the limit, enter the command \`go beadlimit 13'" "$tmp/out.txt" && pass || fail "no hint to raise the limit"
finish
