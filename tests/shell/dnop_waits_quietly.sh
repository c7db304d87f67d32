#!/usr/bin/env bash
# With -Dnop the end of standard input leaves the program waiting without using the
# processor, until it is ended from outside.
set -u
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"; kill "$pid" 2>/dev/null' EXIT
cd "$tmp"
printf 'joy\n' | HOME=$tmp PLEXORUM_HOME=$src/home "$bin" -nographics -Dnop > out.txt 2>&1 &
pid=$!
for _ in $(seq 1 50); do grep -q "no joy found" out.txt 2>/dev/null && break; sleep 0.1; done
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then echo "FAIL: the program ended at the end of its input"; cat out.txt; exit 1; fi
# utime + stime in clock ticks: a spinning loop would have used about a second
ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
if [ "$ticks" -gt 20 ]; then echo "FAIL: the program used $ticks ticks while waiting"; exit 1; fi
kill "$pid"
if grep -qE 'ERROR: [A-Za-z]+Sanitizer|: runtime error: ' out.txt; then echo "FAIL: a sanitizer report"; cat out.txt; exit 1; fi
echo "1 passed, 0 failed"
