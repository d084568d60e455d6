# Shared by the end-to-end scripts: `check NAME CONDITION...` counts failures in $failures,
# `is_png FILE` tells a PNG by its signature.
failures=0
check() {
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
is_png() { head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'; }
# `saved_silver DIR`: the player's silver in DIR's saved game; `logged DIR PATTERN`: the last
# match of PATTERN in DIR's log; `events DIR PATTERN`: how many analytics lines match PATTERN.
saved_silver() { grep -o 'silver\\":[-0-9.]*' "$1/prefs.json" | head -1 | sed 's/.*://'; }
logged() { grep -o "$2" "$1/log.txt" | tail -1; }
events() { grep -c "$2" "$1/analytics.jsonl"; }
