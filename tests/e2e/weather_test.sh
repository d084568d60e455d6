#!/usr/bin/env bash
# The run's weather played by the real game headless: a content copy whose regions all rain
# (with a weather friction term) and no rain clip, the map's test route driven: the rain drawn,
# the missing clip logged once, the chimney smoking in the rain on the generated line; then the
# driving scene on its own, driven with its chimney smoking.
set -u
game="$1"
scripts="$2"
data="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
is_png() { head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'; }

content="$work/content_rain"; cp -r "$data" "$content"; rm -f "$content/audio/rain_loop."*
python3 - "$content/content/regions.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for r in d:
    r["WeatherSettings"] = [{"type": 0, "percent": 100, "MinMaxTimeActive": {"x": 60, "y": 120},
                             "MinMaxPower": {"x": 0, "y": 1}, "Friction": -0.05}]
json.dump(d, open(sys.argv[1], "w"))
PY
d="$work/rain"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
RAILHAUL_CONTENT_DIR="$content" "$game" --headless --seed 7 --data-dir "$d" --script "$scripts/weather.script" >"$d.out" 2>"$d.err"
check "rain run exits 0" test $? -eq 0
check "the rain is drawn for the run" grep -q "Установлена погода Rain на " "$d/log.txt"
check "a missing rain clip is logged once" test "$(grep -c 'No sound named "rain_loop"' "$d/log.txt")" -eq 1
check "the locomotive drives the weather" bash -c "! grep -q 'Погодный контроллер не найден' '$d/log.txt'"
check "the wind is found" bash -c "! grep -q 'WindFx не найден' '$d/log.txt'"
check "the route's line was generated" bash -c "! grep -q generator_error '$d/analytics.jsonl'"
check "weather screenshot route_rain_smoke" is_png "$d/screenshots/weather_route_rain_smoke.png"

d="$work/drive"; mkdir -p "$d"; echo '{"cons": 1}' >"$d/prefs.json"
"$game" --headless --scene Gameplay --seed 7 --data-dir "$d" --script "$scripts/weather_drive.script" >"$d.out" 2>"$d.err"
check "drive run exits 0" test $? -eq 0
check "the clear weather is drawn" grep -q "Установлена погода Sunny на " "$d/log.txt"
for shot in drive_start drive_smoke; do
  check "weather screenshot $shot" is_png "$d/screenshots/weather_$shot.png"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all weather checks passed"
