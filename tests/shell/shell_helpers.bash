# Shared by the shell tests that run plexorum themselves (source it first): the program
# and the source tree from the test's arguments (BIN SRC), a fresh working folder that
# is removed at the end, and the tally of checks.
bin=$1; src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
passed=0; failed=0
# check NAME CONDITION: counts the condition (a shell expression); a failure shows $out.
check() { if eval "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; echo "$out"; fi; }
# The tally, and the test's status.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
}
