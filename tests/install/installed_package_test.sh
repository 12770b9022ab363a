#!/usr/bin/env bash
# tests/install/installed_package_test.sh PACKAGE.deb: unpacks the Debian package into
# a scratch root with dpkg -x and runs what it installed from there: the programs'
# --version and --help, the component package's libraries, the desktop files, and the
# client under the offscreen platform as an installed program (its folder not
# writable), which writes its settings file into a scratch XDG config folder, or into
# the file --settings names, and the command-line tool, which reads its settings file
# from that folder. As root the programs run as nobody, since the superuser may write
# into any folder.
set -euo pipefail

deb=$(realpath "$1")
version=$(dpkg-deb --field "$deb" Version)
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
root="$scratch/root"
dpkg -x "$deb" "$root"
bin="$root/usr/bin"
chmod a-w "$bin"

fail() {
  echo "installed package: $*" >&2
  exit 1
}

# expect_output EXPECTED COMMAND...: COMMAND succeeds and prints EXPECTED.
expect_output() {
  local expected=$1 got
  shift
  got=$("$@") || fail "$* failed"
  [ "$got" = "$expected" ] || fail "$* printed '$got', expected '$expected'"
}

# expect_help PROGRAM OPTION...: PROGRAM --help succeeds without a display and
# names its usage and each OPTION.
expect_help() {
  local program=$1 help
  shift
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/$program" --help) || fail "$program --help failed"
  grep -qxF "Usage: $program [OPTIONS]" <<<"$help" || fail "$program --help has no usage line: $help"
  for option in "$@"; do
    grep -qF -- "$option" <<<"$help" || fail "$program --help does not name $option: $help"
  done
}

expect_output "kavron_sandbox $version" "$bin/kavron_sandbox" --version
expect_output "kavron_client $version" "$bin/kavron_client" --version
expect_output "kavron $version" "$bin/kavron" --version
expect_help kavron_sandbox --http --https --cert-dir --version
expect_help kavron_client --settings --version
kavron_help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/kavron" --help) || fail "kavron --help failed"
grep -qxF "Usage: kavron [OPTIONS] COMMAND" <<<"$kavron_help" || fail "kavron --help has no usage line: $kavron_help"
for command in transaction close-batch report batch testdata inspect; do
  grep -qE "^  $command " <<<"$kavron_help" || fail "kavron --help does not list $command: $kavron_help"
done
# Each command's own help, and the man page made from all of them.
# (Read whole before grep: grep -q stops at the first match, and under pipefail the
# writer's broken pipe would fail the check.)
man_page=$(zcat "$root/usr/share/man/man1/kavron.1.gz")
for command in "transaction" "close-batch" "report" "batch run" "testdata" "inspect reply" "inspect report"; do
  # shellcheck disable=SC2086 # the command's words
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/kavron" $command --help) || fail "kavron $command --help failed"
  grep -qF "Usage: kavron $command [OPTIONS]" <<<"$help" || fail "kavron $command --help has no usage line"
  grep -qF "kavron $command [OPTIONS]" <<<"$man_page" || fail "man kavron has no section for kavron $command"
done
# The command-line tool stands on the Qt-free core alone.
! ldd "$bin/kavron" | grep -qi 'libQt' || fail "kavron links Qt: $(ldd "$bin/kavron")"
for program in kavron_client kavron_sandbox kavron; do
  [ -f "$root/usr/share/man/man1/$program.1.gz" ] || fail "no man page of $program"
done

# The change log and the metainfo are written by hand: their newest entry must be this version.
changelog_version=$(gzip -dc "$root/usr/share/doc/kavron/changelog.gz" | sed -n '1s/^kavron (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "the change log's newest entry is '$changelog_version', not $version"
metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml')
grep -m 1 '<release ' "$metainfo" | grep -qF "version=\"$version\"" ||
  fail "the metainfo's newest release is not $version"

# Package_Kavron finds the component libraries beside it.
library_dir=$(dirname "$(find "$root/usr/lib" -name libPackage_Kavron.so)")
missing=$(ldd "$library_dir/libPackage_Kavron.so" | grep "not found" || true)
[ -z "$missing" ] || fail "libPackage_Kavron.so: $missing"
ldd "$library_dir/libPackage_Kavron.so" | grep -qF "$library_dir/libkavron_com.so" ||
  fail "libPackage_Kavron.so does not take libkavron_com.so from $library_dir"

# The desktop entry starts an installed program and names an installed icon; the
# metainfo, the entry and the icons agree (AppStream's check of an installed tree).
entry=$(find "$root/usr/share/applications" -name '*.desktop')
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$bin/$exec_program" ] || fail "the desktop entry starts $exec_program, which is not installed"
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  [ -f "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon $icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
appstreamcli validate-tree --no-net "$root" >"$scratch/validate-tree.log" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$scratch/validate-tree.log")"

# The user the client runs as, and that user's folders.
home="$scratch/home"
config="$scratch/config"
chosen="$scratch/chosen"
runtime="$scratch/runtime"
mkdir -m 700 "$home" "$config" "$chosen" "$runtime"
user=()
if [ "$(id -u)" -eq 0 ]; then
  user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$home" "$config" "$chosen" "$runtime"
fi

# run_client ARGS...: starts the installed client offscreen, waits until it handles
# SIGTERM, ends it with SIGTERM (which closes the main window and so saves the
# settings) and fails unless it then exits 0.
run_client() {
  env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$config" \
    XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    "${user[@]}" "$bin/kavron_client" "$@" >"$scratch/client.log" 2>&1 &
  local pid=$! caught=0 status=0
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    caught=$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status" 2>/dev/null || echo 0)
    (((0x$caught >> (15 - 1)) & 1)) && break # SIGTERM is signal 15
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" || true
    fail "kavron_client $* did not end on SIGTERM: $(cat "$scratch/client.log")"
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "kavron_client $* exited $status: $(cat "$scratch/client.log")"
}

run_client
settings="$config/kavron/kavron_client.INI"
[ -f "$settings" ] || fail "no settings file $settings: $(cat "$scratch/client.log")"
grep -q '^\[KAVRON_Constants\]' "$settings" || fail "$settings holds no general section"
[ "$(stat -c %a "$config/kavron")" = 700 ] || fail "$config/kavron is not private"
[ -z "$(ls "$bin"/*.INI 2>/dev/null)" ] || fail "a settings file beside the installed program"

rm "$settings"
run_client --settings "$chosen/shop.INI"
grep -q '^\[KAVRON_Constants\]' "$chosen/shop.INI" 2>/dev/null || fail "--settings: no $chosen/shop.INI"
[ ! -e "$settings" ] || fail "--settings: $settings written too"

# The installed command-line tool reads kavron.INI in the user's configuration folder:
# its transaction URL there, a closed port, gives the transport's failure (status 3).
printf '[KAVRON_Constants]\r\nTRANSURLSSL=http://127.0.0.1:1/wswebservices/transact.asmx\r\n' \
  >"$config/kavron/kavron.INI"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$config/kavron/kavron.INI"
status=0
env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$home/data" \
  "${user[@]}" "$bin/kavron" close-batch --raw >"$scratch/kavron.out" 2>"$scratch/kavron.err" || status=$?
[ "$status" -eq 3 ] || fail "kavron close-batch exited $status: $(cat "$scratch/kavron.err")"
grep -qF "127.0.0.1 port 1" "$scratch/kavron.err" ||
  fail "kavron did not read $config/kavron/kavron.INI: $(cat "$scratch/kavron.err")"

echo "installed package: $(basename "$deb") passes"
