#!/usr/bin/env bash
# scripts/check-layers on a scratch repository that holds one file at a time: a
# forbidden include (a project header of a higher layer or one outside the rows, a
# third-party header outside its library's row) fails with the file, the line and the
# rule; an allowed one passes. Only tracked files count.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$script" "$work/scripts/check-layers"
git -C "$work" init -q
failures=0

# check FILE LINE EXPECTED: with FILE (holding a comment, then LINE) the only tracked C++
# file, check-layers prints EXPECTED and fails, or prints nothing and passes when
# EXPECTED is empty.
check() {
  local file=$1 line=$2 expected=$3 output status=0 want=0
  [ -z "$expected" ] || want=1
  mkdir -p "$work/$(dirname "$file")"
  printf '// a file\n%s\n' "$line" >"$work/$file"
  git -C "$work" add "$file"
  output=$("$work/scripts/check-layers" 2>/dev/null) || status=$?
  git -C "$work" rm -q --cached "$file"
  rm "$work/$file"
  if [ "$output" = "$expected" ] && [ $status = $want ]; then
    echo "ok: $file: $line"
  else
    echo "FAILED: $file: $line"
    echo "  expected (status $want): $expected"
    echo "  got (status $status): $output"
    failures=$((failures + 1))
  fi
}

# Forbidden project headers.
check platform/http_client.cpp '#include "core/gateway_client.h"' \
  'platform/http_client.cpp:2: platform/ may not include "core/gateway_client.h" (core)'
check batch/batch_import.cpp '#include "windows/import/frm_cc_import.h"' \
  'batch/batch_import.cpp:2: batch/ may not include "windows/import/frm_cc_import.h" (windows/import)'
check sandbox/soap_request.cpp '#include "services/soap_serializer.h"' \
  'sandbox/soap_request.cpp:2: sandbox/ may not include "services/soap_serializer.h" (services)'
check tests/unit/a_test.cpp '#include "ui/string_grid.h"' \
  'tests/unit/a_test.cpp:2: tests/unit/ may not include "ui/string_grid.h" (ui)'
check grid/memory_grid.cpp '#include "elsewhere/thing.h"' \
  'grid/memory_grid.cpp:2: "elsewhere/thing.h" is in no layer of scripts/check-layers'
check elsewhere/thing.cpp '#include <string>' 'elsewhere/thing.cpp: in no layer of scripts/check-layers'

# Forbidden third-party headers.
check grid/memory_grid.cpp '#include <CLI/CLI.hpp>' \
  'grid/memory_grid.cpp:2: grid/ may not include <CLI/CLI.hpp> (CLI11: only in cli core/client_command_line.cpp sandbox/main.cpp fuzz/command_line_fuzz.cpp)'
check core/gateway_client.cpp '#include <CLI/CLI.hpp>' \
  'core/gateway_client.cpp:2: core/ may not include <CLI/CLI.hpp> (CLI11: only in cli core/client_command_line.cpp sandbox/main.cpp fuzz/command_line_fuzz.cpp)'
check core/settings.cpp '#  include <QString>' 'core/settings.cpp:2: core/ may not include <QString> (Qt: only in the Qt layers)'
check tests/support/a.cpp '#include <qpa/qwindowsysteminterface.h>' \
  'tests/support/a.cpp:2: tests/support/ may not include <qpa/qwindowsysteminterface.h> (Qt: only in the Qt layers)'
check platform/com/com_object.cpp '#include <curl/curl.h>' \
  'platform/com/com_object.cpp:2: platform/com/ may not include <curl/curl.h> (libcurl: only in platform tests/integration tests/support bench)'
check sandbox/http_server.cpp '#include <httplib.h>' \
  'sandbox/http_server.cpp:2: sandbox/ may not include <httplib.h> (cpp-httplib: only in tests/integration tests/support)'
check services/soap_client.cpp '#include <openssl/ssl.h>' \
  'services/soap_client.cpp:2: services/ may not include <openssl/ssl.h> (OpenSSL: only in sandbox tests/integration tests/support)'
check log/log.cpp '#include <gtest/gtest.h>' \
  'log/log.cpp:2: log/ may not include <gtest/gtest.h> (GoogleTest: only in tests/unit tests/integration tests/cli tests/package tests/support tests/support/gui tests/gui)'

# Allowed.
check windows/main/form1.cpp '#include "core/gateway_client.h"' ''
check sandbox/transact_service.cpp '#include "services/transact_operations.h"' ''
check tests/integration/a_test.cpp '#include "sandbox/gateway.h"' ''
check core/client_command_line.cpp '#include <CLI/CLI.hpp>' ''
check cli/main.cpp '#include <CLI/CLI.hpp>' ''
check ui/string_grid.cpp '#include <QTableWidget>' ''
check tests/support/gui/a.cpp '#include <qpa/qwindowsysteminterface.h>' ''
check platform/http_client.cpp '#include <curl/curl.h>' ''
check grid/memory_grid.cpp '#include <vector>' ''
check grid/memory_grid.cpp '#include "grid_cells.h"' ''

# A file git does not track is not checked.
mkdir -p "$work/grid"
printf '#include <CLI/CLI.hpp>\n' >"$work/grid/untracked.cpp"
if output=$("$work/scripts/check-layers" 2>&1) && [ -z "$output" ]; then echo "ok: an untracked file"; else
  echo "FAILED: an untracked file: $output"
  failures=$((failures + 1))
fi

[ $failures = 0 ]
