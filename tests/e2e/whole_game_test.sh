#!/usr/bin/env bash
# The whole game played by the real executable (headless): from an empty data folder through the
# consent dialog and the tutorial to a second mission without it, its reward spent in the
# workshop (scripts/whole_game.script); then a second start on the same folder resumes in the
# garage with everything kept (scripts/whole_game_restart.script).
#   whole_game_test.sh GAME SCRIPTS [whole|after_tutorial]
# "after_tutorial" plays only the part after the tutorial (the script's lines after
# "# --- the second mission ---"), on a folder whose tutorial is done.
# The shell keeps a ledger of the log's money lines (results, purchases, upgrades) from the
# content's starting balance and checks it against the saved game at every step.
set -u
game="$1"
scripts="$2"
part="${3:-whole}"
work="$(mktemp -d)"
# WHOLE_GAME_KEEP=DIR keeps the data folder (screenshots, log) in DIR for a look.
trap 'if [ -n "${WHOLE_GAME_KEEP:-}" ]; then rm -rf "$WHOLE_GAME_KEEP"; cp -r "$work/game" "$WHOLE_GAME_KEEP"; fi; rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_lib.sh"
content="$scripts/../../../data/content"

d="$work/game"; mkdir -p "$d"
script="$scripts/whole_game.script"
if [ "$part" = after_tutorial ]; then
  echo '{"cons": 1, "tutorial_done": 1}' >"$d/prefs.json"
  script="$work/second_mission.script"
  sed -n '/^# --- the second mission ---$/,$p' "$scripts/whole_game.script" >"$script"
fi
start=$(date +%s)
# A headless run is the same every time for one build and seed. The board after the fast travel
# is drawn at random: after the whole tutorial (its engine upgrade included) every draw of seeds
# 1-7 makes it to the finish, but the part after the tutorial alone, on the first locomotive as
# it comes, cannot carry the heaviest loads a stop on without refuelling. The seed fixes a draw
# both can.
timeout 230 "$game" --headless --seed 4 --data-dir "$d" --script "$script" >"$d.out" 2>"$d.err"
check "whole game ($part) exits 0" test $? -eq 0
grep -h 'ERROR script' "$d.out" "$d.err"

# The saved game as "silver blueprint scene level wheelsLevel" and the ledger's verdicts.
saved() {
  python3 - "$d/prefs.json" <<'PY'
import json, sys
save = json.loads(json.load(open(sys.argv[1]))["Save"])
player = save["Player"]
train = save["Trains"][json.loads(save["transferDataString"])["id_train"]]
print(player["silver"], player["blueprint"], player["scene"], train["level"], train["wheelsLevel"])
PY
}
ledger() {  # ledger LOG: the checks of the money lines, one "ok|FAILED: what" a line
  python3 - "$1" "$d/prefs.json" "$content" "$part" <<'PY'
import json, math, re, sys
log = open(sys.argv[1], encoding="utf-8").read().splitlines()
save = json.loads(json.load(open(sys.argv[2]))["Save"])
content, part = sys.argv[3], sys.argv[4]
start = json.load(open(content + "/player.json"))
table = json.load(open(content + "/table.json"))
player = save["Player"]
train = save["Trains"][json.loads(save["transferDataString"])["id_train"]]
silver, blueprint = float(start["silver"]), int(start["blueprint"])
levels = {}
out = []
def say(ok, what): out.append(("ok: " if ok else "FAILED: ") + what)
# The second mission starts at the script's last "Start_Route".
second = max(i for i, l in enumerate(log) if "click Start_Route" in l)
before = paid = paid_blueprints = after_result = None
request = upgrading = upgrade_price = None
last_upgrade = (None, None)
for i, line in enumerate(log):
    if i == second: before = silver
    if m := re.search(r"Запрос серебра ([0-9.]+)$", line):
        request = float(m.group(1))
    elif request is not None and re.search(r"Покупка совершена( [0-9.]+| с возможностью уйти в минус)$", line):
        silver -= request
        if upgrading: upgrade_price = request
        request = None
    elif "Недостаточно денег" in line:
        request = None
    elif m := re.search(r"Результат: (выплата|двойная награда) серебро ([0-9]+)(?: золото [0-9]+)? чертежи ([0-9]+); "
                        r"баланс серебра ([-0-9]+)", line):
        silver += float(m.group(2)); blueprint += int(m.group(3))
        say(float(m.group(4)) == silver, f"the result's balance {m.group(4)} = the ledger's {silver:.0f}")
        if i > second and m.group(1) == "выплата":
            paid, paid_blueprints, after_result = float(m.group(2)), int(m.group(3)), float(m.group(4))
    elif m := re.search(r"Запрос на Прокачку: ([a-z]+)", line):
        upgrading, upgrade_price = m.group(1), None
    elif line.endswith("Прокачали") and upgrading:
        if upgrade_price is not None: blueprint -= 1  # paid: its silver and one blueprint
        levels[upgrading] = levels.get(upgrading, 0) + 1
        last_upgrade = (upgrading, upgrade_price)
        upgrading = None
say(paid is not None, f"the second mission paid (silver {paid}, blueprints {paid_blueprints})")
if paid is not None:
    say(after_result == before + paid, f"silver after the result {after_result} = before {before} + paid {paid}")
part_name, paid_price = last_upgrade
say(part_name == "wheels" and paid_price is not None, f"the last upgrade is the wheels', paid ({last_upgrade})")
wheels = levels.get("wheels", 0)
k = table["upgradeTrainKlevel"]
want = math.ceil(table["WheelsUpgrade"] * k[min(int(train["level"]) + wheels - 1, len(k) - 1)])
say(paid_price == want, f"the upgrade's price {paid_price} = the table's {want}")
say(float(player["silver"]) == silver, f"saved silver {player['silver']} = the ledger's {silver}")
say(after_result is not None and float(player["silver"]) == after_result - want,
    f"saved silver {player['silver']} = after the result {after_result} - the price {want}")
say(int(player["blueprint"]) == blueprint, f"saved blueprints {player['blueprint']} = the ledger's {blueprint}")
say(int(train["wheelsLevel"]) == wheels == 1, f"wheels level {train['wheelsLevel']} is one up")
say(player["scene"] == "Menu", f"the saved scene is the garage ({player['scene']})")
print("\n".join(out))
PY
}
while read -r line; do
  echo "$line"
  case "$line" in FAILED*) failures=$((failures + 1)) ;; esac
