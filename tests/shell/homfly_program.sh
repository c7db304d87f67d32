#!/usr/bin/env bash
# The HOMFLY program's command-line forms: the crossing data on standard input with its
# header line, a Gauss code file in the three conventions, -out, and the refusals (a
# message on standard error, status 1, or 2 for usage, and nothing on standard output).
set -u
bin=$1; src=$2
homfly=$src/home/resource/linux/homfly
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
pass=0; fail=0
ok() { pass=$((pass + 1)); }
bad() { echo "FAIL: $*"; fail=$((fail + 1)); }
# expect NAME STATUS STDOUT [STDIN-FILE] -- ARGS...: status and standard output; a refusal
# also writes a message
expect() {
  local name=$1 status=$2 want=$3 input=$4; shift 5
  local out err got
  out=$("$homfly" "$@" < "$input" 2> "$tmp/err"); got=$?
  err=$(cat "$tmp/err")
  if [ "$got" != "$status" ]; then bad "$name: status $got, not $status ($err)"
  elif [ "$out" != "$want" ]; then bad "$name: printed '$out', not '$want'"
  elif [ "$status" != 0 ] && [ -z "$err" ]; then bad "$name: no message"
  elif [ "$status" = 0 ] && [ -n "$err" ]; then bad "$name: message '$err'"
  else ok; fi
}
[ -x "$homfly" ] || { echo "FAIL: $homfly is not built"; exit 1; }

# the left trefoil as crossing data and as a Gauss code
printf '1\n\n6\n\n1 1  2 -1  3 1  1 -1  2 1  3 -1  \n\n1 -1\n2 -1\n3 -1\n' > "$tmp/trefoil.data"
echo 'a1-b2-a3-b1-a2-b3-' > "$tmp/trefoil.gauss"
: > "$tmp/empty"
expect "crossing data" 0 $'The polynomial in v and z:\nv^-2*z^2 + 2*v^-2 - v^-4' "$tmp/trefoil.data" -- -stdin -quiet -px
expect "crossing data in (a, z)" 0 $'The polynomial in a and z:\n-a^4 + a^2*z^2 + 2*a^2' "$tmp/trefoil.data" -- -stdin -quiet -px -vars az
expect "Gauss code" 0 'v^-2*z^2 + 2*v^-2 - v^-4' "$tmp/empty" -- -gauss "$tmp/trefoil.gauss"
expect "Gauss code, vz" 0 'v^-2*z^2 + 2*v^-2 - v^-4' "$tmp/empty" -- -gauss "$tmp/trefoil.gauss" -vars vz
expect "Gauss code, az" 0 '-a^4 + a^2*z^2 + 2*a^2' "$tmp/empty" -- -vars az -gauss "$tmp/trefoil.gauss"
expect "Gauss code, lm" 0 '-l^4 + l^2*m^2 - 2*l^2' "$tmp/empty" -- -gauss "$tmp/trefoil.gauss" -vars lm
echo > "$tmp/unknot.gauss"
expect "unknot" 0 '1' "$tmp/empty" -- -gauss "$tmp/unknot.gauss"
echo '|' > "$tmp/unlink.gauss"
expect "unlink" 0 '-v*z^-1 + v^-1*z^-1' "$tmp/empty" -- -gauss "$tmp/unlink.gauss"
printf '2\n\n0\n\n\n\n0\n\n\n\n' > "$tmp/unlink.data"
expect "unlink as crossing data" 0 $'The polynomial in v and z:\n-v*z^-1 + v^-1*z^-1' "$tmp/unlink.data" -- -stdin -quiet -px

# -out: the polynomial goes to the file alone
expect "-out" 0 '' "$tmp/empty" -- -gauss "$tmp/trefoil.gauss" -vars lm -out "$tmp/result"
[ "$(cat "$tmp/result" 2>/dev/null)" = '-l^4 + l^2*m^2 - 2*l^2' ] && ok || bad "-out wrote '$(cat "$tmp/result" 2>/dev/null)'"

# the workbench's own code of `torus 2 3` and its mirror
code=$(printf 'torus 2 3\ngauss\nreflect z\ngauss\n' | env -i HOME="$tmp" PATH=/usr/bin:/bin PLEXORUM_HOME="$src/home" \
       "$bin" -nographics 2>&1 | grep -o '[ab][0-9][^ ]*')
head -1 <<< "$code" > "$tmp/torus.gauss"; tail -1 <<< "$code" > "$tmp/mirror.gauss"
expect "torus 2 3" 0 'v^-2*z^2 + 2*v^-2 - v^-4' "$tmp/empty" -- -gauss "$tmp/torus.gauss"
expect "torus 2 3 reflected" 0 '-v^4 + v^2*z^2 + 2*v^2' "$tmp/empty" -- -gauss "$tmp/mirror.gauss"

# refusals
echo 'a1-b2-' > "$tmp/bad.gauss"
echo 'a1+b2+b1+a2+' > "$tmp/virtual.gauss"
printf '1\n\n2\n\n1 1  1 -1\n' > "$tmp/nosign.data"
expect "bad Gauss code" 1 '' "$tmp/empty" -- -gauss "$tmp/bad.gauss"
expect "no planar diagram" 1 '' "$tmp/empty" -- -gauss "$tmp/virtual.gauss"
expect "bad crossing data" 1 '' "$tmp/nosign.data" -- -stdin -quiet -px
expect "empty crossing data" 1 '' "$tmp/empty" -- -stdin -quiet -px
expect "missing file" 1 '' "$tmp/empty" -- -gauss "$tmp/none.gauss"
rm -f "$tmp/result"
expect "bad code with -out" 1 '' "$tmp/empty" -- -gauss "$tmp/bad.gauss" -out "$tmp/result"
[ ! -e "$tmp/result" ] && ok || bad "a refused code wrote its -out file"
expect "unwritable -out" 1 '' "$tmp/empty" -- -gauss "$tmp/trefoil.gauss" -out "$tmp/no/such/folder"
expect "no arguments" 2 '' "$tmp/empty" --
expect "-gauss without a file" 2 '' "$tmp/empty" -- -gauss
expect "both inputs" 2 '' "$tmp/trefoil.data" -- -stdin -gauss "$tmp/trefoil.gauss"
expect "unknown variables" 2 '' "$tmp/empty" -- -gauss "$tmp/trefoil.gauss" -vars xy
expect "unknown word" 2 '' "$tmp/empty" -- -gauss "$tmp/trefoil.gauss" -fast

echo "$pass passed, $fail failed"
[ $fail = 0 ]
