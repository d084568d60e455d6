# Shared by the end-to-end scripts: `check NAME CONDITION...` counts failures in $failures,
# `is_png FILE` tells a PNG by its signature.
failures=0
check() {
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
is_png() { head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'; }
