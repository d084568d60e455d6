#!/usr/bin/env bash
# The real executable on a hostile data folder: special files where the player's files belong,
# files past their size limits, a write past the file-size limit. Every run must end on its own
# (a hang guard of 20 s marks one that does not) with the documented outcome, and the player's
# old data must still be on disk.
set -u
game="$1"
source "$(dirname "$0")/check.sh"
run() {  # run DATA_DIR [ARGS...]: the game, headless, a few frames, under the hang guard
  local dir="$1"; shift
  timeout 20 "$game" --headless --frames 400 --data-dir "$dir" "$@" >"$dir.out" 2>"$dir.err"
}

# Special files and oversized files in place of the player's files. Each case: a name, the
# file, how to make it, the status the run must end with and a line the log must hold.
while IFS='|' read -r name file make status logged; do
  [ -n "$name" ] || continue
  dir="$work/$name"
  mkdir -p "$dir"
  (cd "$dir" && eval "$make")
  run "$dir"
  rc=$?
  check "$name: the run ends (not held by the file)" test $rc -ne 124
  check "$name: exit status $status" test $rc -eq "$status"
  check "$name: logged" grep -q -- "$logged" "$dir.err"
done <<'CASES'
prefs-fifo|prefs.json|mkfifo prefs.json|0|prefs.json refused: not a regular file
prefs-dev-zero|prefs.json|ln -s /dev/zero prefs.json|0|prefs.json refused: not a regular file
prefs-oversized|prefs.json|truncate -s 9000000 prefs.json|0|prefs.json refused: larger than 8 MiB
log-fifo|log.txt|mkfifo log.txt|0|starting, data in
CASES

# The reminders' file is read when the garage opens (and written when the game leaves it).
dir="$work/notifications-fifo"
mkdir -p "$dir"
mkfifo "$dir/notifications.json"
echo '{"cons": 1}' >"$dir/prefs.json"  # consent given before: the start goes on to the garage
printf 'expect_scene Menu within 60\nwait 1 real\nquit\n' >"$work/to-menu.script"
run "$dir" --frames 100000 --script "$work/to-menu.script"
rc=$?
check "notifications FIFO: the run ends" test $rc -ne 124
check "notifications FIFO: exits 0" test $rc -eq 0
check "notifications FIFO: logged" grep -q "notifications.json refused: not a regular file" "$dir.err"

# A refused prefs.json is moved aside, not overwritten: the oversized one byte for byte.
check "oversized settings kept aside" test "$(cat "$work"/prefs-oversized/prefs.json.corrupt-* | wc -c)" -eq 9000000
check "special file moved aside" test -p "$(compgen -G "$work/prefs-fifo/prefs.json.corrupt-*")"

# A --script that is a FIFO or a device is refused at once (exit 2).
mkdir -p "$work/script"
mkfifo "$work/script/fifo.script"
for script in "$work/script/fifo.script" /dev/zero; do
  timeout 20 "$game" --headless --data-dir "$work/script/d" --script "$script" >"$work/script/out" 2>"$work/script/err"
  rc=$?
  check "script $script: the run ends" test $rc -ne 124
  check "script $script: refused with status 2" test $rc -eq 2
  check "script $script: the reason" grep -q "not a regular file" "$work/script/err"
done

# Past the file-size limit the save fails with a logged error and the old file stays: the game
# is not killed by SIGXFSZ (status 153).
dir="$work/fsize"
run "$dir" --frames 30
cp "$dir/prefs.json" "$work/prefs.before"
: >"$dir/log.txt"
(ulimit -f 8; timeout 20 "$game" --headless --frames 30 --data-dir "$dir" >"$dir.out" 2>"$dir.err")
rc=$?
check "file-size limit: not killed by the signal" test $rc -ne 153
check "file-size limit: exits 0" test $rc -eq 0
check "file-size limit: the failed write is logged" grep -q "Could not write stored settings" "$dir.err"
check "file-size limit: the old settings stay" cmp -s "$dir/prefs.json" "$work/prefs.before"

report "hostile data folder"
