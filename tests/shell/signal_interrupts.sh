#!/usr/bin/env bash
# The hang-up signal runs the next numbered interrupt script of the working folder and
# deletes it, or interrupts mildly when there is none; the second user signal only
# interrupts mildly. The messages and the scripts come at the next safe point: before
# the next line of standard input runs, or when -Dnop waits after the end of input.
set -u
bin=$1; src=$2
tmp=$(mktemp -d)
pid=
trap 'exec 3>&- 2>/dev/null; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
cd "$tmp"
passed=0; failed=0
pass() { passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; echo "--- output:"; cat out.txt; failed=$((failed + 1)); }

# In the sanitizer build a report in the output of a run fails the test; each run's output
# is checked before the next run starts and at the end.
check_report() {
    if [ -f out.txt ] && grep -qE 'ERROR: [A-Za-z]+Sanitizer|: runtime error: ' out.txt; then
        fail "a sanitizer report"
    fi
}

# Starts the program reading the fifo "in", kept open on descriptor 3.
start() {
    check_report
    rm -f in out.txt; mkfifo in
    HOME=$tmp PLEXORUM_HOME=$src/home "$bin" -nographics "$@" < in > out.txt 2>&1 &
    pid=$!
    exec 3> in
}
send() { printf '%s\n' "$1" >&3; }
# Waits up to 5 seconds for a fixed text in the output.
wait_for() {
    for _ in $(seq 1 50); do grep -qF -- "$1" out.txt 2>/dev/null && return 0; sleep 0.1; done
    return 1
}
finish() { exec 3>&-; wait "$pid" 2>/dev/null; pid=; }
# Line number of the first line holding a fixed text (0 when none).
line_of() { grep -nF -- "$1" out.txt | head -1 | cut -d: -f1 || true; }
# One run: once the program answers, the signal $1 (with $2, when given, written first to
# px-int.pxs00 as the interrupt script), then the line 'echo after the signal' and the end.
signal_then_line() {
    start
    send 'echo ready'
    wait_for ready || fail "the program did not start"
    [ $# -gt 1 ] && printf '%s\n' "$2" > px-int.pxs00
    kill -"$1" "$pid"; sleep 0.2
    send 'echo after the signal'
    finish
}

# 1. A hang-up signal with px-int.pxs00 present: the script runs before the next line,
#    the file is deleted, and the program goes on.
signal_then_line HUP 'echo from the interrupt script'
if ! grep -qF '*** Caught HUP, (<px-int.pxs00), ' out.txt; then fail "no Caught HUP line naming the script"
elif ! grep -qF 'from the interrupt script' out.txt; then fail "the interrupt script did not run"
elif ! grep -qF 'interrupting mildly...' out.txt; then fail "no closing words after the script"
elif [ -e px-int.pxs00 ]; then fail "the interrupt script was not deleted"
elif [ "$(line_of 'from the interrupt script')" -gt "$(line_of 'after the signal')" ]; then
    fail "the script ran after the next line instead of before it"
elif ! grep -qF 'after the signal' out.txt; then fail "the program did not go on after the signal"
else pass; fi

# 2. Without a script the hang-up signal interrupts mildly.
signal_then_line HUP
if ! grep -qF '*** Caught HUP, interrupting mildly...' out.txt; then fail "no mild interrupt message"
elif ! grep -qF 'after the signal' out.txt; then fail "the program did not go on"
else pass; fi

# 3. The second user signal interrupts mildly and does not end the program.
signal_then_line USR2
if ! grep -qF '*** Caught USR2, (terminate) interrupting mildly...' out.txt; then fail "no USR2 message"
elif ! grep -qF 'after the signal' out.txt; then fail "the program ended on USR2"
else pass; fi

# 4. The number goes from 99 back to 0: two signals run px-int.pxs99, then px-int.pxs00.
start
send 'minterrupt px-int.pxs 99'
wait_for 'number = 99' || fail "minterrupt did not answer"
printf 'echo script ninety-nine\n' > px-int.pxs99
printf 'echo script zero\n' > px-int.pxs00
kill -HUP "$pid"; sleep 0.2
send 'echo between'
wait_for between
kill -HUP "$pid"; sleep 0.2
send 'echo end'
finish
if ! grep -qF '(<px-int.pxs99)' out.txt || ! grep -qF '(<px-int.pxs00)' out.txt; then fail "not both scripts ran"
elif [ "$(line_of 'script ninety-nine')" -gt "$(line_of 'script zero')" ]; then fail "the scripts ran out of order"
elif [ -e px-int.pxs99 ] || [ -e px-int.pxs00 ]; then fail "a script was not deleted"
else pass; fi

# 5. With -Dnop the program waits after the end of input and still answers the signal.
start -Dnop
send 'echo ready'
exec 3>&-
wait_for ready || fail "the program did not start"
sleep 0.5
printf 'echo while waiting\n' > px-int.pxs00
kill -HUP "$pid"
if ! wait_for 'while waiting'; then fail "the waiting program did not run the interrupt script"
elif ! wait_for 'interrupting mildly...'; then fail "no closing words while waiting"
elif ! kill -0 "$pid" 2>/dev/null; then fail "the waiting program ended"
else
    for _ in $(seq 1 20); do [ -e px-int.pxs00 ] || break; sleep 0.1; done
    if [ -e px-int.pxs00 ]; then fail "the interrupt script was not deleted while waiting"; else pass; fi
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=
check_report

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
