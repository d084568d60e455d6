#!/usr/bin/env bash
# The garage played by the real game, headless: the main run, a second start that keeps what
# was bought, a start a day later (under faketime) that opens the calendar, a broken garage
# file refused at start, and the default build without developer buttons.
set -u
game="$1"
scripts="$2"
data="$3"
variant="${4:-player}"  # player or developer: developer buttons exist only in the developer build
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
run() {  # run DATA_DIR SCRIPT [extra options]
  local d="$1" s="$2"; shift 2
  "$game" --headless --data-dir "$d" --script "$s" "$@" >"$d.out" 2>"$d.err"
  status=$?
}
is_png() { head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'; }

d="$work/garage"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
run "$d" "$scripts/garage.script" --seed 5
check "garage run exits 0" test "$status" -eq 0
check "paid upgrade" grep -q "Прокачали" "$d/log.txt"
check "free upgrade through an advert" grep -q '"placement":"upgrade"' "$d/analytics.jsonl"
check "engine level saved" grep -q 'engineLevel\\":1' "$d/prefs.json"
check "wheels level saved (free row)" grep -q 'wheelsLevel\\":1' "$d/prefs.json"
check "colour paid and saved" grep -q 'ColorBody\\":{\\"r\\":0.5' "$d/prefs.json"
check "crew trained" grep -q '"event":"driver"' "$d/analytics.jsonl"
check "achievements opened" grep -q '"event":"open_achivments"' "$d/analytics.jsonl"
check "settings opened" grep -q '"event":"setting_open"' "$d/analytics.jsonl"
for shot in garage garage_locked workshop upgrade_window upgrade_free sponsored_break workshop_after repair store \
            store_boosters paint crew crew_trained crew_mechanic achievements_regions achievements_stations \
            achievements_employers settings settings_ru settings_page2 garage_back; do
  check "screenshot $shot" is_png "$d/screenshots/$shot.png"
done

run "$d" "$scripts/garage_again.script"
check "second start exits 0" test "$status" -eq 0
check "no calendar on the same day" bash -c "! grep -q 'daily: Следующий день' '$d/log.txt'"
check "level kept" grep -q 'engineLevel\\":1' "$d/prefs.json"
check "colour kept" grep -q 'ColorBody\\":{\\"r\\":0.5' "$d/prefs.json"

FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '+1d' true 2>/dev/null
if [ $? -eq 0 ]; then
  # faketime preloads its library ahead of the sanitizer's runtime, which the sanitizer build
  # would otherwise refuse.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '+1d' "$game" --headless --data-dir "$d" --script "$scripts/garage_next_day.script" \
    >"$d.out" 2>"$d.err"
  status=$?
  check "next day exits 0" test "$status" -eq 0
  check "next day counted" grep -q "daily: Следующий день" "$d/log.txt"
  check "calendar screenshot" is_png "$d/screenshots/daily_bonus.png"
else
  echo "FAILED: faketime is missing (scripts/setup installs it)"; failures=$((failures + 1))
fi

d="$work/windows"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
run "$d" "$scripts/garage_windows.script"
check "windows run exits 0" test "$status" -eq 0
check "cloud picker screenshot" is_png "$d/screenshots/cloud_picker.png"
check "picker closed without a choice" grep -q "GPGS: Было созданно сохранение" "$d/log.txt"

# The default build has no developer buttons; the developer build has them.
d="$work/nodebug"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
printf 'expect_scene Menu within 40\nclick Go_Settings\nclick DebugButton within 2\nquit\n' >"$work/debug.script"
run "$d" "$work/debug.script"
if [ "$variant" = developer ]; then
  check "DebugButton in the developer build" test "$status" -eq 0
else
  check "no DebugButton in the default build" test "$status" -eq 3
fi

# A garage file with a misspelt member stops the start, naming file and field.
c="$work/content"; cp -r "$data" "$c"
python3 - "$c/scenes/garage.json" <<'PY'
import json, sys
p = sys.argv[1]; g = json.load(open(p)); g["timer"]["minutesToOpn"] = 5; json.dump(g, open(p, "w"))
PY
d="$work/badfile"; mkdir -p "$d"
RAILHAUL_CONTENT_DIR="$c" "$game" --headless --data-dir "$d" --frames 5 >"$d.out" 2>"$d.err"
status=$?
check "bad garage file exits 1" test "$status" -eq 1
check "bad garage file names file and field" grep -q "scenes/garage.json: timer.minutesToOpn: unknown member" "$d.err"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
