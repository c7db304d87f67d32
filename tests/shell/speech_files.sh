#!/usr/bin/env bash
# Speech into files (PLEXORUM_SPEECH=file:DIR): what `say` speaks, with which voice, and
# that each utterance is real sound; a text beginning with '-' stays text; secure mode
# and PLEXORUM_SPEECH=none start nothing; the fatal exit speaks its message.
set -u
source "$(dirname "$0")/shell_helpers.bash"
run() {
    rm -rf sp; mkdir sp
    out=$(printf "$1" | env -i PATH=/usr/bin:/bin HOME="$tmp" LC_ALL=C PLEXORUM_HOME="$src/home" \
            PLEXORUM_SPEECH="$speech" "$bin" -nographics "${@:2}" 2>&1)
    status=$?
}
speech=file:sp
run 'say hello\nsay -on\nsay hello\nsay big_knot `x`\nsay one -two\nsay -voice Bells\nsay ding\nsay -voice en-us\nsay hi\nsay -voice\nsay empty\nreset\nsay quiet\n'
expected=$(printf '001\t\thello\n002\t\tbig knot  x \n003\t\tone -two\n004\tBells\tding\n005\ten-us\thi\n006\t\tempty\n')
check "speech.log names each utterance and its voice" '[ "$(cat sp/speech.log)" = "$expected" ]'
check "six sound files" '[ "$(ls sp/*.wav | wc -l)" = 6 ]'
loud=1
for f in sp/speech-00[1-4].wav; do
    rms=$(sox "$f" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
    awk -v r="$rms" 'BEGIN {exit !(r > 0.001)}' || loud=0
done
check "the files hold speech (RMS above 0.001)" '[ "$loud" = 1 ]'

run 'verbose = 2\npanic the end\n'
check "the fatal exit speaks its message" '[ "$(head -1 sp/speech.log | cut -f3)" = "the end " ]'
check "verbose 2 prints the spoken line" 'grep -qF "espeak-ng  \"the end \"" <<<"$out"'

run 'say -on\nsay hello\n' -securely
check "in secure mode nothing is spoken" '[ ! -e sp/speech.log ] && [ -z "$(ls sp)" ]'

speech=none
run 'say -on\nsay hello\nverbose = 2\nsay -off\npanic quiet\n'
check "PLEXORUM_SPEECH=none starts nothing" '[ -z "$(ls sp)" ] && grep -qF "espeak-ng  \"quiet \"" <<<"$out"'

finish
