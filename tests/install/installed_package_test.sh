#!/usr/bin/env bash
# tests/install/installed_package_test.sh PACKAGE.deb [PLUGIN_DIR]: installs the Debian
# package with dpkg into a scratch root (its own package database) and runs what it
# installed from there, as the user running the test (root too), with a home of its own
# and no XDG variables: the programs' --version and --help, the component package's
# libraries, the desktop files; then the installed sandbox at its built-in addresses,
# the installed client (offscreen, typed into by the operator plugin of PLUGIN_DIR,
# default the build folder's tests/install/plugins beside the package's folder) and the
# installed kavron, which each complete a sale over HTTPS with the CA Bundle empty and
# share one settings file in ~/.config/kavron. Nothing may be written under the scratch
# /usr, and once the package is removed nothing of it may be left there. Run as root it
# takes a network namespace of its own, so that the sandbox's built-in ports are free.
set -euo pipefail

deb=$(realpath "$1")
plugins=$(realpath "${2:-$(dirname "$deb")/../tests/install/plugins}")
if [ "$(id -u)" -eq 0 ] && [ -z "${KAVRON_OWN_NETWORK:-}" ]; then
  exec env KAVRON_OWN_NETWORK=1 PATH="$PATH:/usr/sbin:/sbin" unshare --net -- \
    bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$deb" "$plugins"
fi
[ -f "$plugins/generic/libkavron_operator.so" ] || {
  echo "installed package: no operator plugin in $plugins (build kavron_operator_plugin)" >&2
  exit 1
}
version=$(dpkg-deb --field "$deb" Version)
scratch=$(mktemp -d)
sandbox_pid=""
trap '[ -z "$sandbox_pid" ] || kill "$sandbox_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
# The libraries it depends on are the system's, outside the scratch root.
dpkg_in_root=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends)
"${dpkg_in_root[@]}" --install "$deb" >"$scratch/dpkg.log" 2>&1 || {
  cat "$scratch/dpkg.log" >&2
  exit 1
}
bin="$root/usr/bin"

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
# man kavron, as a user reads it: its sections in order, and in them a sale, a report as
# JSON through jq and a batch run with --junit; the settings file, the key, the journals
# and the sandbox's CA; every exit status, 130 included, in the column of the others.
man_read=$(env MANPATH="$root/usr/share/man" MANPAGER=cat MANWIDTH=80 LANG=C.UTF-8 man kavron 2>/dev/null) ||
  fail "man kavron failed"
sections=$(grep -E '^[A-Z][A-Z ]+$' <<<"$man_read" | tr '\n' ,)
[ "$sections" = "NAME,SYNOPSIS,DESCRIPTION,OPTIONS,EXIT STATUS,OUTPUT FORMATS,ENVIRONMENT,FILES,EXAMPLES,SEE ALSO," ] ||
  fail "man kavron has the sections $sections"
man_section() { sed -n "/^$1\$/,/^[A-Z]/p" <<<"$man_read"; }
examples=$(man_section EXAMPLES)
for example in "kavron transaction --card" "--format json |" "jq -r" "kavron batch run sales.ccdata --quiet --junit"; do
  grep -qF -- "$example" <<<"$examples" || fail "man kavron's EXAMPLES do not show $example: $examples"
done
files=$(man_section FILES)
# shellcheck disable=SC2088 # the page's own words, ~ as it writes it
for file in "~/.config/kavron/kavron_client.INI" "~/.local/share/kavron/secret.key" \
  "~/.local/state/kavron/journals/" "~/.local/share/kavron/sandbox/ca.pem"; do
  grep -qxF "       $file" <<<"$files" || fail "man kavron's FILES do not name $file: $files"
done
exit_status=$(man_section "EXIT STATUS")
for code in 0 1 2 3 64 130; do
  grep -qE "^       $code +[a-z]" <<<"$exit_status" || fail "man kavron's EXIT STATUS has no line for $code: $exit_status"
done
# The command-line tool stands on the Qt-free core alone.
! ldd "$bin/kavron" | grep -qi 'libQt' || fail "kavron links Qt: $(ldd "$bin/kavron")"
for program in kavron_client kavron_sandbox kavron; do
  [ -f "$root/usr/share/man/man1/$program.1.gz" ] || fail "no man page of $program"
done
# The client's and kavron's pages say where the settings file lies and which CA the
# sandbox's addresses are checked against.
for program in kavron_client kavron; do
  page=$(zcat "$root/usr/share/man/man1/$program.1.gz")
  for file in kavron/kavron_client.INI kavron/sandbox/ca.pem; do
    grep -qF "$file" <<<"$page" || fail "man $program does not name $file"
  done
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

# What the package installed, to hold the programs' runs to: nothing under /usr changes.
snapshot() { find "$root/usr" -printf '%p %y %s %m %T@\n' | sort; }
snapshot >"$scratch/usr.before"

