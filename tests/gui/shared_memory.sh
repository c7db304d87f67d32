#!/usr/bin/env bash
# -shm: the parent reads lines from a pipe and posts them into the shared page; the
# graphical child runs them at its next `shm update` (its idle command). Only the line
# end is removed from a parent line; "$quit" quits the child and ends the parent with
# status 102. A child that quits on its own tells the parent, which then ends.
set -u
source "$(dirname "$0")/gui_helpers.bash"
# The announcements start espeak-ng, which hangs with the sanitizer's runtime and the GL
# driver preloaded (the window tests' preload, which every program started inherits):
# in the sanitizer build this test runs without the preload, and so without the leak
# check that the preload serves.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  kept=()
  for e in "${sanitizer_env[@]}"; do
    case $e in
      LD_PRELOAD=*) ;;
      ASAN_OPTIONS=*) kept+=("$e:detect_leaks=0") ;;
      *) kept+=("$e") ;;
    esac
  done
  sanitizer_env=("${kept[@]}")
fi

mkfifo "$tmp/in"
mkdir "$tmp/speech"
export PLEXORUM_SPEECH="file:$tmp/speech"
start_plexorum_reading "$tmp/in" "$tmp/out.txt" -nomonitor -shm -start 'idle "shm update"'
exec 3> "$tmp/in"
wait_for_line "child Plexorum (with graphics) reporting..." 20 && pass || fail "no child"
sleep 0.5
printf '|echo hi\n' >&3
if wait_for_line "hi" 20; then pass; else fail "the posted line did not run in the child"; fi
printf '#echo crlf\r\n' >&3
if wait_for_line "crlf" 20; then pass; else fail "a CR LF line did not run"; fi
# "?" makes the child announce itself; `shm status' in the child makes the parent announce
# itself after its next line
printf '?\n' >&3
for _ in $(seq 100); do grep -q "Dudara" "$tmp/speech/speech.log" 2>/dev/null && break; sleep 0.1; done
grep -qP "^\d+\tDudara\tthis is child Plexorum$" "$tmp/speech/speech.log" && pass || fail "the child did not announce itself"
printf '@shm status\n' >&3
sleep 1
printf 'nothing\n' >&3
for _ in $(seq 100); do grep -q "Trinoids" "$tmp/speech/speech.log" 2>/dev/null && break; sleep 0.1; done
grep -qP "^\d+\tTrinoids\tthis is parent Plexorum$" "$tmp/speech/speech.log" && pass || fail "the parent did not announce itself"
export PLEXORUM_SPEECH=none
printf '$quit\n' >&3
wait_for_exit 30
[ "$status" = 102 ] && pass || fail "parent exit status $status, not 102"
exec 3>&-
for line in "Shared memory segment allocated correctly (1024 bytes)." \
            "parent Plexorum (without graphics) reporting..." "parent Plexorum closing..."; do
  grep -qxF "$line" "$tmp/out.txt" && pass || fail "no line: $line"
done
grep -qE "^quit code is 0\.[0-9]+, status code is 0\.[0-9]+$" "$tmp/out.txt" && pass || fail "no codes"
# the child closes at its exit, without telling the parent, who asked
for _ in $(seq 50); do grep -q "child Plexorum closing" "$tmp/out.txt" && break; sleep 0.1; done
grep -q "child Plexorum closing" "$tmp/out.txt" && pass || fail "the child did not close"
! grep -q "child Plexorum notifying parent" "$tmp/out.txt" && pass || fail "the child told the parent"

# the child quits first: the parent, waiting for input, ends by itself
mkfifo "$tmp/in2"
printf 'idle "shm update"\ntfunc 1 "exit force"\n' > "$tmp/child.pxs"
start_plexorum_reading "$tmp/in2" "$tmp/out.txt" -nomonitor -shm -start "<child.pxs"
exec 4> "$tmp/in2"
wait_for_exit 30
[ "$status" = 102 ] && pass || fail "parent exit status $status after the child quit"
grep -qxF "child Plexorum notifying parent Plexorum to quit" "$tmp/out.txt" && pass || fail "child did not notify"
exec 4>&-

# a child that dies without a word: the parent notices and ends too
mkfifo "$tmp/in3"
start_plexorum_reading "$tmp/in3" "$tmp/out3.txt" -nomonitor -shm
exec 5> "$tmp/in3"
for _ in $(seq 100); do grep -q "child Plexorum (with graphics)" "$tmp/out3.txt" && break; sleep 0.1; done
child=$(pgrep -P "$pid" | head -1)
[ -n "$child" ] && kill -9 "$child"
wait_for_exit 30
[ "$status" = 102 ] && pass || fail "parent exit status $status after the child died"
exec 5>&-
if grep -q "\*\*\*" "$tmp/out.txt"; then fail "an error was reported"; cat "$tmp/out.txt"; else pass; fi
finish