done < <(ledger "$d/log.txt")

check "tutorial done" grep -q '"tutorial_done": 1' "$d/prefs.json"
check "one level_finish of the second mission" test "$(events "$d" '"event":"level_finish".*"result":"win"')" -ge 1
check "the yard's load at once granted by its advert" grep -q '"placement":"auto_load_cargo"' "$d/analytics.jsonl"
for shot in garage repair board card yard run result workshop upgrade upgraded workshop_after; do
  check "screenshot whole_$shot" is_png "$d/screenshots/whole_$shot.png"
done
if [ "$part" = whole ]; then
  check "screenshot of the consent dialog" is_png "$d/screenshots/whole_gdpr.png"
  check "the consent given in the dialog" grep -q 'GDPR consent received!' "$d/log.txt"
fi

# A second start on the same folder: the garage, nothing lost, no slide.
first_state="$(saved)"
lines=$(wc -l <"$d/log.txt")
slides=$(events "$d" '"tutorial"')
timeout 60 "$game" --headless --seed 12 --data-dir "$d" --script "$scripts/whole_game_restart.script" >"$d.out2" 2>"$d.err2"
check "restart exits 0" test $? -eq 0
grep -h 'ERROR script' "$d.out2" "$d.err2"
check "restart keeps silver, blueprints, scene and levels ($first_state)" test "$(saved)" = "$first_state"
check "no slide after the restart" bash -c "! tail -n +$((lines + 1)) '$d/log.txt' | grep -q 'tutro: Показ слайда'"
check "no tutorial step reported after the restart" test "$(events "$d" '"tutorial"')" -eq "$slides"
check "no consent dialog after the restart" bash -c "! tail -n +$((lines + 1)) '$d/log.txt' | grep -q 'GDPR window is shown'"
for shot in garage workshop; do
  check "screenshot whole_restart_$shot" is_png "$d/screenshots/whole_restart_$shot.png"
done
echo "wall time: $(( $(date +%s) - start )) s"
if [ "$failures" -ne 0 ]; then
  # A mission too heavy or too long for the first locomotive ends with an empty tank, a worn
  # filter or a burnt engine: the board is drawn at random (--seed above picks the draw).
  python3 - "$d/prefs.json" <<'PY'
import json, sys
p = json.loads(json.load(open(sys.argv[1]))["Save"])["Player"]
print(f"train: fuel {p['fuel']['currentFuel']:.0f}, filter {p['filter']['Heals']:.0f}, engine {p['engine']['heals']:.0f}, "
      f"water {p['water']['currentWater']:.0f}")
PY
  echo "$failures check(s) failed; log tail:"; tail -25 "$d/log.txt"
  exit 1
fi
