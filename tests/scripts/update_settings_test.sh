#!/usr/bin/env bash
# scripts/run's settings file: update_settings writes a new file when there is none,
# and in an existing one sets only the sandbox's three URLs and CABUNDLE, leaving every
# other line (other keys, unknown sections, comments) as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/sandbox.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SANDBOX_HTTP=http://localhost:41001
SANDBOX_HTTPS=https://127.0.0.1:41002
failures=0

# expect NAME FILE TEXT: the file holds exactly TEXT (printf escapes taken).
expect() {
  local name=$1 file=$2
  printf "$3" >"$work/expected"
  if cmp -s "$work/expected" "$file"; then
    echo "ok: $name"
  else
    echo "FAILED: $name"
    diff <(od -c "$work/expected") <(od -c "$file") || true
    failures=$((failures + 1))
  fi
}

new_file='[KAVRON_Constants]\r\nREPORTURLSSL=https://127.0.0.1:41002/wswebservices/reports.asmx\r\nREPORTURL=http://localhost:41001/wswebservices/reports.asmx\r\nTRANSURLSSL=https://127.0.0.1:41002/wswebservices/transact.asmx\r\nCABUNDLE=/certs/ca.pem\r\n'

update_settings "$work/none.INI" /certs/ca.pem
expect "no file: a new one" "$work/none.INI" "$new_file"

# Stale values in other letter cases and with blanks, a missing key, the same key names
# in another section, settings the script does not manage, a comment and a blank line.
printf '; the client settings\r\n[ kavron_constants ]\r\nSERVER_NAME=gw.example\r\n reportUrlSsl = https://127.0.0.1:18443/wswebservices/reports.asmx\r\nTRANSURLSSL=https://127.0.0.1:18443/wswebservices/transact.asmx\r\nALLOWDUPLICATES=1\r\ncabundle=/old/ca.pem\r\n\r\n[Extra]\r\nTRANSURLSSL=keep me\r\nREPORTURL=keep me too\r\n' >"$work/stale.INI"
chmod 600 "$work/stale.INI"
update_settings "$work/stale.INI" /certs/ca.pem
expect "existing file: the four values set, the rest kept" "$work/stale.INI" \
  '; the client settings\r\n[ kavron_constants ]\r\nSERVER_NAME=gw.example\r\nreportUrlSsl=https://127.0.0.1:41002/wswebservices/reports.asmx\r\nTRANSURLSSL=https://127.0.0.1:41002/wswebservices/transact.asmx\r\nALLOWDUPLICATES=1\r\ncabundle=/certs/ca.pem\r\nREPORTURL=http://localhost:41001/wswebservices/reports.asmx\r\n\r\n[Extra]\r\nTRANSURLSSL=keep me\r\nREPORTURL=keep me too\r\n'
if [ "$(stat -c %a "$work/stale.INI")" = 600 ]; then echo "ok: mode kept"; else
  echo "FAILED: mode kept"
  failures=$((failures + 1))
fi

# A second run changes nothing more.
cp "$work/stale.INI" "$work/again.INI"
update_settings "$work/again.INI" /certs/ca.pem
if cmp -s "$work/stale.INI" "$work/again.INI"; then echo "ok: a second run changes nothing"; else
  echo "FAILED: a second run changes nothing"
  failures=$((failures + 1))
fi

# No such section yet (lines ending in LF only, the last without one); an empty CA
# bundle is written as such.
printf '[Other]\nA=1\nB=2' >"$work/other.INI"
update_settings "$work/other.INI" ""
expect "no section: added at the end" "$work/other.INI" \
  '[Other]\nA=1\nB=2\n\r\n[KAVRON_Constants]\r\nREPORTURLSSL=https://127.0.0.1:41002/wswebservices/reports.asmx\r\nREPORTURL=http://localhost:41001/wswebservices/reports.asmx\r\nTRANSURLSSL=https://127.0.0.1:41002/wswebservices/transact.asmx\r\nCABUNDLE=\r\n'

# A section with no keys yet, before another section.
printf '[KAVRON_Constants]\r\n[Next]\r\nX=1\r\n' >"$work/empty.INI"
update_settings "$work/empty.INI" /certs/ca.pem
expect "empty section: keys after its header" "$work/empty.INI" \
  "[KAVRON_Constants]\r\n${new_file#'[KAVRON_Constants]\r\n'}[Next]\r\nX=1\r\n"

[ "$failures" -eq 0 ]
