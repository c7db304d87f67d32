#!/usr/bin/env bash
# `pdfout` as a user runs it: the PDF of the view is one page with the EPS picture's box
# as its size (ghostscript converts it, as nothing else is set); a converter that fails
# gets an error naming it and no success line; the converter path is shown and set; a
# name holding a quote reaches no Lua source.
set -u
bin=$1; src=$2
for tool in gs pdfinfo; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is not installed (debian-packages.txt)"; exit 1; }
done
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
printf '%s\n' "pdfout -path" "unknot 10 2" "pdfout fig" "pdfout -path /bin/false" "pdfout other" \
  "pdfout -path" "pdfout -path \"not set\"" "pdfout \"it's\"" | \
  env -i PLEXORUM_SPEECH=none PLEXORUM_MIDI=none PATH=/usr/bin:/bin HOME="$tmp" LC_ALL=C PLEXORUM_HOME="$src/home" "$bin" -nographics > out.txt 2>&1
grep -q "PDF written to \`fig.pdf'.$" out.txt || fail "no success line for fig.pdf"
pdfinfo fig.pdf > info.txt 2>&1 || fail "pdfinfo does not read fig.pdf"
grep -q "^Pages: *1$" info.txt || fail "fig.pdf is not one page"
box=$(grep "^%%BoundingBox:" fig.eps | awk '{print $4 - $2, $5 - $3}')
size=$(awk '/^Page size:/ {printf "%d %d", $3 + 0.5, $5 + 0.5}' info.txt)
[ "$box" = "$size" ] || fail "page size $size is not the EPS box $box"
grep -q " \*\*\* the converter \`/bin/false' did not write \`other.pdf'" out.txt || fail "no error for the failing converter"
grep -q "PDF written to \`other.pdf'" out.txt && fail "a success line for the failed conversion"
grep -q "path is \`/bin/false'" out.txt || fail "the path was not set"
[ "$(grep -c "PDF written" out.txt)" = 2 ] || fail "expected two PDFs: $(grep "PDF written" out.txt)"
grep -q "a file name holding a double quote\|PDF written to \`it's.pdf'" out.txt || fail "the quoted name: $(tail -3 out.txt)"
[ "$failures" = 0 ] || { cat out.txt; exit 1; }
echo "pdfout: all checks passed"
