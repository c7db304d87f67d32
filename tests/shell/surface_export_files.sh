#!/usr/bin/env bash
# The files of `stlout' and `export' read by independent checkers: a struct reader for
# STL (84 + 50 x facets bytes, unit normals, the corners' turning, the signed volume,
# the colour attribute), a reader for OBJ and MTL (counts, every index a written vertex,
# every usemtl defined, the signed volume), and admesh (debian-packages.txt) over the STL
# files and the OBJ faces: no facet turned the wrong way.
set -u
source "$(dirname "$0")/shell_helpers.bash"
run() { run_logged; }
stl_check() { python3 "$src/tests/validators/stl_check.py" "$@"; }
obj_check() { python3 "$src/tests/validators/obj_check.py" "$@"; }

out=$(printf '%s\n' 'unknot 10 2' 'stlout flavour b' 'stlout ring' 'stlout ascii 2' 'colour 0 red' \
  'stlout flavour colour' 'stlout red' 'stlout ordering cw' 'stlout flavour b' 'stlout cw' \
  'export -yup knot' 'new = 0' 'line 5 5 0 5 5 3' 'name 1 rod' 'export -mat both' 'stop' | run)
check "binary ring: 36084 bytes and 720 facets" \
  '[ "$(stat -c %s ring.stl)" = 36084 ] && grep -q "(720 facets)" <<<"$out"'
check "binary ring: counter-clockwise outward facets" 'stl_check ring.stl --facets 720'
check "ASCII ring: counter-clockwise outward facets" 'stl_check ascii.stl --facets 720'
check "colour ring: pure red is 0xFC00" 'stl_check red.stl --facets 720 --attribute fc00'
check "clockwise ring: the corners turn the other way" 'stl_check cw.stl --facets 720 --ordering cw'
check "y up OBJ: 492 vertices and 480 faces, turning outwards" \
  'obj_check knot.obj --vertices 492 --faces 480 --groups PXcomp0 --outward --stl knot-obj.stl'
check "y up OBJ: the up direction" 'grep -qx "# up direction is y" knot.obj'
check "ring and capped rod with materials, turning outwards" \
  'obj_check both.obj --groups PXcomp0,rod --outward --stl both-obj.stl && [ -s both.mtl ]'
# admesh_clean FILE PARTS: closed, nothing to mend, no facet to turn round, positive volume
admesh_clean() {
  report=$(admesh "$1" 2>&1)
  grep -q "Number of parts       :     $2" <<<"$report" && grep -q "Facets reversed       :     0" <<<"$report" &&
    grep -q "Normals fixed         :     0" <<<"$report" &&
    grep -q "Total disconnected facets        :     0" <<<"$report" &&
    grep -Eq "Volume   :  [0-9]+\.[0-9]+" <<<"$report" || { echo "$report"; false; }
}
for f in ring.stl ascii.stl knot-obj.stl; do
  check "admesh: $f is one closed part facing outwards" "admesh_clean $f 1"
done
check "admesh: the OBJ ring and capped rod face outwards" "admesh_clean both-obj.stl 2"

check_no_sanitizer_report
finish
