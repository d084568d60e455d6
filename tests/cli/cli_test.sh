#!/usr/bin/env bash
# The railhaul command line, run for real: exit codes, messages and the data folder.
set -u
game="$1"
variant="${2:-player}"  # player or developer: which build this is
source "$(dirname "$0")/check.sh"

"$game" --headless --frames 120 --data-dir "$work/d1" >"$work/out" 2>"$work/err"
check "headless run exits 0" test $? -eq 0
check "data folder created with a log" test -s "$work/d1/log.txt"

"$game" --frames 1 --nonsense >"$work/out" 2>"$work/err"
check "unknown option exits 2" test $? -eq 2
check "unknown option is named" grep -q -- "--nonsense" "$work/err"
check "usage follows the error" grep -q "usage: railhaul" "$work/err"

"$game" --headless --frames 1 --scene Nowhere --data-dir "$work/d1" >"$work/out" 2>"$work/err"
check "unknown scene exits 2" test $? -eq 2

# Debug scenes are compiled into the developer build only.
if [ "$variant" = "player" ]; then
  "$game" --headless --frames 1 --scene PhysicsRig --data-dir "$work/d1" >"$work/out" 2>"$work/err"
  check "player build refuses a debug scene" test $? -eq 2
  check "refused debug scene is named" grep -q "PhysicsRig" "$work/err"
fi

mkdir -p "$work/d2"
echo "this is not json" >"$work/d2/prefs.json"
"$game" --headless --frames 5 --data-dir "$work/d2" >"$work/out" 2>"$work/err"
check "damaged settings still run" test $? -eq 0
check "damaged settings moved aside" compgen -G "$work/d2/prefs.json.corrupt-*" >/dev/null
check "damaged settings logged" grep -q "damaged" "$work/d2/log.txt"

touch "$work/not-a-folder"
"$game" --headless --frames 1 --data-dir "$work/not-a-folder" >"$work/out" 2>"$work/err"
check "unusable data folder exits 1" test $? -eq 1
check "unusable data folder explained" grep -q "unusable data folder" "$work/err"

"$game" --help >"$work/out" 2>&1
check "--help exits 0" test $? -eq 0
"$game" --version >"$work/out" 2>&1
check "--version names the game" grep -q "railhaul" "$work/out"

# A locomotive layout with a figure left out: the game refuses to start, naming file and field.
data="$(cd "$(dirname "$0")/../../data" && pwd)"
cp -r "$data" "$work/pack"
sed -i 's/"LengthRay": [0-9.]*,//' "$work/pack/sprites/trains/sparrow.json"
RAILHAUL_CONTENT_DIR="$work/pack" "$game" --headless --frames 1 --data-dir "$work/d3" >"$work/out" 2>"$work/err"
check "layout missing a figure exits 1" test $? -eq 1
check "layout missing a figure is named" grep -q "sprites/trains/sparrow.json: LengthRay: missing" "$work/err"

report "cli"