# The user's home and runtime folder; no XDG variable, so the programs take their
# defaults under the home.
home="$scratch/home"
runtime="$scratch/runtime"
mkdir -m 700 "$home" "$runtime"
as_user=(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home")
settings="$home/.config/kavron/kavron_client.INI"

# The installed sandbox at the client's built-in addresses, its CA made in the user's
# data folder.
"${as_user[@]}" "$bin/kavron_sandbox" >"$scratch/sandbox.log" 2>&1 &
sandbox_pid=$!
for _ in $(seq 100); do
  [ "$(grep -c '^listening on http' "$scratch/sandbox.log")" -eq 2 ] && break
  kill -0 "$sandbox_pid" 2>/dev/null || fail "the sandbox did not start: $(cat "$scratch/sandbox.log")"
  sleep 0.1
done
[ -f "$home/.local/share/kavron/sandbox/ca.pem" ] || fail "the sandbox made no CA in the user's data folder"

# operate ARGS...: the installed client, offscreen, with the operator plugin: on the
# Connection Configuration page the Site ID of SITE_ID and Update, then the sale of SALE
# ("CARD AMOUNT") submitted; the response grid (or the box shown) goes to
# $scratch/operated, and the window is closed, which saves the settings. Fails unless
# the client exits 0.
operate() {
  local status=0
  "${as_user[@]}" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" \
    QT_QPA_GENERIC_PLUGINS=kavronoperator KAVRON_OPERATOR_SALE="$SALE" KAVRON_OPERATOR_SITE_ID="$SITE_ID" \
    KAVRON_OPERATOR_REPORT="$scratch/operated" timeout -k 10 120 "$bin/kavron_client" "$@" >"$scratch/client.log" 2>&1 ||
    status=$?
  [ "$status" -eq 0 ] || fail "kavron_client $* exited $status: $(cat "$scratch/client.log" "$scratch/operated" 2>/dev/null)"
}

# kavron_run ARGS...: the installed kavron; its status in $status, its output in
# $scratch/kavron.out and .err.
kavron_run() {
  status=0
  "${as_user[@]}" "$bin/kavron" "$@" >"$scratch/kavron.out" 2>"$scratch/kavron.err" || status=$?
}

# A sale from the window, nothing typed but the sale and a Site ID of its own, which the
# window saves at close.
SALE="4111111111111111 12.50" SITE_ID=424242 operate
grep -qP '^Approved\t0\tApproved\t' "$scratch/operated" ||
  fail "the client's sale over HTTPS was not approved: $(cat "$scratch/operated")"
[ -f "$settings" ] || fail "no settings file $settings: $(cat "$scratch/client.log")"
[ "$(stat -c %a "$home/.config/kavron")" = 700 ] || fail "$home/.config/kavron is not private"
grep -qxP 'CABUNDLE=\r' "$settings" || fail "the CA Bundle was not empty: $(grep CABUNDLE "$settings")"
grep -qxP 'SiteID=424242\r' "$settings" || fail "the Site ID typed was not saved"

# kavron, nothing typed but the sale: over HTTPS to the built-in address, with the
# window's settings file, so to the window's site, whose open batch then holds both.
kavron_run transaction --card 5555555555554444 --amount 10.00
[ "$status" -eq 0 ] || fail "kavron transaction exited $status: $(cat "$scratch/kavron.err")"
grep -qP '^Approved\t0\tApproved\t' "$scratch/kavron.out" || fail "kavron's sale: $(cat "$scratch/kavron.out")"
kavron_run report open-batch --format tsv
[ "$status" -eq 0 ] || fail "kavron report exited $status: $(cat "$scratch/kavron.err")"
[ "$(grep -cP '\t *(12\.50|10\.00)\t' "$scratch/kavron.out")" -eq 2 ] ||
  fail "the open batch of the window's site does not hold both sales: $(cat "$scratch/kavron.out")"

# A settings file named on the command line must be there.
kavron_run transaction --settings "$scratch/none.INI" --amount 1.00
[ "$status" -eq 64 ] || fail "kavron with a missing --settings file exited $status"
grep -qxF "kavron: Unable to read $scratch/none.INI: No such file or directory" "$scratch/kavron.err" ||
  fail "kavron with a missing --settings file: $(cat "$scratch/kavron.err")"

# The client's --settings FILE is written there, the user's own left alone.
cp "$settings" "$scratch/saved.INI"
SALE="4111111111111111 7.25" SITE_ID="" operate --settings "$scratch/chosen.INI"
grep -q '^\[KAVRON_Constants\]' "$scratch/chosen.INI" 2>/dev/null || fail "--settings: no $scratch/chosen.INI"
cmp -s "$settings" "$scratch/saved.INI" || fail "--settings: $settings written too"

kill "$sandbox_pid"
wait "$sandbox_pid" || fail "the sandbox did not end cleanly: $(cat "$scratch/sandbox.log")"
sandbox_pid=""

snapshot >"$scratch/usr.after"
diff "$scratch/usr.before" "$scratch/usr.after" >"$scratch/usr.diff" ||
  fail "the programs wrote under /usr: $(cat "$scratch/usr.diff")"

"${dpkg_in_root[@]}" --remove kavron >"$scratch/dpkg.log" 2>&1 || {
  cat "$scratch/dpkg.log" >&2
  exit 1
}
left=$(find "$root/usr" 2>/dev/null || true)
[ -z "$left" ] || fail "left under /usr after the package's removal: $left"

echo "installed package: $(basename "$deb") passes"
