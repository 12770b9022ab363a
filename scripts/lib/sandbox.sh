# Sourced by scripts/run and scripts/screenshot: the sandbox gateway as a child
# process and a settings file for the client that points at it. Needs build_dir.

# start_sandbox LOG [ARGS...]: starts the sandbox with ARGS, its output in LOG, and
# waits until it listens on HTTP and HTTPS. Sets SANDBOX_PID, SANDBOX_HTTP and
# SANDBOX_HTTPS (the two origins, "http://localhost:18080" and the like).
start_sandbox() {
  local log=$1
  shift
  "$build_dir/sandbox/kavron_sandbox" "$@" >"$log" 2>&1 &
  SANDBOX_PID=$!
  for _ in $(seq 100); do
    SANDBOX_HTTP=$(sed -n 's/^listening on \(http:.*\)$/\1/p' "$log" | head -n 1)
    SANDBOX_HTTPS=$(sed -n 's/^listening on \(https:.*\)$/\1/p' "$log" | head -n 1)
    if [ -n "$SANDBOX_HTTP" ] && [ -n "$SANDBOX_HTTPS" ]; then return 0; fi
    if ! kill -0 "$SANDBOX_PID" 2>/dev/null; then
      echo "the sandbox did not start:" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "the sandbox did not start listening in time:" >&2
  cat "$log" >&2
  return 1
}

stop_sandbox() {
  if [ -n "${SANDBOX_PID:-}" ] && kill -0 "$SANDBOX_PID" 2>/dev/null; then
    kill "$SANDBOX_PID"
    wait "$SANDBOX_PID" 2>/dev/null || true
  fi
}

# write_settings FILE CA_BUNDLE: the client's settings file with the sandbox's URLs
# and the CA bundle that signed its certificate (CR LF line ends, as the client
# writes them).
write_settings() {
  local file=$1 ca=$2
  printf '[KAVRON_Constants]\r\nREPORTURLSSL=%s/wswebservices/reports.asmx\r\nREPORTURL=%s/wswebservices/reports.asmx\r\nTRANSURLSSL=%s/wswebservices/transact.asmx\r\nCABUNDLE=%s\r\n' \
    "$SANDBOX_HTTPS" "$SANDBOX_HTTP" "$SANDBOX_HTTPS" "$ca" >"$file"
}
