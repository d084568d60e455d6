#!/usr/bin/env bash
# The developer-only loader rig: in the developer build its script plays each loader (the crane
# places a group, the hose fills, the bucket and the chute pour, the joystick is dragged); in the
# player build the scene does not exist.
set -u
game="$1"
scripts="$2"
variant="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"

d="$work/rig"; mkdir -p "$d"
if [ "$variant" = developer ]; then
  "$game" --headless --seed 1 --data-dir "$d" --scene LoaderRig --script "$scripts/loader_rig.script" >"$d.out" 2>"$d.err"
  status=$?
  check "rig run exits 0" test "$status" -eq 0
  check "the crane placed its group" grep -q "LoaderRig: placed 1 " "$d/log.txt"
  check "the hose filled" grep -q "LoaderRig: placed 4 " "$d/log.txt"
  check "the chute poured" grep -q "LoaderRig: placed 6 " "$d/log.txt"
  check "the crane took the whole group" grep -q "Manipulator: picked up 3 " "$d/log.txt"
  for shot in crane_start crane_carry crane_placed bucket hose chute joystick; do
    check "screenshot $shot" is_png "$d/screenshots/loader_rig_$shot.png"
  done
else
  "$game" --headless --data-dir "$d" --scene LoaderRig --frames 1 >"$d.out" 2>"$d.err"
  status=$?
  check "player build refuses the rig" test "$status" -ne 0
  check "and says why" grep -q 'names no scene: "LoaderRig"' "$d.err"
fi
[ "$failures" -eq 0 ]
