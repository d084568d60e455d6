#!/usr/bin/env bash
# The developer rig driven by its script: the readout lines logged each second show the drive,
# the valves and the stop; the screenshots are for the developer to look at.
set -u
game="$1"
script="$2"
work="${RAILHAUL_RIG_SHOTS:-$(mktemp -d)}"
mkdir -p "$work"
failures=0
check() {
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
is_png() { head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'; }
echo '{"cons": 1}' >"$work/prefs.json"
"$game" --headless --seed 7 --data-dir "$work" --scene TrainRig --script "$script" >"$work/out.txt" 2>"$work/err.txt"
status=$?
log="$work/log.txt"
check "rig script exits 0" test "$status" -eq 0
check "rig built" grep -q "TrainRig: .* with 2 cars" "$log"
lines() { grep -o 'TrainRig t=[^"]*' "$log"; }
field() { lines | sed -n "s/.* $1=\([-0-9.]*\).*/\1/p"; }
top=$(field v | sort -g | tail -1)
check "drives above 30 km/h (top $top)" awk "BEGIN { exit !($top > 30) }"
sand_min=$(field sand | sort -g | head -1); sand_max=$(field sand | sort -g | tail -1)
check "sand runs while its valve is open ($sand_max -> $sand_min)" awk "BEGIN { exit !($sand_min < $sand_max) }"
water_min=$(field water | sort -g | head -1); water_max=$(field water | sort -g | tail -1)
check "water runs while its valve is open ($water_max -> $water_min)" awk "BEGIN { exit !($water_min < $water_max) }"
last=$(field v | tail -1)
check "stopped at the end (v $last)" awk "BEGIN { exit !($last < 0.5) }"
for shot in rig_driving rig_slipping rig_stop; do check "$shot screenshot" is_png "$work/screenshots/$shot.png"; done
[ -z "${RAILHAUL_RIG_SHOTS:-}" ] && rm -rf "$work"
exit $failures
