# Sourced by the command-line tests: a scratch folder ($work, removed on exit) and a tally of
# named checks, reported at the end by `report` (its status fails when any check did).
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
report() {  # report TITLE
  echo "$1: $passes passed, $failures failed"
  test "$failures" -eq 0
}
