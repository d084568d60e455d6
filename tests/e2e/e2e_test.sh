#!/usr/bin/env bash
# The game started for real (headless, a temporary data folder) and driven by scripts.
set -u
game="$1"
scripts="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
run() {  # run DATA_DIR SCRIPT: the exit status is left in $status
  "$game" --headless --data-dir "$1" --script "$2" >"$1.out" 2>"$1.err"
  status=$?
}
is_png() { head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'; }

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

# The tour through the loading scene, with the bar part-way.
d="$work/tour"; mkdir -p "$d"; echo '{"cons": 1}' >"$d/prefs.json"
run "$d" "$scripts/tour.script"
check "tour exits 0" test "$status" -eq 0
check "run without a route lands on the map" grep -q "не больше одной станции" "$d/log.txt"
check "loading screenshot" is_png "$d/screenshots/loading_part_way.png"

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

"$game" --help | grep -q -- "--script FILE"
check "--help lists --script" test $? -eq 0

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
