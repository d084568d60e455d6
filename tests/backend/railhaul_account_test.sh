#!/usr/bin/env bash
# railhaul-account against the test backend on 127.0.0.1: creates the account once, finds it
# stored the second time, never prints the secret, and fails cleanly on a refused port.
set -u
tool="$1"
server="$2"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$tool" --help | grep -q "railhaul-account create" || fail "--help does not document create"
"$tool" frobnicate >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown command must exit 2"

"$server" "$work/port" &
server_pid=$!
for _ in $(seq 1 200); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || fail "the test server did not start"
port="$(cat "$work/port")"

out="$("$tool" create --endpoint "127.0.0.1:$port" --data-dir "$work/data" --quiet)"; rc=$?
echo "$out"
[ $rc -eq 0 ] || fail "create exited $rc"
echo "$out" | grep -q "^status: IsSuccess, WasAccountCreated$" || fail "first run did not create the account"
echo "$out" | grep -q "^profile id: profile-42$" || fail "profile id not printed"
echo "$out" | grep -q "secret-key-123" && fail "the secret was printed"
grep -q "secret-key-123" "$work/data/prefs.json" && fail "the secret is in the plain settings"
[ "$(cat "$work/data/secrets/zarn_backend_secret_key")" = "secret-key-123" ] || fail "the secret is not in secrets/"
[ "$(stat -c %a "$work/data/secrets")" = "700" ] || fail "secrets/ is not 0700"
[ "$(stat -c %a "$work/data/secrets/zarn_backend_secret_key")" = "600" ] || fail "the secret file is not 0600"

out="$("$tool" create --endpoint "127.0.0.1:$port" --data-dir "$work/data" --quiet)"; rc=$?
[ $rc -eq 0 ] || fail "second create exited $rc"
echo "$out" | grep -q "^status: IsSuccess$" || fail "second run should find the stored account"

out="$("$tool" show --data-dir "$work/data")"; rc=$?
[ $rc -eq 0 ] && echo "$out" | grep -q "^profile id: profile-42$" || fail "show does not print the stored id"

kill "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=""
out="$("$tool" create --endpoint "127.0.0.1:$port" --data-dir "$work/fresh" --timeout 0.5 --quiet)"; rc=$?
[ $rc -eq 1 ] || fail "a refused port must exit 1 (got $rc)"
echo "$out" | grep -q "^status: IsError, Exception" || fail "a refused port must report the connection error"
echo "$out" | grep -q "^profile id: (none)$" || fail "no id after a failure"

echo "railhaul-account: all checks passed"
