#!/usr/bin/env bash
# Ghostscript reads every EPS picture style: each file is accepted (exit 0) and what it
# draws lies inside its declared %%BoundingBox, within 2 points.
set -u
bin=$1; src=$2
if ! command -v gs >/dev/null; then echo "ghostscript (gs) is not installed: skipped"; exit 0; fi
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
# a raw 4 x 4 texture for psmode 30
{ printf 'P5\n# texture\n4 4\n255\n'; printf '\000\100\200\377%.0s' 1 2 3 4; } > tex.pgm
styles="40 41 42 43 44 45 0 5 10 11 1 2 3 4 13"
{
  echo "unknot 12 2"
  echo "rotate x 30"
  echo "name set ring(1)"
  for m in $styles; do echo "psmode = $m"; echo "psout s$m"; done
  echo "psoption texture tex.pgm"; echo "psmode = 30"; echo "psout s30"
  # beads and cylinders, each prolog and layer
  echo "mode cb"; echo "psout bc"; echo "psout nolimit -1"
  echo "ccmode = 4"; echo "psout bc4"; echo "ccmode = 2"
  echo "mode c"; echo "psout conly"; echo "mode b"; echo "psout bonly"; echo "mode s"
  # the older method in string, shaded, flat and texture styles, a broken surface, crossings
  echo "psold = 1"
  for m in 40 42 43 44 0 11 1 13 30; do echo "psmode = $m"; echo "psout o$m"; done
  echo "psold = 0"; echo "psmode = 1"; echo "psout obroken br"
  echo "psold = 1"; echo "psmode = 44"; echo "psxing = 1"; echo "psout ox"; echo "psold = 0"
  echo "psmode = 44"
  echo "psxing = 1"; echo "psout x1"
  echo "psxing = 2"; echo "psout x2"
  echo "psxing = 0"
  echo "psoption name"
  echo "psoption clip circle 1.3"
  echo "psoption frame circle 1.2"
  echo "psoption frame linewidth 0.1"
  echo "psoption fancy draw 7"
  echo "psoption bbox smallest"
  echo "psout deco"
  echo "psoption bbox fullpage"
  echo "psout page"
  echo "stop"
} | HOME=$tmp PLEXORUM_HOME=$src/home "$bin" -nographics > out.txt 2>&1
pass=0; fail=0
if [ -e nolimit.eps ]; then echo "FAIL: a bad subdivision limit wrote nolimit.eps"; fail=$((fail + 1)); fi
for f in s30 s40 s41 s42 s43 s44 s45 s0 s5 s10 s11 s1 s2 s3 s4 s13 x1 x2 deco page \
         bc bc4 conly bonly o40 o42 o43 o44 o0 o11 o1 o13 o30 obroken ox; do
  if [ ! -f "$f.eps" ]; then echo "FAIL: $f.eps was not written"; fail=$((fail + 1)); continue; fi
  read -r _ dx0 dy0 dx1 dy1 < <(grep -m1 '^%%BoundingBox:' "$f.eps")
  if ! got=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$f.eps" 2>&1); then
    echo "FAIL: gs refused $f.eps: $got"; fail=$((fail + 1)); continue
  fi
  read -r _ bx0 by0 bx1 by1 < <(echo "$got" | grep -m1 '^%%BoundingBox:')
  if [ $((bx0 + 2 < dx0 || by0 + 2 < dy0 || bx1 > dx1 + 2 || by1 > dy1 + 2)) = 1 ]; then
    echo "FAIL: $f.eps draws $bx0 $by0 $bx1 $by1 outside its box $dx0 $dy0 $dx1 $dy1"; fail=$((fail + 1))
  else
    pass=$((pass + 1))
  fi
done
if grep -qE 'ERROR: [A-Za-z]+Sanitizer|: runtime error: ' out.txt; then echo "FAIL: a sanitizer report"; cat out.txt; exit 1; fi
echo "$pass passed, $fail failed"
[ "$fail" = 0 ]
