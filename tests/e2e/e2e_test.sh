#!/usr/bin/env bash
# The game started for real (headless, a temporary data folder) and driven by scripts.
set -u
game="$1"
scripts="$2"
variant="${3:-player}"  # player or developer: the map's test routes exist in the developer build only
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"
run() {  # run DATA_DIR SCRIPT: the exit status is left in $status
  "$game" --headless --data-dir "$1" --script "$2" >"$1.out" 2>"$1.err"
  status=$?
}

# Consent given before: Splash, the consent step, SplashLoader, Menu; "GDPR" and the save stored.
d="$work/consented"; mkdir -p "$d"; echo '{"cons": 1}' >"$d/prefs.json"
run "$d" "$scripts/boot_to_menu.script"
check "consented boot exits 0" test "$status" -eq 0
check "consent flow ran" grep -q "Orva flow finished!" "$d/log.txt"
check "GDPR stored" grep -q '"GDPR": 1' "$d/prefs.json"
check "Save stored" grep -q '"Save": ' "$d/prefs.json"
check "Save2 stored" grep -q '"Save2": ' "$d/prefs.json"
check "first loading screenshot" is_png "$d/screenshots/splash_loader.png"
check "garage screenshot" is_png "$d/screenshots/menu.png"

# Empty data folder: the GDPR dialog waits until its accept button is pressed.
d="$work/first"; mkdir -p "$d"
run "$d" "$scripts/gdpr_accept.script"
check "first start exits 0" test "$status" -eq 0
check "dialog shown" grep -q "GDPR window is shown! Wait for confirmation" "$d/log.txt"
check "consent stored" grep -q '"cons": 1' "$d/prefs.json"
check "GDPR stored after accept" grep -q '"GDPR": 1' "$d/prefs.json"
check "dialog screenshot" is_png "$d/screenshots/gdpr.png"

# The tour through the loading scene, with the bar part-way: the tutorial's game, its slides
# stepped past (the tutorial's own run shows them).
d="$work/tour"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_slide": 36}' >"$d/prefs.json"
run "$d" "$scripts/tour.script"
check "tour exits 0" test "$status" -eq 0
check "loading screenshot" is_png "$d/screenshots/loading_part_way.png"

# The region map after the tutorial: pan, zoom, a station and its route, both tabs, a card, the
# urgent mission and fast travel through the stand-in adverts, the planner, a mission start.
d="$work/map"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
"$game" --headless --seed 5 --data-dir "$d" --script "$scripts/map.script" >"$d.out" 2>"$d.err"
check "map tour exits 0" test $? -eq 0
check "route drawn from the route button" grep -q "script: line .*: click ButtonPath" "$d/log.txt"
check "urgent mission's advert asked for" grep -q 'fire_mission_unlock' "$d/log.txt"
check "fast travel's advert asked for" grep -q '"fast_travel"' "$d/log.txt"
check "mission handed to the run" grep -q "Save restart StManager" "$d/log.txt"
check "restart point stored" grep -q '"RestartData": ' "$d/prefs.json"
check "mission start counted" grep -q '"level_start_count": 1' "$d/prefs.json"
for shot in 01_open 02_pan 03_zoom 04_station 05_route 05b_board_hidden 06_commerce 07_card 08_urgent_unlocked 09_teleport 10_travelled 11_planner 12_loading; do
  check "map screenshot $shot" is_png "$d/screenshots/map_$shot.png"
done

# The map during the tutorial (slides stepped past): the tutorial's mission, then loading at
# its start station.
d="$work/map_tutorial"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_slide": 36}' >"$d/prefs.json"
run "$d" "$scripts/map_tutorial.script"
check "tutorial map exits 0" test "$status" -eq 0
check "tutorial start not counted" bash -c "! grep -q level_start_count '$d/prefs.json'"
check "tutorial board screenshot" is_png "$d/screenshots/map_tutorial_board.png"

# A damaged map file stops the start, naming the file and the field.
d="$work/badmap"; mkdir -p "$d"; cp -r "$(dirname "$scripts")/../../data" "$d/content"
sed -i 's/"maxJumpStart": [0-9]*/"maxJumpStart": "three"/' "$d/content/scenes/map.json"
RAILHAUL_CONTENT_DIR="$d/content" "$game" --headless --data-dir "$d" --frames 5 >"$d.out" 2>"$d.err"
check "damaged map.json exits 1" test $? -eq 1
check "damaged map.json names file and field" grep -q "scenes/map.json: maxJumpStart" "$d.err"

# A failing step: status 3 and a message naming the line.
d="$work/fails"; mkdir -p "$d"
run "$d" "$scripts/fails.script"
check "failed step exits 3" test "$status" -eq 3
check "failure names the line and step" grep -q 'fails.script:3: step 2 "expect_scene Nowhere within 1" failed' "$d.err"

# A script that does not parse is not run.
d="$work/bad"; mkdir -p "$d"; printf 'wait 1\nfly 2\n' >"$work/bad.script"
run "$d" "$work/bad.script"
check "bad script exits 2" test "$status" -eq 2
check "bad script names its line" grep -q 'bad.script:2: unknown step "fly"' "$d.err"

# A drive of the test line from the map's developer panel: pause, restart, leave, digests.
if [ "$variant" = developer ]; then
# A run from the map's mission stand-in: pause, restart into the run, leave to the map.
d="$work/drive"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
run "$d" "$scripts/drive.script"
check "drive exits 0" test "$status" -eq 0
for shot in drive_rest drive_speed drive_braked drive_pause; do
  check "drive screenshot $shot" is_png "$d/screenshots/$shot.png"
