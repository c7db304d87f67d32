#!/usr/bin/env bash
# The files of objout, lobjout, jvxout, psdl, sdl, dxf, sdxf, pdxf, kpath, povray and
# anout read by independent checkers: a closed-mesh reader for OBJ, xmllint and
# ElementTree for JVX, ezdxf (audit and reader) for the DXF meshes, paths and faces,
# POV-Ray rendering the patches inside a wrapper scene, a chain composer for .anim,
# and METAFONT (texlive-binaries) running the characters of `mf' on a base file.
set -u
source "$(dirname "$0")/shell_helpers.bash"
run() { run_logged; }
home=$src/home
py=/usr/bin/python3
files() { $py "$src/tests/validators/export_files_check.py" "$@"; }

out=$(printf '%s\n' 'unknot 10 2' 'objout knot' 'objout normals tube' 'jvxout' 'Debug = 1' 'psdl pic MyShader' 'Debug = 0' \
  'sdl' 'dxf' 'sdxf part 1 1' 'kpath' 'kpath p10 0 ncur' 'kpath p15 3 2' 'pdxf' 'povray' 'anout ring' 'coords ring.txt' \
  'mode c' 'dxf faces' 'mode s' 'unknot 3 2' 'lobjout tri' 'torus 2 4' 'anout chain' 'coords chain.txt' \
  'jvxout a<b&c' 'mode b' 'jvxout beads' 'mode c' 'jvxout cyl' 'stop' | run)
check "OBJ: 360 vertices, g knot00, 360 faces, a closed quad mesh" 'files closed-obj knot.obj 360 && grep -qx "g knot00" knot.obj'
check "OBJ with normals: a normal after every vertex, faces i//i" \
  '[ "$(grep -c "^vn " tube.obj)" = 360 ] && grep -qE "^f [0-9]+//[0-9]+ " tube.obj && files closed-obj tube.obj 360'
check "line OBJ of a closed triangle" '[ "$(grep "^l" tri.obj | tr "\n" ,)" = "l 1 2,l 2 3,l 3 1," ]'
check "JVX: well-formed" 'xmllint --noout --nonet knot.jvx'
check "JVX: the file name escaped in the title" 'xmllint --noout --nonet "a<b&c.jvx" && grep -qF "<title>a&lt;b&amp;c.jvx</title>" "a<b&c.jvx"'
check "JVX: Component #0 has 361 points and 360 faces" 'files jvx knot.jvx "Component #0" 361 360'
check "JVX: beads are icosahedra" 'xmllint --noout --nonet beads.jvx && files jvx beads.jvx "Bead #0" 12 20'
check "JVX: cylinders" 'xmllint --noout --nonet cyl.jvx && files jvx cyl.jvx "Cylinder #0" 36 24'
check "SDL faces: 360 faces and 360 instances" \
  '[ "$(grep -c "^face KnotFace" picD.sdl)" = 360 ] && [ "$(grep -c "instance KnotFace" picM.sdl)" = 360 ] && grep -q "shader = (MyShader)" picD.sdl'
check "SDL patch: 15 rows of 33 control vertices" 'grep -q "Number of CVs in U is 12, in V is 30." <<<"$out" && files sdl-patch knot.sdl 15 33'
ezdxf_mesh() {
  $py - "$@" <<'PY'
import sys, ezdxf
from ezdxf import recover
path, kind, a, b = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
doc, auditor = recover.readfile(path)
if auditor.has_errors or auditor.has_fixes:
    sys.exit("audit: %d errors, %d fixes" % (len(auditor.errors), len(auditor.fixes)))
msp = doc.modelspace()
if kind == "mesh":
    (p,) = [e for e in msp if e.dxftype() == "POLYLINE"]
    ok = p.get_mode() == "AcDbPolygonMesh" and (p.dxf.m_count, p.dxf.n_count) == (a, b) and len(p.vertices) == a * b
elif kind == "path":
    (p,) = [e for e in msp if e.dxftype() == "POLYLINE"]
    ok = p.get_mode() == "AcDb3dPolyline" and len(p.vertices) == a
else:
    ok = len(msp.query("3DFACE")) == a
sys.exit(0 if ok else "unexpected " + kind)
PY
}
check "DXF mesh: 30 x 12, audited clean" 'ezdxf_mesh knot.dxf mesh 30 12'
check "fudged DXF mesh: 31 x 13" 'grep -q "ufudge = 1, vfudge = 1." <<<"$out" && ezdxf_mesh part.dxf mesh 31 13'
check "DXF path: 30 vertices" 'ezdxf_mesh knot-path.dxf path 30 0'
check "DXF faces of the cylinders: 120 3DFACEs" 'grep -q "Writing DXF 3DFACEs." <<<"$out" && ezdxf_mesh faces.dxf faces 120 0'
check "paths: 30, 10 and 15 points" \
  '[ "$(wc -l < knot-path)" = 30 ] && [ "$(wc -l < p10)" = 10 ] && [ "$(wc -l < p15)" = 15 ]'
check "POV-Ray: 360 patches" '[ "$(grep -c "bicubic_patch" knot.pov)" = 360 ]'
pov_renders() {
  cp "$src/tests/fixtures/export/povray_scene.pov" . &&
    timeout 100 povray +Ipovray_scene.pov +Orender.ppm +FP +W80 +H60 -D +WT1 > pov.log 2>&1 &&
    $py -c "
import sys
d = open('render.ppm', 'rb').read()
w, h = 80, 60
pixels = d[-w * h * 3:]
sys.exit(0 if sum(1 for i in range(0, len(pixels), 3) if pixels[i] > 40) > 10 else 'nothing drawn')
" || { cat pov.log; false; }
}
check "POV-Ray renders the patches in the wrapper scene" 'pov_renders'
check "anim: the chain of the ring meets its beads" 'files anim ring.anim ring.txt'
check "anim: the two chains of torus 2 4 meet their beads" 'files anim chain.anim chain.txt'
out=$(printf '%s\n' 'torus 2 3' 'qmop scale 1000' 'qmap slabs slabs' 'coords slabs.txt' 'stop' | run)
check "map: every slab holds its edge midpoint behind its planes" 'files map-slabs slabs.map slabs.txt 1000'
mkdir font && (cd font && printf '%s\n' 'torus 2 3' 'mf' 'mf A' 'stop' | run > /dev/null)
mf_runs() {
  (cd font && cp "$src/tests/fixtures/export/knotbase.mf" . &&
    timeout 60 mf '\mode:=proof; batchmode; input knotbase; input knotchar; end.' < /dev/null > /dev/null 2>&1
    ! grep -q "^!" knotbase.log && grep -q "(2 characters" knotbase.log || { cat knotbase.log; false; })
}
check "METAFONT: the two characters run on the base file without an error" 'mf_runs'
check "METAFONT: three strands erased per character" '[ "$(grep -c "^erasestringdraw" font/knotchar.mf)" = 6 ]'
# a home folder without the DXF templates: refused, nothing written
mkdir nohome && cp -r "$src/home/." nohome/ && rm nohome/Header.dxf nohome/Bspline-curve-header.dxf
home=$tmp/nohome
out=$(printf '%s\n' 'unknot 10 2' 'dxf gone' 'pdxf gone' 'stop' | run)
check "missing templates: reported, no file" \
  '[ "$(grep -c "can.t find file" <<<"$out")" = 2 ] && [ ! -e gone.dxf ] && ! grep -q "Data written" <<<"$out"'

check_no_sanitizer_report
finish
