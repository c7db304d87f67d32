#!/usr/bin/env bash
# The knot as a sound file: the AU and WAV headers byte for byte, the frames read back
# with Python's sunau and wave modules against the bead positions (a point beyond the
# window's range is clamped, never wrapped), the refused interval, and secure mode.
set -u
source "$(dirname "$0")/shell_helpers.bash"
run() {
    out=$(printf "$1" | env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none PATH=/usr/bin:/bin HOME="$tmp" LC_ALL=C \
            PLEXORUM_HOME="$src/home" "$bin" -nographics "${@:2}" 2>&1)
}

run 'torus 2 3\nbead 0\nbead 1\nsound knot 1\nsound form wav\nsound comm "rotate x 90" 0\nsound\nsound knot.WAV 0.01\n'
check "the report of the sizes" 'grep -qF "261 cycles, 1.000 seconds, 0.18 megabytes (0.18)." <<<"$out"'
check "an interval below 1 is refused, the command unchanged" \
  'grep -qF "sound command interval must be at least 1, not 0" <<<"$out" && grep -qF "sound command none" <<<"$out"'
check "the AU header" '[ "$(head -c 24 knot.au | od -An -tx1 | tr -d " \n")" = 2e736e64000000180002b134000000030000ac4400000002 ]'
check "the WAV name keeps its own extension" '[ -f knot.WAV ] && [ ! -e knot.WAV.wav ]'
beads=$(grep -E '^Plexorum> -?[0-9.]+ -?[0-9.]+ -?[0-9.]+$' <<<"$out" | sed 's/^Plexorum> //')
check "the frames follow the beads and are clamped" '/usr/bin/python3 - "$beads" <<EOF
import struct, sunau, sys, wave
b = [list(map(float, l.split())) for l in sys.argv[1].splitlines()]
clamp = lambda v: max(-32767, min(32767, int(round(v * 32766))))
au = sunau.open("knot.au")
assert (au.getnchannels(), au.getsampwidth(), au.getframerate(), au.getnframes()) == (2, 2, 44100, 261 * 169)
frames = au.readframes(2 * 169)
s = struct.unpack(">%dh" % (len(frames) // 2), frames)
assert s[0] == 32767 and s[1] == 0, s[:2]  # 0.1 x 11 is beyond full scale
f = 80 / 169
x = (1 - f) * b[0][0] + f * b[1][0]
y = (1 - f) * b[0][1] + f * b[1][1]
assert abs(s[2] - clamp(0.1 * x)) <= 1 and abs(s[3] - clamp(0.1 * y)) <= 1, (s[2:4], x, y)
assert s[:338] == s[338:676]  # every cycle the same while nothing moves the knot
assert max(s) == 32767 and min(s) >= -32767
w = wave.open("knot.WAV")
assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (1, 2, 44100)
mono = struct.unpack("<%dh" % w.getnframes(), w.readframes(w.getnframes()))
assert mono[:169] == s[1:338:2]  # the right signal
EOF'

rm -f knot.au
run 'torus 2 3\nsound knot 1\n' -securely
check "in secure mode the refusal is reported" 'grep -qF "not allowed in secure mode: writing a sound file" <<<"$out" && [ ! -e knot.au ]'

run 'torus 2 2\nsound knot 1\nunknot 10\nsound knot 200\nsound base 10\n'
check "a link of two components, a file too large and a base out of range are refused" \
  'grep -qF "can only sound proper knots" <<<"$out" && grep -qF "File size would exceed 30.0 megabytes, aborting..." <<<"$out" &&
   grep -qF "Frequency of 10.00Hz is outside of acceptable range (from 20 to 8000 Hz)." <<<"$out" && [ ! -e knot.au ]'

finish
