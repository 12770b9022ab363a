# Sourced by scripts/run and scripts/screenshot: the sandbox gateway as a child
# process and a settings file for the client that points at it. Needs build_dir
# (update_settings does not).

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

# update_settings FILE CA_BUNDLE: points the client's settings file at the sandbox (its
# three URLs and the CA bundle, as write_settings writes them) and leaves every other
# line as it was. Reads the file by the client's rules: a section is "[name]", a key
# "name=value" inside a section, names with letter case and blanks around them ignored,
# the first match counting. A key keeps its place (and spelling), a missing key goes
# after the last key of its section, a missing section at the end of the file. Lines it
# writes end in CR LF, as the client writes them. Writes the file anew when there is
# none; replaces it whole (keeping its mode), so a failed run leaves it as it was.
update_settings() {
  local file=$1 ca=$2
  if [ ! -f "$file" ]; then
    write_settings "$file" "$ca"
    return
  fi
  local updated
  updated=$(mktemp "$file.XXXXXX")
  REPORTURLSSL="$SANDBOX_HTTPS/wswebservices/reports.asmx" REPORTURL="$SANDBOX_HTTP/wswebservices/reports.asmx" \
    TRANSURLSSL="$SANDBOX_HTTPS/wswebservices/transact.asmx" CABUNDLE="$ca" \
    awk -v keys="REPORTURLSSL REPORTURL TRANSURLSSL CABUNDLE" -v section=KAVRON_Constants '
      function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
      { raw[NR] = $0; text = $0; sub(/\r$/, "", text); body = trim(text); blank[NR] = body == ""
        kind[NR] = ""
        end = match(body, /\][^\]]*$/)
        if (substr(body, 1, 1) == "[" && end > 0) {
          kind[NR] = "section"; name[NR] = toupper(trim(substr(body, 2, end - 2))); in_section = 1
        } else if (in_section && index(body, "=") > 1) {
          kind[NR] = "key"; name[NR] = trim(substr(body, 1, index(body, "=") - 1))
        }
      }
      END {
        count = split(keys, wanted, " ")
        header = 0
        for (i = 1; i <= NR && !header; i++) if (kind[i] == "section" && name[i] == toupper(section)) header = i
        last = header
        for (i = header + 1; header && i <= NR && kind[i] != "section"; i++) {
          if (kind[i] != "key") continue
          last = i
          for (k = 1; k <= count; k++) {
            if (toupper(name[i]) == wanted[k] && !(wanted[k] in at)) at[wanted[k]] = i
          }
        }
        for (k = 1; k <= count; k++) if (wanted[k] in at) raw[at[wanted[k]]] = name[at[wanted[k]]] "=" ENVIRON[wanted[k]] "\r"
        for (i = 1; i <= NR; i++) {
          print raw[i]
          if (i == last) for (k = 1; k <= count; k++) if (!(wanted[k] in at)) print wanted[k] "=" ENVIRON[wanted[k]] "\r"
        }
        if (!header) {
          if (NR > 0 && !blank[NR]) print "\r"
          print "[" section "]\r"
          for (k = 1; k <= count; k++) print wanted[k] "=" ENVIRON[wanted[k]] "\r"
        }
      }' "$file" >"$updated" &&
    chmod --reference="$file" "$updated" && mv "$updated" "$file" || {
    rm -f "$updated"
    return 1
  }
}
