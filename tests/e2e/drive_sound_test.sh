#!/usr/bin/env bash
# The train's sound for real: the game in a window under Xvfb, OpenAL Soft writing its mix to a
# wave file instead of a sound card, a drive of the test line (developer build). The loudness
# (RMS, measured with sox) of each stretch must follow the force lever: louder while it is held
# than while the locomotive idles or the lever is back at rest. Skips (77) without sox, xvfb-run,
# the developer build or OpenAL Soft's wave output.
set -u
game="$1"
script="$2"
variant="${3:-player}"
skip() { echo "skipped: $*"; exit 77; }
[ "$variant" = developer ] || skip "the drive fixture exists in the developer build only"
command -v sox >/dev/null || skip "sox is not installed"
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
# RAILHAUL_SOUND_KEEP=DIR keeps the run (wave file, screenshots, log) there to look at.
if [ -n "${RAILHAUL_SOUND_KEEP:-}" ]; then
  work="$RAILHAUL_SOUND_KEEP"; rm -rf "$work"; mkdir -p "$work"
else
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
fi
source "$(dirname "$0")/e2e_lib.sh"
calc() { awk "BEGIN { printf \"%.3f\", $* }"; }
now() { date +%s.%N; }

wave="$work/drive.wav"
printf '[general]\ndrivers = wave\nfrequency = 22050\n[wave]\nfile = %s\n' "$wave" >"$work/alsoft.conf"
d="$work/run"; mkdir -p "$d"; echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
# The log is watched while the game runs: the moment each lever step is logged, in seconds since
# the audio device opened (where the wave file starts).
# Under the sanitizers the leak check is left to the headless runs: the window's X11, GL and
# sound-server libraries are not ours to free.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave xvfb-run \
  -a "$game" --data-dir "$d" --script "$script" >"$d.out" 2>"$d.err" &
pid=$!
marks=()
seen=0
opened=""
while kill -0 "$pid" 2>/dev/null; do
  if [ -z "$opened" ] && grep -q 'Audio: OpenAL Soft on' "$d/log.txt" 2>/dev/null; then opened=$(now); fi
  if [ -n "$opened" ]; then
    n=$(grep -c 'script: line .*: key_\(down\|up\) W' "$d/log.txt" 2>/dev/null || true)
    while [ "${n:-0}" -gt "$seen" ]; do
      marks+=("$(calc "$(now) - $opened")")
      seen=$((seen + 1))
    done
  fi
  sleep 0.05
done
wait "$pid"
status=$?
check "windowed drive exits 0" test "$status" -eq 0
[ -s "$wave" ] || skip "OpenAL Soft wrote no wave file (no wave backend)"
grep -q 'Audio: OpenAL Soft on' "$d/log.txt" || skip "the game did not open the OpenAL device"
check "the train found its locomotive's sound" bash -c "! grep -q 'Train sound: the clip' '$d/log.txt'"
check "four lever steps seen (${#marks[@]})" test "${#marks[@]}" -eq 4
check "screenshot sound_idle" is_png "$d/screenshots/sound_idle.png"
check "screenshot sound_lever" is_png "$d/screenshots/sound_lever.png"
if [ "${#marks[@]}" -eq 4 ]; then
  rms() {  # rms FROM TO (seconds into the wave file)
    sox "$wave" -n trim "$1" "=$2" stat 2>&1 | awk '/RMS     amplitude/ { print $3 }'
  }
  t1=${marks[0]}; t2=${marks[1]}; t3=${marks[2]}; t4=${marks[3]}
  idle=$(rms "$(calc "$t1 - 2.2")" "$(calc "$t1 - 0.3")")
  held=$(rms "$(calc "$t1 + 1.5")" "$(calc "$t2 - 0.2")")
  rest=$(rms "$(calc "$t2 + 1.8")" "$(calc "$t3 - 0.2")")
  again=$(rms "$(calc "$t3 + 1.5")" "$(calc "$t4 - 0.2")")
  echo "loudness (RMS): idle $idle, lever held $held, back at rest $rest, held again $again"
  check "louder with the lever held than idling" awk "BEGIN { exit !($held > 1.4 * $idle) }"
  check "quieter once the lever is back at rest" awk "BEGIN { exit !($rest < 0.8 * $held) }"
  check "louder again with the lever held again" awk "BEGIN { exit !($again > 1.2 * $rest) }"
fi
if [ "$failures" -ne 0 ]; then
  echo "log: $d/log.txt"; tail -20 "$d.err"
  exit 1
fi
echo "all drive sound checks passed"
