#!/usr/bin/env bash
# OSC input: the listener program receives on the loopback address only and prints each
# message as a command line, which the program echoes and runs; a listener's output is
# run line by line however its writes cut it; a missing listener is reported; the
# listener stops when the program ends.
set -u
source "$(dirname "$0")/gui_helpers.bash"

port=$((20000 + $$ % 20000))
cat > "$tmp/osc.pxs" <<PXS
osc port $port
osc start
tfunc 8 "exit force"
PXS
start_plexorum "$tmp/out.txt" -start "<osc.pxs"
wait_for_line "listening for OSC messages on port $port" 20 && pass || fail "the listener did not start"
for _ in $(seq 50); do ss -Hlun | grep -q ":$port " && break; sleep 0.1; done
bound=$(ss -Hlun | awk -v p=":$port" '$4 ~ p"$" {print $4}')
[ "$bound" = "127.0.0.1:$port" ] && pass || fail "the listener is bound to '$bound', not to 127.0.0.1 alone"
oscsend 127.0.0.1 "$port" /echo s hi
if wait_for_line "hi" 20; then pass; else fail "the message did not run"; cat "$tmp/out.txt"; fi
grep -qxF '`echo hi'"'" "$tmp/out.txt" && pass || fail "the line was not echoed"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "exit status $status"
grep -qxF "stopOSC: terminated task" "$tmp/out.txt" && pass || fail "the listener was not stopped"
ss -Hlun | grep -q ":$port " && fail "the port is still bound after the end" || pass

# a listener of our own whose output comes in pieces, and one that does not exist
cat > "$tmp/fake.sh" <<'SH'
#!/bin/sh
printf 'echo one\necho two\n'
sleep 0.3
printf 'echo thr'
sleep 0.3
printf 'ee\nx\n'
exec sleep 30
SH
chmod +x "$tmp/fake.sh"
# one that ignores the request to stop
printf '#!/bin/sh\ntrap "" TERM\nprintf "echo stubborn\\n"\nexec sleep 30\n' > "$tmp/stubborn.sh"
chmod +x "$tmp/stubborn.sh"
cat > "$tmp/fake.pxs" <<PXS
osc path $tmp/missing
osc start
osc path $tmp/fake.sh
osc start
osc port 2047
osc port 2048
tfunc 1.5 "osc path $tmp/stubborn.sh; osc start"
tfunc 3 "exit force"
PXS
start_plexorum "$tmp/out.txt" -start "<fake.pxs"
wait_for_exit 30
[ "$status" = 0 ] && pass || fail "exit status $status"
got=$(grep -E "^(one|two|three|x|\`echo (one|two|three|x)')$" "$tmp/out.txt")
expected="\`echo one'
one
\`echo two'
two
\`echo three'
three"
expect_text "$got" "$expected" "the listener's lines did not run one by one"
grep -qxF "stubborn" "$tmp/out.txt" && pass || fail "the second listener's line did not run"
[ "$(grep -c "^stopOSC: terminated task$" "$tmp/out.txt")" = 2 ] && pass || fail "a listener was not stopped"
grep -qF "couldn't start OSC listener, try" "$tmp/out.txt" && pass || fail "no report of the missing listener"
grep -qxF "current path is \`$tmp/missing'" "$tmp/out.txt" && pass || fail "the path was not named"
grep -qF "bad value of 2047 for OSC port" "$tmp/out.txt" && pass || fail "port 2047 was taken"
grep -qxF "OSC port is 2048" "$tmp/out.txt" && pass || fail "port 2048 was refused"
finish
