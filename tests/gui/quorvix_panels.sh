#!/usr/bin/env bash
# The four subpanels of the QUORVIX page (R, X, Dyna and the examples) build once each
# under a real panel; the examples page shows the buttons of the example files that come
# with the program and runs quorvix_examples.pxs.
# The X page is shown last, with its memo button of a remembered pair.
set -u
source "$(dirname "$0")/gui_helpers.bash"

printf 'tfunc 12 "exit force" 150\npanel set quorvix 1\ntfunc 2 "<two.pxs" 1\n' > "$tmp/start.pxs"
printf 'panel set quorvix 4\npanel set quorvix 1\npanel set quorvix 2\npanel set quorvix 4\ntsolver action memo 7 3 1 1\npanel set quorvix 3\necho panels done\n' > "$tmp/two.pxs"
start_plexorum "$tmp/out.txt" -start "<start.pxs"
wait_for_view || finish
wait_for_match "$tmp/out.txt" "panels done"
n=$(grep -c "^Adding Quorvix-X examples panel objects.$" "$tmp/out.txt")
[ "$n" = 1 ] && pass || { fail "the examples page was built $n times"; cat "$tmp/out.txt"; }
grep -q "can't open file \`quorvix_examples.pxs'" "$tmp/out.txt" && fail "the examples page found no quorvix_examples.pxs" || pass
screenshot "$tmp/quorvix_x.png"
wait_for_exit 30
[ "$status" = 0 ] && pass || { fail "exit status $status"; cat "$tmp/out.txt"; }
if grep -q "OpenGL Error" "$tmp/out.txt"; then fail "an OpenGL error was reported"; else pass; fi
finish
