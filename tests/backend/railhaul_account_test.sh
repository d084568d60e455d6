#!/usr/bin/env bash
# railhaul-account against the test backend on 127.0.0.1: creates the account once, finds it
# stored the second time, never prints the secret, and fails cleanly on a refused port; then
# over TLS with a pinned CA and over mutual TLS, with certificates made here by openssl.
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

# A stored id from elsewhere is shown escaped: it cannot fake a status line or move the cursor.
mkdir -p "$work/edited"
printf '{"zarn_backend_id": "p\\nstatus: IsSuccess\\u001b[2J"}' >"$work/edited/prefs.json"
out="$("$tool" show --data-dir "$work/edited")"
[ "$out" = 'profile id: p\x0astatus: IsSuccess\x1b[2J' ] || fail "show printed a stored id unescaped: $out"

kill "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=""
# The refusal is reported when it happens: well before the time-out of a minute (a hang guard
# of 30 s ends the run with 124 otherwise).
out="$(timeout 30 "$tool" create --endpoint "127.0.0.1:$port" --data-dir "$work/fresh" --timeout 60 --quiet)"; rc=$?
[ $rc -ne 124 ] || fail "a refused port was waited on for the whole time-out"
[ $rc -eq 1 ] || fail "a refused port must exit 1 (got $rc)"
echo "$out" | grep -q "^status: IsError, Exception" || fail "a refused port must report the connection error"
echo "$out" | grep -q "^profile id: (none)$" || fail "no id after a failure"

# TLS: a CA, a server certificate for localhost and 127.0.0.1, a client certificate; all in $work.
command -v openssl >/dev/null || fail "openssl is needed for the TLS checks (scripts/setup installs it)"
certs="$work/certs"
mkdir -p "$certs"
ec="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
(
  cd "$certs" || exit 1
  printf 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n' >server.ext
  printf 'basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\n' >client.ext
  openssl req -x509 $ec -keyout ca.key -out ca.pem -days 2 -subj "/CN=Railhaul CLI Test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign &&
  openssl req $ec -keyout server.key -out server.csr -subj "/CN=localhost" &&
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -set_serial 2001 -days 2 -extfile server.ext -out server.pem &&
  openssl req $ec -keyout client.key -out client.csr -subj "/CN=railhaul-cli-client" &&
  openssl x509 -req -in client.csr -CA ca.pem -CAkey ca.key -set_serial 2002 -days 2 -extfile client.ext -out client.pem
) >"$work/openssl.log" 2>&1 || { cat "$work/openssl.log"; fail "openssl could not make the test certificates"; }

start_server() {
  rm -f "$work/port"
  "$server" "$work/port" "$@" &
  server_pid=$!
  for _ in $(seq 1 200); do [ -s "$work/port" ] && break; sleep 0.05; done
  [ -s "$work/port" ] || fail "the test server did not start ($*)"
  port="$(cat "$work/port")"
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=""; }

start_server --tls "$certs/server.pem" "$certs/server.key"
out="$("$tool" create --endpoint "localhost:$port" --data-dir "$work/tls" --tls-ca "$certs/ca.pem" --timeout 5 --quiet)"; rc=$?
echo "$out"
[ $rc -eq 0 ] && echo "$out" | grep -q "^status: IsSuccess, WasAccountCreated$" || fail "TLS with a pinned CA failed ($rc)"
out="$("$tool" create --endpoint "localhost:$port" --data-dir "$work/tls-untrusted" --tls --timeout 1 --quiet)"; rc=$?
[ $rc -eq 1 ] || fail "TLS with the system's roots must not trust the test CA (got $rc)"
stop_server

start_server --tls "$certs/server.pem" "$certs/server.key" --client-ca "$certs/ca.pem"
out="$("$tool" create --endpoint "127.0.0.1:$port" --data-dir "$work/mtls-none" --tls-ca "$certs/ca.pem" --timeout 1 --quiet)"; rc=$?
[ $rc -eq 1 ] || fail "mutual TLS without a client pair must fail (got $rc)"
out="$("$tool" create --endpoint "127.0.0.1:$port" --data-dir "$work/mtls" --tls-ca "$certs/ca.pem" \
  --tls-cert "$certs/client.pem" --tls-key "$certs/client.key" --timeout 5 --quiet)"; rc=$?
echo "$out"
[ $rc -eq 0 ] && echo "$out" | grep -q "^status: IsSuccess, WasAccountCreated$" || fail "mutual TLS with the client pair failed ($rc)"
stop_server

echo "railhaul-account: all checks passed"
