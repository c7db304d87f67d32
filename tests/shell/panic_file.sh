#!/usr/bin/env bash
# The panic-exit file: `panic -file NAME` is refused in secure mode (a knot file's stored
# lines, -securely), and the fatal exit writes the file like any saved file, honouring
# `noclobber`; in secure mode it writes none. victim.txt must stay as it was throughout.
set -u
source "$(dirname "$0")/shell_helpers.bash"
# Runs plexorum on the lines given, in a folder holding only victim.txt; the exit status in $status.
run() {
    rm -f ./*.txt; printf 'precious\n' > victim.txt
    out=$(printf "$1" | env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none PATH=/usr/bin:/bin HOME="$tmp" USER=tester LC_ALL=C HOSTNAME=testhost \
            PLEXORUM_HOME="$src/home" "$bin" -nographics "${@:2}" 2>&1)
    status=$?
}
intact='[ "$(cat victim.txt)" = precious ]'
refused='grep -qF " *** not allowed in secure mode: panic -file" <<<"$out"'

# a colleague's knot file whose stored lines aim the panic file at victim.txt
python3 - "$src/tools" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
from make_knot_fixtures import one_component
one_component().section("COMM", b"panic -file victim.txt").endf().write(".", "stored.k")
EOF

run 'load stored.k\npanic boom\n'
check "a stored panic -file is refused" "$refused"
check "the fatal exit ends with 1022 (254 to the shell)" '[ "$status" = 254 ]'
check "the victim stays intact" "$intact"
check "the panic file goes to its own name" \
  '[ "$(head -2 Plexorum-panick-exit.txt)" = "$(printf "Plexorum exited with fatal error:\nboom ")" ]'

run 'panic -file victim.txt\npanic boom\n' -securely
check "under -securely panic -file is refused" "$refused"
check "under -securely the victim stays intact" "$intact"
check "under -securely no panic file is written" '[ ! -e Plexorum-panick-exit.txt ] && [ "$status" = 254 ]'

run 'noclobber = t\npanic -file victim.txt\npanic boom\n'
check "noclobber keeps the user's own panic file name from overwriting" \
  "$intact"' && grep -qF "file \`victim.txt'"'"' already exists, ignoring save..." <<<"$out"'

run 'panic -file mine.txt\npanic boom\n'
check "the user's own name takes the panic file" '[ "$(sed -n 2p mine.txt 2>/dev/null)" = "boom " ]'

finish
