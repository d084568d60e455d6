#!/usr/bin/env bash
# The tutorial played by the real game (headless, a fresh data folder with the consent given):
# every slide is started and finished in order, with a screenshot of each; the last one ends
# the tutorial and the game starts over in the garage with no slide.
set -u
game="$1"
scripts="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"
d="$work/tutorial"; mkdir -p "$d"; echo '{"cons": 1}' >"$d/prefs.json"
timeout 500 "$game" --headless --data-dir "$d" --script "$scripts/tutorial.script" >"$d.out" 2>"$d.err"
check "tutorial script exits 0" test $? -eq 0
# Slides 1..36: step n = id + 1, each started then finished, nothing in between.
want=""
for id in $(seq 1 36); do want="$want start$((id + 1)) finish$((id + 1))"; done
got=$(grep '"tutorial"' "$d/analytics.jsonl" | grep -o '"step_[a-z]*": *-\?[0-9]*' | sed 's/"step_\([a-z]*\)": *\(-\?[0-9]*\)/\1\2/' | tr '\n' ' ')
check "steps in order" test " ${got% }" = "$want"
check "progress stored" grep -q '"tutorial_slide": 36' "$d/prefs.json"
check "the tutorial is done" grep -q '"tutorial_done": 1' "$d/prefs.json"
check "the end starts the game over from the splash" test "$(grep -c 'Splash: до загрузки' "$d/log.txt")" -eq 2
check "the tutorial's pay and upgrade were saved" bash -c "grep -q 'Прокачали' '$d/log.txt'"
for shot in 01 02 03 04 05 06 07 08 09 10 11 12 13 14 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 end; do
  check "slide screenshot $shot" is_png "$d/screenshots/tutorial_$shot.png"
done
if [ "$failures" -ne 0 ]; then
  echo "log tail:"; tail -20 "$d/log.txt"; cat "$d.err"
fi
exit $((failures != 0))
