#!/usr/bin/env bash
# The panel memo over two runs: the page on show at `exit' is written to cpanelMemo.pxs
# in the preferences folder, and the next start shows that page again.
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/first.pxs" <<'PXS'
tfunc 60 "exit force" 150
tfunc 0.5 "panel set cons 1"
tfunc 1 "exit force"
PXS
cat > "$tmp/second.pxs" <<'PXS'
tfunc 60 "exit force" 150
tfunc 1.5 "panel info"
tfunc 2 "exit force"
PXS

start_plexorum "$tmp/out1.txt" -start "<first.pxs"
wait_for_exit 30
[ "$status" = 0 ] && pass || { fail "first run: exit status $status"; cat "$tmp/out1.txt"; }
memo="$tmp/.Plexorum/cpanelMemo.pxs"
expected="require cPanelTabLayout 7

panel lastsubpanel 9 3
panel lastsubpanel 19 1
panel set 19 1
panel memo 1"
if [ -f "$memo" ] && [ "$(cat "$memo")" = "$expected" ]; then
  pass
else
  fail "the memo file"; [ -f "$memo" ] && diff -u <(echo "$expected") "$memo"
fi

start_plexorum "$tmp/out2.txt" -start "<second.pxs"
wait_for_exit 30
[ "$status" = 0 ] && pass || { fail "second run: exit status $status"; cat "$tmp/out2.txt"; }
if grep -qx "Current control panel is 524288, subpanel 2" "$tmp/out2.txt"; then
  pass
else
  fail "the second run does not show the remembered page"; cat "$tmp/out2.txt"
fi
if grep -q "\*\*\*" "$tmp/out2.txt"; then fail "an error was reported"; cat "$tmp/out2.txt"; else pass; fi
finish
