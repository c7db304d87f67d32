#!/usr/bin/env bash
# With graphics the codes' projection can be chosen: "dowker projection x" sets it and
# says so, a wrong word is refused and keeps it, and `reset` brings back "z".
set -u
source "$(dirname "$0")/gui_helpers.bash"

cat > "$tmp/projection.pxs" <<'PXS'
torus 2 3
dowker projection x
gauss projection sideways
dowker projection
reset
dowker projection
tfunc 0.3 "exit force" 150
PXS

start_plexorum "$tmp/out.txt" -start "<projection.pxs"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "exit status $status"

got=$(grep -E "projection|unknown option|graphics" "$tmp/out.txt")
expected="current xing projection is: x
 *** unknown option, choose from:  x  y  z  view 
current xing projection is: x
current xing projection is: x
current xing projection is: z"
if [ "$got" = "$expected" ]; then
  pass
else
  fail "the projection setting"
  diff -u <(echo "$expected") <(echo "$got")
  echo "--- output"; cat "$tmp/out.txt"
fi
finish
