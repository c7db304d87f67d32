#!/usr/bin/env bash
# `oal' with OpenAL Soft's wave writer in place of a sound card: a looping source riding
# on bead 0 through a relaxation is heard (the recording is not silent) and the library
# reports no error; a source that fades in over 4 seconds is quieter in its first second
# than in its fifth.
set -u
source "$(dirname "$0")/gui_helpers.bash"

# rms FILE START: the RMS amplitude of one second of FILE from START seconds on
rms() { sox "$1" -n trim "$2" 1 stat 2>&1 | awk '/^RMS +amplitude/ {print $3}'; }

printf 'drivers = wave\n[wave]\nfile = %s/ride.wav\n' "$tmp" > "$tmp/ride.conf"
cat > "$tmp/ride.pxs" <<'PXS'
unknot 20
oal init source 0 wav sound/hum attach bead 0 on
go 50
oal error
tfunc 3 "oal close"
tfunc 3.5 "exit force"
PXS
export ALSOFT_CONF=$tmp/ride.conf
start_plexorum "$tmp/out.txt" -start "<ride.pxs"
wait_for_exit 60
[ "$status" = 0 ] && pass || fail "the riding source's run ended with status $status"
got=$(grep -E "turned on|checkin|seems ok|\*\*\*" "$tmp/out.txt")
expect_text "$got" "source 0 attached to bead 0 turned on
checkin' fer errors....
seems ok" "the riding source's messages"
level=$(rms "$tmp/ride.wav" 1)
if awk -v r="${level:-0}" 'BEGIN { exit !(r > 0.001) }'; then pass; else fail "the recording is silent (RMS ${level:-none})"; fi

printf 'drivers = wave\n[wave]\nfile = %s/fade.wav\n' "$tmp" > "$tmp/fade.conf"
cat > "$tmp/fade.pxs" <<'PXS'
oal init source 1 wav sound/buzz fadein 4 on
tfunc 6 "oal close"
tfunc 6.5 "exit force"
PXS
export ALSOFT_CONF=$tmp/fade.conf
start_plexorum "$tmp/out2.txt" -start "<fade.pxs"
wait_for_exit 60
[ "$status" = 0 ] && pass || fail "the fading source's run ended with status $status"
first=$(rms "$tmp/fade.wav" 0)
fifth=$(rms "$tmp/fade.wav" 4)
if awk -v a="${first:-1}" -v b="${fifth:-0}" 'BEGIN { exit !(a < b && b > 0.001) }'; then
  pass
else
  fail "no fade-in: RMS ${first:-none} in the first second, ${fifth:-none} in the fifth"
  cat "$tmp/out2.txt"
fi
finish
