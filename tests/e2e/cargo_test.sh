#!/usr/bin/env bash
# The loading yard played by the real game (headless, seed 1, the tutorial done): 1.5-car
# loadings from the map's developer buttons by keyboard (bucket, crane onto a flat car, crane into
# a boxcar, hose into a tank, chute into a hopper), one by dragging the joystick, and one skipped
# by the advert; the records handed to the run checked in the stored
# settings. The developer panel exists in the developer build only; the player build checks that
# a broken yard file stops the start and that the scene runs row 0 on an empty data folder.
set -u
game="$1"
scripts="$2"
variant="${3:-player}"
data="$(cd "$(dirname "$0")/../../data" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"

# The yard's file named by file and field when broken: exit 1.
d="$work/badyard"; mkdir -p "$d"; cp -r "$data" "$d/content"
sed -i 's/"minSilver": [0-9]*/"minSilver": "five"/' "$d/content/scenes/cargo_manipulator.json"
RAILHAUL_CONTENT_DIR="$d/content" "$game" --headless --data-dir "$d" --frames 5 >"$d.out" 2>"$d.err"
check "broken yard file exits 1" test $? -eq 1
check "broken yard file names file and field" grep -q "scenes/cargo_manipulator.json: timer.minSilver" "$d.err"

# An empty data folder straight into the yard: no mission, row 0 (coal, 2 = 20 t).
d="$work/empty"; mkdir -p "$d"
"$game" --headless --seed 1 --data-dir "$d" --scene Cargo_manipulator --frames 200 >"$d.out" 2>"$d.err"
check "empty data folder runs the yard" test $? -eq 0
check "row 0 without a mission" grep -q "Train_car_manager: строка 0 (груз 0, вагон 0)" "$d/log.txt"

[ "$variant" = developer ] || { echo "cargo e2e: the loadings need the developer build"; exit "$failures"; }

pieces_of() {  # pieces_of PREFS KEY: the piece counts of each car in that stored text
  python3 - "$1" "$2" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
text = prefs.get(sys.argv[2], "")
if sys.argv[2] == "Save":
    text = json.loads(text).get("transferDataString", "") if text.startswith("{") else ""
rec = json.loads(text) if text else {}
print(" ".join(f"{c['trainCar_id_data']}:{len(c['cargo'])}:{','.join(sorted({str(p['id_data']) for p in c['cargo']}))}"
               for c in rec.get("TrainCars", [])),
      "loaded" if rec.get("Mission_Data", {}).get("isLoaded") else "not-loaded",
      "auto" if rec.get("isAutoLoad") else "")
PY
}

# kind script, then each car as record:pieces:cargo
while read -r kind script first second; do
  expect="$first $second"
  d="$work/$script"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
  "$game" --headless --seed 1 --data-dir "$d" --script "$scripts/$script.script" >"$d.out" 2>"$d.err"
  check "$script exits 0" test $? -eq 0
  check "$script: a car full" grep -q "Вагон полный" "$d/log.txt"
  check "$script: the train full" grep -q "поезд полный" "$d/log.txt"
  check "$script: two cars" grep -q "Вагонов 2" "$d/log.txt"
  check "$script: handed over" grep -q "TrainCars 2" "$d/log.txt"
  check "$script: restart point" grep -q "Save restart TrainCarManager" "$d/log.txt"
  check "$script: timer events 1 and 2" bash -c "grep '\"event\":\"cargo_load_timer\"' '$d/analytics.jsonl' | grep -q '\"traincar_num\":1' && grep '\"event\":\"cargo_load_timer\"' '$d/analytics.jsonl' | grep -q '\"traincar_num\":2' && test \$(grep -c '\"event\":\"cargo_load_timer\"' '$d/analytics.jsonl') -eq 2"
  for key in RestartData Save; do
    got="$(pieces_of "$d/prefs.json" "$key" 2>/dev/null)"
    check "$script: $key holds $expect, mission loaded (got: $got)" test "$got" = "$expect loaded "
  done
  for shot in arrival mid second end; do
    check "$script: screenshot $shot" is_png "$d/screenshots/${script}_$shot.png"
  done
done <<'LIST'
bulk cargo_bulk 0:6:0 0:3:0
manipulator cargo_manipulator 1:4:1 1:2:1
manipulator_door cargo_manipulator_door 2:6:9 2:3:9
drag cargo_drag 1:4:1 1:2:1
liquid cargo_liquid 3:5:12 3:2:12
bulk_small cargo_bulk_small 4:10:4 4:5:4
LIST

# "Load at once": the run gets no cars, the flag, the event.
d="$work/ads"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
"$game" --headless --seed 1 --data-dir "$d" --script "$scripts/cargo_ads.script" >"$d.out" 2>"$d.err"
check "advert skip exits 0" test $? -eq 0
check "advert skip reported" grep -q '"result":"ads_load"' "$d/analytics.jsonl"
got="$(pieces_of "$d/prefs.json" RestartData 2>/dev/null)"
check "advert skip: no cars, not loaded, isAutoLoad (got: $got)" test "$got" = " not-loaded auto"

# The tutorial's game (no "tutorial_done", its slides stepped past): a quarter longer per car with
# its log line, the tutorial's timer events, the interstitial at the end; "load at once" pays at once.
d="$work/tutorial"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_slide": 36}' >"$d/prefs.json"
"$game" --headless --seed 1 --data-dir "$d" --script "$scripts/cargo_tutorial.script" >"$d.out" 2>"$d.err"
check "tutorial loading exits 0" test $? -eq 0
check "tutorial: car times a quarter longer" grep -q "CargoTimer: orig = 60, tutorial = 75" "$d/log.txt"
check "tutorial: the half car too" grep -q "CargoTimer: orig = 30, tutorial = 37" "$d/log.txt"
check "tutorial: timer events 1 and 2" bash -c "grep '\"event\":\"cargo_load_timer_tutorial\"' '$d/analytics.jsonl' | grep -q '\"traincar_num\":2' && test \$(grep -c '\"event\":\"cargo_load_timer_tutorial\"' '$d/analytics.jsonl') -eq 2 && ! grep -q '\"event\":\"cargo_load_timer\"' '$d/analytics.jsonl'"
check "tutorial: the interstitial at the end" grep -q 'полноэкранная реклама "cargo_load_end_tutorial"' "$d/log.txt"
got="$(pieces_of "$d/prefs.json" RestartData 2>/dev/null)"
check "tutorial: RestartData holds 0:6:0 0:3:0, mission loaded (got: $got)" test "$got" = "0:6:0 0:3:0 loaded "
for shot in arrival mid second end; do
  check "tutorial: screenshot $shot" is_png "$d/screenshots/cargo_tutorial_$shot.png"
done
d="$work/tutorial_ads"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_slide": 36}' >"$d/prefs.json"
"$game" --headless --seed 1 --data-dir "$d" --script "$scripts/cargo_tutorial_ads.script" >"$d.out" 2>"$d.err"
check "tutorial advert skip exits 0" test $? -eq 0
check "tutorial: load at once without an advert" grep -q "обучение, награда без рекламы" "$d/log.txt"
check "tutorial: advert skip reported" grep -q '"event":"cargo_load_timer_tutorial".*"result":"ads_load"' "$d/analytics.jsonl"
got="$(pieces_of "$d/prefs.json" RestartData 2>/dev/null)"
check "tutorial advert skip: no cars, isAutoLoad (got: $got)" test "$got" = " not-loaded auto"

exit "$failures"
