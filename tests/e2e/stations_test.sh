#!/usr/bin/env bash
# A whole run through the stations with the real executable (developer build: the map's
# three-stop test route): the stop and coupling at the mission's start, the station menu at the
# add-on station (a refill, the offer), the finish stop and the result doubled, then the map; a
# second run leaves the result by the garage. The balances in "Save" must match what the result
# paid, the restart point must be gone and one "level_finish" "win" sent.
set -u
game="$1"
scripts="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"


d="$work/stations"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
"$game" --headless --seed 7 --data-dir "$d" --script "$scripts/stations.script" >"$d.out" 2>"$d.err"
check "stations run exits 0" test $? -eq 0
for shot in stations_start stations_bar_flags stations_menu stations_menu_refuelled stations_offer stations_result stations_result_doubled; do
  check "screenshot $shot" is_png "$d/screenshots/$shot.png"
done
check "the train stopped at the mission's start" grep -q "Остановка для погрузки" "$d/log.txt"
check "a zone was left with a save" grep -q "Вы ВЫшли из зоны станции" "$d/log.txt"
check "the station was recorded as current" grep -q "Записали станцию как текущую" "$d/log.txt"
check "the refill was paid in silver" test "$(grep -c 'script: line .*: click Repair_fuel' "$d/log.txt")" -eq 1
balance="$(logged "$d" 'двойная награда [^;]*; баланс серебра [-0-9]*' | sed 's/.* //')"
check "the doubled reward was paid" test -n "$balance"
check "the saved silver is the balance after doubling ($balance)" test "$(saved_silver "$d")" = "$balance.0"
check "no restart point after the finish" bash -c "! grep -q RestartData '$d/prefs.json'"
check "one level_finish win" test "$(grep -c '"event":"level_finish".*"result":"win"' "$d/analytics.jsonl")" -eq 1

d="$work/garage"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
"$game" --headless --seed 7 --data-dir "$d" --script "$scripts/stations_garage.script" >"$d.out" 2>"$d.err"
check "garage leave exits 0" test $? -eq 0
balance="$(logged "$d" 'выплата [^;]*; баланс серебра [-0-9]*' | sed 's/.* //')"
check "garage leave: the saved silver is the paid balance ($balance)" test "$(saved_silver "$d")" = "$balance.0"
check "garage leave: no restart point" bash -c "! grep -q RestartData '$d/prefs.json'"
check "garage leave: one level_finish win" test "$(grep -c '"event":"level_finish".*"result":"win"' "$d/analytics.jsonl")" -eq 1

# A restart point with a station 999 and a mission start of -5 (its route and mission dropped for
# the map's): logged, the run goes on, exit 0.
d="$work/bad_restart"; mkdir -p "$d"
python3 - "$(dirname "$0")/../fixtures/stations/bad_restart.json" "$d/prefs.json" <<'PY'
import json, sys
json.dump({"cons": 1, "tutorial_done": 1, "RestartData": open(sys.argv[1]).read()}, open(sys.argv[2], "w"))
PY
"$game" --headless --seed 7 --data-dir "$d" --script "$scripts/stations_bad_restart.script" >"$d.out" 2>"$d.err"
check "bad restart point: exits 0" test $? -eq 0
check "bad restart point: the station outside the list is logged" grep -q "маршрут со станцией вне списка" "$d/log.txt"
check "bad restart point: the bad mission is logged" grep -q "миссия с неизвестным заказчиком или станцией" "$d/log.txt"
check "bad restart point: the run drove on" is_png "$d/screenshots/bad_restart.png"

# The same restart point with its route mended (the station and the mission's start valid): its
# weather reaches the run, a weight of -50 and frictions of 1e39 (refused by the reader) and 1e30
# (mended by the weather) count as 0; the run drives on and exits 0.
d="$work/bad_weather"; mkdir -p "$d"
python3 - "$(dirname "$0")/../fixtures/stations/bad_restart.json" "$d/prefs.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
for s in r["generator_settings"]["Stantions"]:
    if s["id_data"] == 999: s["id"], s["id_data"] = "st_10", 10
r["Mission_Data"]["start"] = 10
json.dump({"cons": 1, "tutorial_done": 1, "RestartData": json.dumps(r)}, open(sys.argv[2], "w"))
PY
"$game" --headless --seed 7 --data-dir "$d" --script "$scripts/stations_bad_restart.script" >"$d.out" 2>"$d.err"
check "bad weather: exits 0" test $? -eq 0
check "bad weather: the route is kept" bash -c "! grep -q 'маршрут со станцией вне списка' '$d/log.txt'"
check "bad weather: the weight -50 is logged as 0" grep -q "Погода 0: вес -50 не годится, считается 0" "$d/log.txt"
check "bad weather: the friction 1e30 is logged as 0" grep -q "Погода 1: трение 1e+30 не годится, считается 0" "$d/log.txt"
check "bad weather: a weather is drawn" grep -q "Установлена погода " "$d/log.txt"
check "bad weather: the run drove on" is_png "$d/screenshots/bad_restart.png"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
