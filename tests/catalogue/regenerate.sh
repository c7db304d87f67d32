#!/usr/bin/env bash
# Regenerates a few catalogue entries into a fresh folder and checks that they equal the
# committed files byte for byte (the generator uses no random numbers and no clock).
#   regenerate.sh CATGEN PLEXORUM SOURCE_DIR
set -u
catgen=$1; plexorum=$2; src=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/catgen.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
names="3.1 2.2.1 6.3.2 10.165 0.5.1"
PLEXORUM_HOME=$src/home "$catgen" --out "$tmp" --plexorum "$plexorum" --only "$names" || exit 1
status=0
for n in $names; do
  if ! cmp -s "$tmp/$n" "$src/home/basic/$n"; then
    echo "regenerated $n differs from home/basic/$n"
    status=1
  fi
done
[ "$(ls "$tmp" | wc -l)" -eq 5 ] || { echo "work files left in the output folder: $(ls "$tmp")"; status=1; }
exit $status
