#!/usr/bin/env bash
# The developer-only physics rig: in the developer build it opens with --scene and its script
# drives the car to the trigger gate; in the player build the scene does not exist.
set -u
game="$1"
scripts="$2"
variant="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"

d="$work/rig"; mkdir -p "$d"
if [ "$variant" = developer ]; then
  "$game" --headless --data-dir "$d" --scene PhysicsRig --script "$scripts/physics_rig.script" >"$d.out" 2>"$d.err"
  status=$?
  check "rig run exits 0" test "$status" -eq 0
  check "the car reached the trigger gate" grep -q "PhysicsRig: the car reached the zone" "$d/log.txt"
  check "start screenshot" is_png "$d/screenshots/physics_rig_start.png"
  check "driving screenshot" is_png "$d/screenshots/physics_rig_driving.png"
  check "gate screenshot" is_png "$d/screenshots/physics_rig_zone.png"
else
  "$game" --headless --data-dir "$d" --scene PhysicsRig --frames 1 >"$d.out" 2>"$d.err"
  status=$?
  check "player build refuses the rig" test "$status" -ne 0
  check "and says why" grep -q 'names no scene: "PhysicsRig"' "$d.err"
fi
[ "$failures" -eq 0 ]