done
check "restart reported" grep -q '"event":"level_finish".*"result":"restart"' "$d/analytics.jsonl"
check "leave reported" grep -q '"event":"level_finish".*"result":"leave"' "$d/analytics.jsonl"
check "leaving deletes the restart point" bash -c "! grep -q RestartData '$d/prefs.json'"
check "the run built its train" grep -q "Настройка локомотива" "$d/log.txt"
digests() { grep -o 'Train digest: [0-9a-f]\{16\}' "$1/log.txt" | tr '\n' ' '; }
drive_seeded() {  # drive_seeded DIR SCRIPT
  mkdir -p "$1"; echo '{"cons": 1, "tutorial_done": 1}' >"$1/prefs.json"
  "$game" --headless --seed 11 --data-dir "$1" --script "$2" >"$1.out" 2>"$1.err"
}
drive_seeded "$work/seed_a" "$scripts/drive.script"
drive_seeded "$work/seed_b" "$scripts/drive.script"
sed 's/^wait 1.5$/wait 2.5/' "$scripts/drive.script" >"$work/longer.script"
drive_seeded "$work/seed_c" "$work/longer.script"
check "a run logs the train's digest" test -n "$(digests "$work/seed_a")"
check "one seed and one script give one digest" test "$(digests "$work/seed_a")" = "$(digests "$work/seed_b")"
check "the lever held a second longer gives another digest" test "$(digests "$work/seed_a")" != "$(digests "$work/seed_c")"
fi

# The run's extras on the test line (developer build): the engine booster used, bought and used
# again, the tow through the stand-in advert, the refill perk, the crew window.
if [ "$variant" = developer ]; then
d="$work/extras"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
run "$d" "$scripts/drive_extras.script"
check "extras drive exits 0" test "$status" -eq 0
for shot in extras_cab extras_boosters extras_boosted extras_buy extras_tow extras_connecting extras_coupled \
            extras_pulling extras_uncoupled extras_perk_offer extras_perk extras_crew; do
  check "extras screenshot $shot" is_png "$d/screenshots/$shot.png"
done
check "Call_tow reported with six numbers" grep -q '"event":"Call_tow","params":{"engine":[0-9.e+-]*,"water":[0-9.e+-]*,"sand":[0-9.e+-]*,"fuel":[0-9.e+-]*,"filter":[0-9.e+-]*,"wheels":[0-9.e+-]*}' "$d/analytics.jsonl"
check "the tow's advert was watched" grep -q '"event":"video_ads_watch".*call_tow' "$d/analytics.jsonl"
check "one engine booster bought for 7.5 gold" grep -q "Покупка совершена 7.5" "$d/log.txt"
check "tow coupled and gone" bash -c "grep -q 'Эвакуатор прицеплен' '$d/log.txt' && grep -q 'Эвакуатор уехал, поезд стоит' '$d/log.txt'"
check "the refill perk fired and was used" grep -q "perks: Активация КНОПКИ перка" "$d/log.txt"
check "Save keeps 12.5 gold (20 - 7.5)" grep -q 'gold\\":12.5' "$d/prefs.json"
check "Save keeps no engine booster (2 used, 1 bought, used)" grep -q 'EngineBusterCount\\":0' "$d/prefs.json"
fi

# The map's test route (developer build), driven through with Up held (a first run: the fixed
# track).
if [ "$variant" = developer ]; then
d="$work/track"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_slide": 36}' >"$d/prefs.json"
"$game" --headless --seed 7 --data-dir "$d" --script "$scripts/track.script" >"$d.out" 2>"$d.err"
check "track run exits 0" test $? -eq 0
for shot in first_station tunnel after_tunnel bridge hill second_station; do
  check "track screenshot $shot" is_png "$d/screenshots/track_$shot.png"
done
check "track sends level_start" grep -q '"event":"level_start"' "$d/analytics.jsonl"
check "track sends no generator_error" bash -c "! grep -q generator_error '$d/analytics.jsonl'"
check "track enters the steppe in its tunnel" grep -q "переключатель региона Steppe" "$d/log.txt"
check "track run drives the assembled train" grep -q "Настройка локомотива" "$d/log.txt"

# A content copy whose forest set has no flat: phase 3 fails, the run goes back to the map and
# the saved money and current station stay as they were.
content="$work/content_no_flat"; cp -r "$(dirname "$scripts")/../../data" "$content"
python3 - "$content/track/chunks/forest.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["chunks"] = [c for c in d["chunks"] if not c["name"].startswith("flat")]
json.dump(d, open(sys.argv[1], "w"))
PY
d="$work/track_broken"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_slide": 36}' >"$d/prefs.json"
RAILHAUL_CONTENT_DIR="$content" "$game" --headless --seed 7 --data-dir "$d" --script "$scripts/track_broken.script" >"$d.out" 2>"$d.err"
check "broken track exits 0" test $? -eq 0
check "broken track sends generator_error 3" grep -q '"event":"generator_error","params":{"error_id":3}' "$d/analytics.jsonl"
check "broken track logs its failure" grep -q "Загрузка не из того места: " "$d/log.txt"
check "broken track keeps the money" grep -q 'silver\\":300.0' "$d/prefs.json"
check "broken track keeps the current station" grep -q 'current_station_id\\\\\\":\\\\\\"\\\\\\"' "$d/prefs.json"
fi

# The driving scene on its own builds the debug route.
d="$work/track_debug"; mkdir -p "$d"; echo '{"cons": 1}' >"$d/prefs.json"
"$game" --headless --scene Gameplay --data-dir "$d" --script "$scripts/track_debug.script" >"$d.out" 2>"$d.err"
check "debug route exits 0" test $? -eq 0
check "debug route falls back to a station of the same type" grep -q "берём первую станцию того же типа" "$d/log.txt"

"$game" --help | grep -q -- "--script FILE"
check "--help lists --script" test $? -eq 0

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
