#!/usr/bin/env bash
# The tutorial's first run through its stations with the real executable (both builds), on a
# content copy whose tutorial mission starts at the player's station with an add-on on the way
# (the shipped one starts a station away, for the tutorial's slides; its route has no add-on). The yard's "load at once" is granted without an advert, the
# station menu's repair-all is free, the add-on taken at the intermediate station is coupled on
# the spot (no second loading), and the result pays once, doubles without an advert, saves and
# leads to the map with the "level_end_tutorial" full-screen advert.
set -u
game="$1"
scripts="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"


content="$work/content"; cp -r "$scripts/../../../data" "$content"
python3 - "$content/scenes/map.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
m = d["tutorial_missions"][0]
m["start"] = 0
m["path"] = ["stations/st_0", "stations/st_1", "stations/st_3"]
json.dump(d, open(sys.argv[1], "w"), ensure_ascii=False, indent=1)
PY
d="$work/tutorial"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_slide": 36}' >"$d/prefs.json"
RAILHAUL_CONTENT_DIR="$content" "$game" --headless --seed 7 --data-dir "$d" --script "$scripts/stations_tutorial.script" >"$d.out" 2>"$d.err"
check "tutorial run exits 0" test $? -eq 0
for shot in yard run_start menu menu_repaired offer coupled result result_doubled; do
  check "screenshot tutorial_$shot" is_png "$d/screenshots/tutorial_$shot.png"
done

# The loading: the yard's skip is granted at once, one loading in the whole run.
check "the yard's load at once needs no advert" grep -q '"event":"cargo_load_timer_tutorial".*"result":"ads_load"' "$d/analytics.jsonl"
check "one loading in the run (the add-on is not loaded in the yard)" test "$(events "$d" '"cargo_load_timer')" -eq 1
check "the mission's start is not counted in the tutorial" bash -c "! grep -q level_start_count '$d/prefs.json'"

# The station menu: repair-all granted without an advert; the add-on coupled at once.
check "repair-all asked for" grep -q 'запрос рекламы за награду "repair_all"' "$d/log.txt"
check "repair-all and the doubling granted without adverts" test "$(grep -c 'обучение, награда без рекламы' "$d/log.txt")" -eq 3
check "no advert shown for a reward" bash -c "! grep -q '\"event\":\"video_ads_watch\"' '$d/analytics.jsonl'"
check "the add-on coupled at once" grep -q 'Stantion menu: доп. груз [0-9]* прицеплен сразу, вагонов в поезде 2' "$d/log.txt"
check "the add-on counted at the finish" grep -q "Доп миссия засчитана" "$d/log.txt"

# The result: paid from the starting 300 (the repair cost nothing), doubled, saved, one win.
paid="$(logged "$d" 'выплата серебро [0-9]*' | sed 's/.* //')"
first="$(logged "$d" 'выплата [^;]*; баланс серебра [-0-9]*' | sed 's/.* //')"
check "the payment starts from the untouched 300 silver ($paid -> $first)" test -n "$paid" -a "$first" = "$((300 + paid))"
balance="$(logged "$d" 'двойная награда [^;]*; баланс серебра [-0-9]*' | sed 's/.* //')"
check "the doubling pays the same silver again ($balance)" test -n "$balance" -a "$balance" = "$((first + paid))"
check "the saved silver is the balance after doubling" test "$(saved_silver "$d")" = "$balance.0"
check "no restart point after the finish" bash -c "! grep -q RestartData '$d/prefs.json'"
check "one level_finish win with the add-on accepted" \
  test "$(events "$d" '"event":"level_finish".*"addMission_accepted":true.*"result":"win"')" -eq 1
check "leaving shows the tutorial's full-screen advert" grep -q 'полноэкранная реклама "level_end_tutorial"' "$d/log.txt"
check "the advert's report names level_end_tutorial" grep -q '"placement":"level_end_tutorial"' "$d/analytics.jsonl"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
