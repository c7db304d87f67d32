#!/usr/bin/env bash
# Copies of the program exchange command lines over a private session bus: a line sent to
# one copy by name runs there alone, a line sent to all runs in every listening copy; a
# copy without a bus says so; the sending options are refused in secure mode.
set -u
source "$(dirname "$0")/shell_helpers.bash"
export PLEXORUM_HOME=$src/home HOME=$tmp

# no bus at all
out=$(printf 'notify listen\nnotify\nnotify file\n' |
  env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$tmp/nobus" "$bin" -nographics 2>&1)
check "no bus is reported" 'grep -q "couldn.t get default notification center!!" <<<"$out"'
check "listen alone reports the state" 'grep -q "not listening for notifications" <<<"$out"'
check "usage without a command" 'grep -q "usage: notify RECIPIENT COMMAND" <<<"$out"'
check "usage of file" 'grep -q "usage: notify file FILENAME" <<<"$out"'
out=$(printf 'notify all echo hi\nnotify view\nnotify B echo hi\n' |
  env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$tmp/nobus" "$bin" -nographics -securely 2>&1)
check "sending is refused in secure mode" '[ "$(grep -c "secure mode: notify" <<<"$out")" = 3 ]'

if ! command -v dbus-run-session > /dev/null; then
  echo "FAIL: dbus-run-session is missing (Debian package dbus-daemon)"
  failed=$((failed + 1))
  finish; exit
fi

cat > copies.sh <<'INNER'
bin=$1
mkfifo fa fb fc
"$bin" -nographics -notify B A < fb > outb 2>&1 &
"$bin" -nographics -notify C A < fc > outc 2>&1 &
exec 3>fb 4>fc
echo "notify listen 1" >&3
echo "notify listen 1" >&4
for _ in $(seq 300); do
  grep -q "^listening for" outb && grep -q "^listening for" outc && break
  sleep 0.05
done
# the sender stays up until the lines are taken: a receiver asks the bus for the
# sender's user, which the bus knows only while the sender is connected
"$bin" -nographics -notify A B < fa > outa 2>&1 &
exec 5>fa
printf 'notify B echo only for b\nnotify all echo for everyone\n' >&5
for _ in $(seq 300); do
  grep -q "for everyone" outb && grep -q "for everyone" outc && break
  sleep 0.05
done
exec 3>&- 4>&- 5>&-
wait
INNER
timeout 60 dbus-run-session -- bash copies.sh "$bin" 2> /dev/null
out=$(cat outa outb outc)
check "each copy takes its name" 'grep -q "^B listening to A" outb && grep -q "^C listening to A" outc'
check "a line by name runs in that copy" 'grep -q "only for b" outb'
check "and in no other" '! grep -q "only for b" outc && ! grep -q "only for b" outa'
check "a line to all runs in every listening copy" 'grep -q "for everyone" outb && grep -q "for everyone" outc'
check "the sender does not run its own" '! grep -q "^for everyone" outa'
check "nothing goes wrong" '! grep -qE "\*\*\*|Sanitizer|runtime error" outb outc'
finish
