#!/usr/bin/env bash
# The mission result played with the real executable (developer build: the map's test-line
# drive with a commerce mission): drive, finish, double the reward through the stand-in
# advert, leave to the map; a second run leaves to the garage. The balances in "Save" must
# match what the result paid, the restart point must be gone and one "level_finish" "win" sent.
set -u
game="$1"
scripts="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"


d="$work/result"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
"$game" --headless --data-dir "$d" --script "$scripts/result.script" >"$d.out" 2>"$d.err"
check "result run exits 0" test $? -eq 0
for shot in result_before result_after; do check "screenshot $shot" is_png "$d/screenshots/$shot.png"; done
check "the result paid 301 silver and the quality bonus 61" grep -q "выплата серебро 362 золото 3 чертежи 2" "$d/log.txt"
check "the doubled reward repeats the silver and the blueprints" grep -q "двойная награда серебро 362 чертежи 2" "$d/log.txt"
balance="$(logged "$d" 'двойная награда [^;]*; баланс серебра [0-9]*' | sed 's/.* //')"
check "the saved silver is the balance after doubling ($balance)" test "$(saved_silver "$d")" = "$balance.0"
check "no restart point after the finish" bash -c "! grep -q RestartData '$d/prefs.json'"
check "one level_finish win" test "$(grep -c '"event":"level_finish".*"result":"win"' "$d/analytics.jsonl")" -eq 1
check "the win jingle is in the pack" bash -c "! grep -q 'No sound named \"win_jingle\"' '$d/log.txt'"

# Leaving by the garage button: the garage's page is the garage tab.
d="$work/garage"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
"$game" --headless --data-dir "$d" --script "$scripts/result_garage.script" >"$d.out" 2>"$d.err"
check "garage leave exits 0" test $? -eq 0
check "garage leave: paid once, no doubling" bash -c "! grep -q 'двойная награда' '$d/log.txt'"
balance="$(logged "$d" 'выплата [^;]*; баланс серебра [0-9]*' | sed 's/.* //')"
check "garage leave: the saved silver is the paid balance ($balance)" test "$(saved_silver "$d")" = "$balance.0"
check "garage leave: the garage tab" grep -q 'activeMenu\\\\\\":2' "$d/prefs.json"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
