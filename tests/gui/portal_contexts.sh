#!/usr/bin/env bash
# The link drawn in a panel portal (the TC page) sets its tube colours while the panel
# window draws: the drawing stays in the panel window, so no OpenGL stack error comes
# from the portal.
set -u
source "$(dirname "$0")/gui_helpers.bash"
cat > "$tmp/s.pxs" <<'PXS'
torus 2 3
tfunc 1 "panel set tc" 1
tfunc 3 "exit force" 1
PXS
start_plexorum "$tmp/out.txt" -start "<s.pxs"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "the run ended with status $status"
errors=$(grep -c "OpenGL Error" "$tmp/out.txt")
[ "$errors" = 0 ] && pass || { fail "$errors OpenGL errors"; grep "OpenGL Error" "$tmp/out.txt" | sort | uniq -c; }
finish
